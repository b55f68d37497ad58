#pragma once

#include <jack/jack.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tickwell {

class AudioSystem;
class JackClientKeeper;
struct JackPortWish;

// One port of our client as its owner wants it: while open, it is made on every server that
// comes and connected to the peers asked for, its other connections dropped when they are asked
// for (connections that other programs make later stay); closed, it is disconnected and kept
// unused for the next owner of its name until the client closes (a port is never unregistered while the
// client is open: libjack's notification thread walks the client's list of ports while an
// unregistering thread removes from it, which crashed now and then).
//
// Opening, connecting and closing only record the wish and return at once; the audio system's
// JACK thread carries it out, tries again while it fails, and says how it went (failure()).
// Those calls belong to one thread (the owner's, the main thread); failure() and live() to any;
// buffer() to the real-time cycle of a processor that the owner runs.
class AudioPort {
public:
    // What went wrong on the last try; each is tried again with the next change of the graph,
    // and at least once a second.
    struct Failure {
        enum class Step { make, connect } step;
        int status;  // JACK's error code
        friend bool operator==(const Failure&, const Failure&) = default;
    };

    // `playback`: the port carries data of `type` out of our client.
    AudioPort(AudioSystem& audio, std::string name, bool playback, const char* type = JACK_DEFAULT_AUDIO_TYPE);
    ~AudioPort();
    AudioPort(const AudioPort&) = delete;
    AudioPort& operator=(const AudioPort&) = delete;

    // Wants the port, connected to `peers` (full port names of other clients) and to nothing else.
    void connectOnly(std::vector<std::string> peers);
    void open() { connectOnly({}); }
    void close();
    bool isOpen() const { return open_; }

    // The port exists on the server that runs now.
    bool live() const;
    std::optional<Failure> failure() const;

    // This cycle's buffer; null while the port does not exist on the running server.
    void* buffer(std::uint32_t frames) const noexcept;

private:
    std::shared_ptr<JackClientKeeper> keeper_;
    std::shared_ptr<JackPortWish> wish_;
    bool open_ = false;
};

}  // namespace tickwell
