#include <gtest/gtest.h>

#include <cstdio>

#include "shell/ProcessEnd.hpp"

namespace tickwell {
namespace {

// A namespace-scope object with a destructor, as the console's adapter list had one that its
// threads read while the process ended; it says when it is destroyed in the ended process.
bool inEndedProcess = false;
struct SaysWhenDestroyed {
    ~SaysWhenDestroyed() {
        if (inEndedProcess) std::fputs(", and the statics were destroyed", stderr);
    }
} saysWhenDestroyed;

TEST(ProcessEnd, EndsWithTheQuitsStatusAndOutputWithoutDestroyingStatics) {
    GTEST_FLAG_SET(death_test_style, "fast");
    EXPECT_EXIT(
        {
            inEndedProcess = true;
            // Held in the buffer until a flush writes it.
            std::setvbuf(stderr, nullptr, _IOFBF, 1024);
            std::fputs("the quit's last words", stderr);
            ProcessEnd::afterQuit(5);
        },
        testing::ExitedWithCode(5), "^the quit's last words$");
}

}  // namespace
}  // namespace tickwell
