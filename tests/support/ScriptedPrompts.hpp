#pragma once

#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/controller/Prompts.hpp"

namespace tickwell::testkit {

// Prompts answered from a script: each alert takes the next scripted answer, each panel the next
// scripted files. Everything asked is kept for the test to look at; a question without a
// scripted answer fails the test that asked it and gets the answer that loses nothing: the alert
// is dismissed, the panel cancelled. Throwing instead would end the whole test binary where the
// question comes from an event callback.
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
        if (answers.empty()) {
            ADD_FAILURE() << "no answer scripted for the alert \"" << alert.message << "\" (" << alert.information << ")";
            return dismissed(alert);
        }
        return take(answers);
    }
    std::vector<std::filesystem::path> openFiles(const FilePanel& panel) override {
        panels.push_back(panel);
        return chosenFiles(panel, "open panel");
    }
    std::optional<std::filesystem::path> saveFile(const FilePanel& panel) override { return single(panel, "save panel"); }
    std::optional<std::filesystem::path> chooseFolder(const FilePanel& panel) override { return single(panel, "folder panel"); }
    void beep() override { ++beeps; }
    void endEditing() override { ++editingEnded; }

private:
    template <class T>
    static T take(std::deque<T>& script) {
        T answer = std::move(script.front());
        script.pop_front();
        return answer;
    }
    std::vector<std::filesystem::path> chosenFiles(const FilePanel& panel, const char* what) {
        if (files.empty()) {
            ADD_FAILURE() << "no files scripted for the " << what << " \"" << panel.title << "\" (" << panel.message << ")";
            return {};
        }
        return take(files);
    }
    std::optional<std::filesystem::path> single(const FilePanel& panel, const char* what) {
        panels.push_back(panel);
        const std::vector<std::filesystem::path> chosen = chosenFiles(panel, what);
        if (chosen.empty()) return std::nullopt;
        return chosen.front();
    }
    // The alert's dismiss button, else its last one, the farthest from going on; the accessories
    // as they were offered.
    static Answer dismissed(const Alert& alert) {
        Answer answer;
        if (alert.dismissButton) {
            answer.button = *alert.dismissButton;
        } else if (!alert.buttons.empty()) {
            answer.button = alert.buttons.size() - 1;
        }
        for (const CheckBox& check : alert.checks) answer.checks.push_back(check.checked);
        for (const Field& field : alert.fields) answer.fields.push_back(field.text);
        return answer;
    }
};

}  // namespace tickwell::testkit
