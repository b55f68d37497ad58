#pragma once

#include <gtest/gtest.h>

#include "ViewTesting.hpp"
#include "platform/LanguageFlag.hpp"
#include "views/common/StatusPair.hpp"

namespace tickwell {

inline void PrintTo(const StatusPair& status, std::ostream* out) {
    *out << '"' << status.text.toStdString() << "\" " << status.color.name().toStdString();
}

}  // namespace tickwell

namespace tickwell::testkit {

// Texts of the tabs, in English unless a test switches; English again afterwards.
struct TabTexts : ::testing::Test {
    TabTexts() { LanguageFlag::shared().switchTo(false, false); }
    ~TabTexts() override { LanguageFlag::shared().switchTo(false, false); }

    static void estonian() { LanguageFlag::shared().switchTo(true, false); }
};

}  // namespace tickwell::testkit
