#include <fcntl.h>

#include <vector>

#include "ltcfile/LTCFile.hpp"
#include "ltcfile/LTCFileSignal.hpp"
#include "support/PosixFile.hpp"
#include "time/LTCDecoder.hpp"

namespace tickwell::LTCFile {

namespace {

constexpr std::size_t headerBytes = 44;
constexpr float sampleScale = 1.0f / 8388608.0f;  // 2^-23: full scale to -1 ... +0.99999988

// Signed 24-bit little-endian samples to floats; a trailing partial sample is ignored.
std::span<const float> toFloats(std::span<const std::uint8_t> bytes, std::vector<float>& out) {
    const std::size_t count = bytes.size() / LTCFileSignal::bytesPerSample;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* b = &bytes[i * LTCFileSignal::bytesPerSample];
        const std::int32_t value = static_cast<std::int8_t>(b[2]) * 65536 + b[1] * 256 + b[0];
        out[i] = static_cast<float>(value) * sampleScale;
    }
    return {out.data(), count};
}

// The start and end allowance: 0 when the decoder reported the Spec's own frame, 1 when it
// reported the neighbour inside the file, none otherwise.
std::optional<std::int64_t> allowance(const std::optional<Timecode>& seen, const Timecode& exact, const Timecode& inside) {
    if (seen == exact) return 0;
    if (seen == inside) return 1;
    return std::nullopt;
}

}  // namespace

Check verify(const Spec& spec, const std::filesystem::path& file, FunctionRef<bool()> cancelled) {
    PosixFile in(file, O_RDONLY);
    std::array<std::uint8_t, headerBytes> header{};
    in.readFully(header);  // skipped, not examined

    LTCDecoder decoder(spec.sampleRate);
    Check check;
    bool consecutive = true;
    auto onEvent = [&](const LTCEvent& event) {
        if (!event.isFrame()) {
            ++check.bad;
            return;
        }
        const Timecode& tc = event.frame.tc;
        if (check.last && check.last->next(spec.rate) != tc) consecutive = false;
        if (!check.first) check.first = tc;
        ++check.decoded;
        check.last = tc;
    };

    // One second of audio at a time, in buffers reused for every block.
    std::vector<std::uint8_t> block(static_cast<std::size_t>(spec.sampleRate) * LTCFileSignal::bytesPerSample);
    std::vector<float> samples(static_cast<std::size_t>(spec.sampleRate));
    for (;;) {
        const std::size_t got = in.readFully(block);
        if (got == 0) break;
        if (cancelled()) throw Cancelled();
        decoder.process(toFloats({block.data(), got}, samples), onEvent);
        if (got < block.size()) break;
    }

    const Timecode lastFrame = spec.lastFrame();
    const auto s = allowance(check.first, spec.start, spec.start.next(spec.rate));
    const auto e = allowance(check.last, lastFrame, lastFrame.previous(spec.rate));
    check.ok = s && e && check.bad == 0 && consecutive && check.decoded == spec.frames() - *s - *e;
    return check;
}

}  // namespace tickwell::LTCFile
