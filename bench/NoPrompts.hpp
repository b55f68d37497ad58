#pragma once

#include <filesystem>
#include <optional>
#include <vector>

#include "app/controller/Prompts.hpp"

namespace tickwell {

// Prompts for benchmarks, where nothing is asked: every alert gets the default answer and every
// panel is cancelled.
class NoPrompts final : public Prompts {
public:
    Answer alert(const Alert&) override { return Answer{}; }
    std::vector<std::filesystem::path> openFiles(const FilePanel&) override { return {}; }
    std::optional<std::filesystem::path> saveFile(const FilePanel&) override { return std::nullopt; }
    std::optional<std::filesystem::path> chooseFolder(const FilePanel&) override { return std::nullopt; }
    void beep() override {}
    void endEditing() override {}
};

}  // namespace tickwell
