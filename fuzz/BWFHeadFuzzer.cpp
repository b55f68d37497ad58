#include <cstdint>
#include <cstdlib>
#include <span>

#include "waves/BWF.hpp"

using namespace tickwell;

// The first bytes of any file the user imports: no read past them, and a time reference is a
// time of day.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto seconds = BWF::timeReference(std::span(data, size));
    if (seconds && !(*seconds >= 0 && *seconds < 86400)) std::abort();
    return 0;
}
