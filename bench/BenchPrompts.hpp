#pragma once

#include <filesystem>
#include <optional>
#include <vector>

#include "app/controller/Prompts.hpp"

namespace tickwell::bench {

// Prompts for a Controller that is never asked anything while it is measured.
class NoPrompts final : public Prompts {
public:
    Answer alert(const Alert&) override { return Answer{}; }
    std::vector<std::filesystem::path> openFiles(const FilePanel&) override { return {}; }
    std::optional<std::filesystem::path> saveFile(const FilePanel&) override { return std::nullopt; }
    std::optional<std::filesystem::path> chooseFolder(const FilePanel&) override { return std::nullopt; }
    void beep() override {}
    void endEditing() override {}
};

}  // namespace tickwell::bench
