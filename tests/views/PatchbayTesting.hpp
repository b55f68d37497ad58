#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "QtEvents.hpp"
#include "ScopedEnv.hpp"
#include "TempDir.hpp"

namespace tickwell::testkit {

// A PATH of one folder of its own, where the program looks for QjackCtl: none there, a
// "qjackctl" that leaves a mark when it runs, or one that cannot be started (its interpreter is
// missing).
class PatchbayOnPath {
public:
    enum class Kind { none, starts, broken };

    explicit PatchbayOnPath(Kind kind) : path_("PATH", folder_.path().string()) {
        if (kind == Kind::none) return;
        const std::filesystem::path program = folder_ / "qjackctl";
        std::ofstream(program) << (kind == Kind::starts ? "#!/bin/sh\n: > \"$0.ran\"\n" : "#!/nonexistent/interpreter\n");
        std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    }

    // Whether the one that starts ran, within a few seconds.
    bool ran() const { return spinUntil([this] { return std::filesystem::exists(folder_ / "qjackctl.ran"); }); }

private:
    TempDir folder_;
    ScopedEnv path_;
};

}  // namespace tickwell::testkit
