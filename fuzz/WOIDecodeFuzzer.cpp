#include <cstdint>
#include <cstdlib>
#include <span>

#include "console/WOI.hpp"
#include "console/WOIAnnounce.hpp"
#include "console/WOIReports.hpp"

using namespace tickwell;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    (void)WOI::announce(bytes);
    const auto message = WOI::decode(bytes);
    if (!message) return 0;

    // Compared as bytes: a NaN argument never equals itself as a value.
    const WOI::Bytes encoded = WOI::encode(*message);
    const auto again = WOI::decode(encoded);
    if (!again || again->address != message->address || again->args.size() != message->args.size() ||
        WOI::encode(*again) != encoded) {
        std::abort();
    }

    // The report parsers take whatever the console sends.
    (void)WOI::channelValues(message->args);
    (void)WOI::channelNames(message->args);
    (void)WOI::sendValues(message->args);
    (void)WOI::sceneList(*message);
    (void)meterLevels(message->args);
    return 0;
}
