#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/UpdateChecker.hpp"
#include "support/Version.hpp"

using namespace tickwell;

// The update server's reply to a version check, as any server, or anything between, may send
// it: refused or read in either language, never a crash, and a version read is plain, since it
// becomes part of a file name.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view reply(reinterpret_cast<const char*>(data), size);
    for (const bool estonian : {false, true}) {
        const auto release = UpdateChecker::releaseIn(reply, estonian);
        if (release && !isPlainVersion(release->version)) std::abort();
    }
    return 0;
}
