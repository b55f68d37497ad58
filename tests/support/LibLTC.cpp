/*
 * Uses libltc to turn timecodes into LTC samples, samples back into timecodes, and a single
 * timecode into its bits. The encoder and decoder are held by unique_ptr with libltc's own free
 * functions, so they are released on exceptions too.
 */
#include "LibLTC.hpp"

#include <ltc.h>

#include <cstring>
#include <memory>
#include <stdexcept>

namespace tickwell::testkit::LibLTC {

namespace {

// libltc places flag bits such as parity by standard, and 25 fps differs from the others. Rates
// not named here count as 525-line.
LTC_TV_STANDARD standardOf(FrameRate rate) {
    switch (rate) {
        case FrameRate::fps25: return LTC_TV_625_50;
        case FrameRate::fps23976:
        case FrameRate::fps24: return LTC_TV_FILM_24;
        default: return LTC_TV_525_60;
    }
}

// Only the time varies. LTC_USE_DATE is never passed to libltc, so the fixed date and zone stay
// out of the bits.
SMPTETimecode smpte(const Timecode& tc) {
    SMPTETimecode t{};
    std::strcpy(t.timezone, "+0000");
    t.years = 0;
    t.months = 1;
    t.days = 1;
    t.hours = static_cast<unsigned char>(tc.h);
    t.mins = static_cast<unsigned char>(tc.m);
    t.secs = static_cast<unsigned char>(tc.s);
    t.frame = static_cast<unsigned char>(tc.f);
    return t;
}

LTCWord bitsOf(const ::LTCFrame& frame) {
    unsigned char bytes[sizeof(::LTCFrame)];
    std::memcpy(bytes, &frame, sizeof frame);
    LTCWord word{};
    // Bits are taken lowest first within each byte: bit 10 is bit 2 of byte 1.
    for (std::size_t k = 0; k < word.size(); ++k) word[k] = static_cast<std::uint8_t>((bytes[k / 8] >> (k % 8)) & 1);
    return word;
}

struct EncoderDeleter {
    void operator()(::LTCEncoder* e) const { ltc_encoder_free(e); }
};
struct DecoderDeleter {
    void operator()(::LTCDecoder* d) const { ltc_decoder_free(d); }
};

}  // namespace

std::vector<float> encode(double sampleRate, FrameRate rate, const Timecode& start, int frames, Play play) {
    // Played at `speed`, a frame spans the samples of a slower or faster sample rate.
    const int flags = LTC_BGF_DONT_TOUCH | (play.polarityBit ? 0 : LTC_NO_PARITY);
    // At 48 kHz, 25 fps and speed 2 the encoder is told 24 kHz, so a frame takes 960 samples
    // instead of 1920.
    std::unique_ptr<::LTCEncoder, EncoderDeleter> encoder(
        ltc_encoder_create(sampleRate / play.speed, rate.exact(), standardOf(rate), flags));
    if (!encoder) throw std::runtime_error("libltc encoder");
    SMPTETimecode t = smpte(start);
    ltc_encoder_set_timecode(encoder.get(), &t);
    // libltc flags every 29.97 code as drop-frame; the label stepping follows the flag.
    ::LTCFrame frame;
    ltc_encoder_get_frame(encoder.get(), &frame);
    frame.dfbit = rate.isDrop() ? 1 : 0;
    // Parity covers the drop-frame bit, so it is set again after that bit may have changed.
    if (play.polarityBit) ltc_frame_set_parity(&frame, standardOf(rate));
    ltc_encoder_set_frame(encoder.get(), &frame);

    std::vector<float> out;
    std::vector<ltcsnd_sample_t> buffer(ltc_encoder_get_buffersize(encoder.get()));
    for (int i = 0; i < frames; ++i) {
        if (play.reverse) {
            ltc_encoder_encode_reversed_frame(encoder.get());
        } else {
            ltc_encoder_encode_frame(encoder.get());
        }
        const int n = ltc_encoder_copy_buffer(encoder.get(), buffer.data());
        // libltc's samples are unsigned bytes centred on 128: 255 becomes 1.0, 128 becomes 0 and 1
        // becomes -1.0.
        for (int k = 0; k < n; ++k) out.push_back((static_cast<float>(buffer[static_cast<std::size_t>(k)]) - 128.0f) / 127.0f);
        // The label steps after the frame is encoded, so `start` is the first frame out in both
        // directions; in reverse the later ones count down.
        if (play.reverse) {
            ltc_encoder_dec_timecode(encoder.get());
        } else {
            ltc_encoder_inc_timecode(encoder.get());
        }
    }
    return out;
}

std::vector<Decoded> decode(const std::vector<float>& samples, double sampleRate, FrameRate rate) {
    // The first argument is the samples per frame, 1920 at 48 kHz and 25 fps, from which the
    // decoder starts tracking the speed; the second is its queue length in frames.
    std::unique_ptr<::LTCDecoder, DecoderDeleter> decoder(
        ltc_decoder_create(static_cast<int>(sampleRate / rate.exact()), 64));
    if (!decoder) throw std::runtime_error("libltc decoder");
    std::vector<Decoded> out;
    std::vector<float> block;
    constexpr std::size_t blockSize = 1024;
    for (std::size_t at = 0; at < samples.size(); at += blockSize) {
        block.assign(samples.begin() + static_cast<std::ptrdiff_t>(at),
                     samples.begin() + static_cast<std::ptrdiff_t>(std::min(samples.size(), at + blockSize)));
        // Passing the block's position makes the decoded start and end offsets count from the
        // beginning of `samples`, not of the block.
        ltc_decoder_write_float(decoder.get(), block.data(), block.size(), static_cast<ltc_off_t>(at));
        LTCFrameExt frame;
        while (ltc_decoder_read(decoder.get(), &frame)) {
            SMPTETimecode t;
            ltc_frame_to_time(&t, &frame.ltc, 0);
            out.push_back({Timecode{t.hours, t.mins, t.secs, t.frame}, frame.ltc.dfbit != 0, frame.reverse != 0,
                           frame.off_start, frame.off_end, bitsOf(frame.ltc)});
        }
    }
    return out;
}

LTCWord frameBits(const Timecode& tc, FrameRate rate) {
    ::LTCFrame frame;
    ltc_frame_reset(&frame);
    // Set before the time is filled in, because ltc_time_to_frame also works out the parity, which
    // must include this bit.
    frame.dfbit = rate.isDrop() ? 1 : 0;
    SMPTETimecode t = smpte(tc);
    ltc_time_to_frame(&frame, &t, standardOf(rate), 0);
    return bitsOf(frame);
}

}  // namespace tickwell::testkit::LibLTC
