#pragma once

#include <jack/types.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tickwell {

class JackClientKeeper;

// The program's one JACK client, "Tallowbrook Tickwell", shared by every audio and MIDI object.
// A device is another client's group of audio ports, its channels are those ports, and the
// sample rate is the server's. The client never starts a server.
//
// No call here waits on a server. The client lives on a thread of its own (JackClientKeeper):
// from start() on it is opened on whatever server answers, closed when that server goes and
// opened again on the next; the ports of our own (AudioPort) are made and wired there on every
// server that comes. The graph that thread last saw is published for any thread to read, and its
// changes are told on the main queue.
class AudioSystem {
public:
    static constexpr const char* programClient = "Tallowbrook Tickwell";

    // One process cycle of the JACK graph.
    struct Cycle {
        std::uint32_t frames = 0;
        std::uint64_t hostFirst = 0;  // host time of the cycle's first sample
        double sampleRate = 0;
        // JACK's frame time of the cycle's first sample: it moves on over cycles that the server
        // skipped (xruns), which the number of samples seen does not. Wraps around.
        std::uint32_t frameTime = 0;
        std::uint64_t generation = 0;  // the graph's generation of the client it runs on (Graph)
    };

    // Work done in every process cycle, on JACK's real-time thread.
    class Processor {
    public:
        virtual void process(const Cycle& cycle) noexcept = 0;

    protected:
        ~Processor() = default;
    };

    struct Device {
        std::string name;                // the client's name
        std::uint64_t id = 0;            // the client's UUID: new each time the client starts
        std::vector<std::string> ports;  // full port names, in JACK's order
        friend bool operator==(const Device&, const Device&) = default;
    };

    // Whether our client is open on a server, and when not, why not.
    enum class Server {
        unknown,              // not looked for yet
        running,              // our client is open on it
        missing,              // none answers
        pipeWireWithoutJack,  // PipeWire runs, but this process has jackd's libjack, which cannot reach it
    };

    // What the client's thread last saw.
    struct Graph {
        Server server = Server::unknown;
        int status = 0;  // JACK's status of the last open that failed; 0 while running
        // Grows with every client opened and every server lost: what was timed or connected on
        // another generation belongs to a server that is gone.
        std::uint64_t generation = 0;
        double sampleRate = 0;  // 0 while no client is open
        std::string ownName;  // our client's name as JACK gave it; empty while none is open
        std::vector<Device> sources;  // clients with audio ports to read from, ours left out
        std::vector<Device> sinks;    // clients with audio ports to play into
        std::vector<std::string> midiSources;  // other clients' MIDI outputs, in JACK's order
        std::vector<std::string> midiSinks;    // other clients' MIDI inputs
        friend bool operator==(const Graph&, const Graph&) = default;
    };

    // What the program listens to for device changes.
    enum class Change { devices, sampleRate, bufferSize };

    // Where a processor runs in the cycle: every reader before every player, so that what the
    // readers make of a cycle's input (the frames read from it) can still play in that cycle.
    enum class Stage { read, play };

    // `clientName`: the name asked of JACK (tests run several programs' worth side by side).
    explicit AudioSystem(std::string clientName = programClient);
    // Closes the client, waiting for that a short while at most: a client that does not close
    // in time is left to its thread.
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // Begins keeping the client (once; later calls do nothing). Any thread.
    void start();

    // The graph as last seen. Any thread; a copy.
    Graph graph() const;
    // The server's sample rate; 0 while no client is open. Any thread.
    double sampleRate() const;
    // Clients with audio ports to read from (`playback` false) or to play into (`playback`
    // true), ours left out; empty while no client is open. Any thread.
    std::vector<Device> devices(bool playback) const;

    // Runs `processor` in every cycle from now on, on this server and the next (the program has a
    // handful; a ninth is a programming error and throws std::logic_error).
    void add(Processor& processor, Stage stage = Stage::play);
    // No cycle runs `processor` after this returns (a cycle in progress is waited for).
    void remove(Processor& processor);

    // Called on the main queue after the graph changed or JACK reported another change; replaces
    // the previous handler.
    void setOnChange(std::function<void(Change)> handler);
    // Called on the main queue after ports came, went or were renamed, the server went away or a
    // client was opened on a server: the MIDI side's own handler, so that it never replaces the
    // device handler. An empty handler removes it.
    void setOnPortsChange(std::function<void()> handler);

private:
    friend class AudioPort;
    std::shared_ptr<JackClientKeeper> keeper_;
};

}  // namespace tickwell
