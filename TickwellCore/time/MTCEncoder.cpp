#include "time/MTCEncoder.hpp"

namespace tickwell {

namespace {

constexpr std::uint8_t quarterFrameStatus = 0xF1;

// A receiver that joins in while the code runs backwards still hears a full frame soon.
constexpr std::int64_t reverseFullFrameEvery = 4;

void sendFullFrame(const FrameTick& tick, MTCEncoder::Emit& emit) {
    const MTCEncoder::FullFrame message = MTCEncoder::fullFrame(tick.tc, tick.rate);
    emit(message, tick.startSample);
}

}  // namespace

MTCEncoder::FullFrame MTCEncoder::fullFrame(const Timecode& tc, FrameRate rate) {
    return {0xF0, 0x7F, 0x7F, 0x01, 0x01,  // universal real-time SysEx to all devices: MTC full message
            static_cast<std::uint8_t>(tc.h | rate.mtcCode() * 32),
            static_cast<std::uint8_t>(tc.m),
            static_cast<std::uint8_t>(tc.s),
            static_cast<std::uint8_t>(tc.f),
            0xF7};
}

std::uint8_t MTCEncoder::quarterFrame(int piece, const Timecode& tc, FrameRate rate) {
    piece &= 7;  // three bits on the wire
    const int fields[] = {tc.f, tc.s, tc.m, tc.h};
    const int field = fields[piece / 2];
    int nibble = piece % 2 == 0 ? field & 0x0F : field / 16;
    if (piece == 7) nibble |= rate.mtcCode() * 2;
    return static_cast<std::uint8_t>(piece * 16 + nibble);
}

void MTCEncoder::handle(const FrameTick& tick, Emit emit) {
    if (tick.reverse) {
        phase_ = 0;
        base_.reset();
        if (tick.restart || reverseCount_ % reverseFullFrameEvery == 0) {
            sendFullFrame(tick, emit);
        }
        ++reverseCount_;
        return;
    }
    const bool fresh = tick.restart || !base_;
    if (fresh) {
        sendFullFrame(tick, emit);
    }
    // Eight quarter frames span two frames and carry the time of the first of them.
    if (fresh || phase_ == 0) {
        base_ = tick.tc;
        sendPieces(0, tick, emit);
        phase_ = 1;
    } else {
        sendPieces(4, tick, emit);
        phase_ = 0;
    }
}

void MTCEncoder::sendPieces(int firstPiece, const FrameTick& tick, Emit& emit) const {
    for (int j = 0; j < 4; ++j) {
        const std::array<std::uint8_t, 2> message{quarterFrameStatus,
                                                  quarterFrame(firstPiece + j, *base_, tick.rate)};
        emit(message, tick.startSample + j * tick.frameLen / 4);
    }
}

}  // namespace tickwell
