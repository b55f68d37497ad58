#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "show/ShowFile.hpp"

using namespace tickwell;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto show = ShowFile::decode(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!show) return 0;

    // What was read and cleaned must save and read back as the same show. Lists that cleaning
    // emptied are not written, so the first read may differ from the second in those alone:
    // from there on the stored form and the value are fixed.
    const std::string encoded = show->encode();
    const auto again = ShowFile::decode(encoded);
    if (!again || again->encode() != encoded || ShowFile::decode(again->encode()) != again) std::abort();
    return 0;
}
