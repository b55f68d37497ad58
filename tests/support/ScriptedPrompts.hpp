#pragma once

#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

#include "app/controller/Prompts.hpp"

namespace tickwell::testkit {

// Prompts answered from a script: each alert takes the next scripted answer, each panel the next
// scripted files. Everything asked is kept for the test to look at; a question without a
// scripted answer is a failure of the test, not a silent default.
class ScriptedPrompts final : public Prompts {
public:
    std::deque<Answer> answers;
    std::deque<std::vector<std::filesystem::path>> files;  // empty: the panel was cancelled
    std::vector<Alert> alerts;
    std::vector<FilePanel> panels;
    int beeps = 0;
    int editingEnded = 0;
    // Runs while an alert is up, before it is answered: what a modal alert's event loop would
    // deliver meanwhile.
    std::function<void(const Alert&)> whileOpen;

    Answer alert(const Alert& alert) override {
        alerts.push_back(alert);
        if (whileOpen) whileOpen(alert);
        return next(answers, "alert");
    }
    std::vector<std::filesystem::path> openFiles(const FilePanel& panel) override {
        panels.push_back(panel);
        return next(files, "open panel");
    }
    std::optional<std::filesystem::path> saveFile(const FilePanel& panel) override { return single(panel, "save panel"); }
    std::optional<std::filesystem::path> chooseFolder(const FilePanel& panel) override { return single(panel, "folder panel"); }
    void beep() override { ++beeps; }
    void endEditing() override { ++editingEnded; }

private:
    template <class T>
    static T next(std::deque<T>& script, const char* what) {
        if (script.empty()) throw std::logic_error(std::string("no answer scripted for an ") + what);
        T answer = std::move(script.front());
        script.pop_front();
        return answer;
    }
    std::optional<std::filesystem::path> single(const FilePanel& panel, const char* what) {
        panels.push_back(panel);
        const std::vector<std::filesystem::path> chosen = next(files, what);
        if (chosen.empty()) return std::nullopt;
        return chosen.front();
    }
};

}  // namespace tickwell::testkit
