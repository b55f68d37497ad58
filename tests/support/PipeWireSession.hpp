#pragma once

#include <dlfcn.h>
#include <jack/jack.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "ScopedEnv.hpp"
#include "TempDir.hpp"

namespace tickwell::testkit {

// A private headless PipeWire with WirePlumber for one test (tests/support/pipewire-test-session).
// With `Reach::jackLayer` the test process reaches it through PipeWire's JACK layer, running on
// PipeWire's libjack (its CTest entry sets the library path, as `pw-jack` does), and JackTestClient
// serves it as it serves the dummy test server. With `Reach::none` the session only runs beside a
// process on jackd's libjack, as a desktop's PipeWire runs beside a program started without its
// JACK layer; libjack then still looks for the JACK server the test names. unavailable() says why
// it cannot run here (PipeWire not installed, the process on the other libjack, a session that does
// not start): the test then says so and skips.
class PipeWireSession {
public:
    static constexpr const char* marker = "TICKWELL_TEST_PIPEWIRE";  // set while a session runs
    enum class Reach { jackLayer, none };

    explicit PipeWireSession(std::string script, Reach reach = Reach::jackLayer) : script_(std::move(script)) {
        Dl_info library{};
        const bool onPipeWire = dladdr(reinterpret_cast<void*>(&jack_client_open), &library) != 0 && library.dli_fname != nullptr &&
                                std::string(library.dli_fname).find("pipewire") != std::string::npos;
        if (reach == Reach::jackLayer) {
#if defined(__SANITIZE_THREAD__)
            // Its threads hand the graph on in ways that ThreadSanitizer cannot see (the JACK test
            // server's hand-offs are declared to it in the code; PipeWire's are not).
            unavailable_ = "PipeWire's libjack is not built for ThreadSanitizer";
            return;
#endif
            if (!onPipeWire) {
                unavailable_ = "this process runs on jackd's libjack, not PipeWire's (package pipewire-jack)";
                return;
            }
            noJackServer_.emplace("JACK_DEFAULT_SERVER", std::nullopt);
            marker_.emplace(marker, dir_.path().string());
        } else if (onPipeWire) {
            unavailable_ = "this process runs on PipeWire's libjack, which reaches the session";
            return;
        }
        const int rc = run("start");
        if (rc != 0) {
            unavailable_ = rc == 3 ? "PipeWire is not installed (packages pipewire, pipewire-jack, wireplumber)"
                                   : "PipeWire did not start here; its logs are in " + (dir_ / "logs").string();
            return;
        }
        started_ = true;
    }
    ~PipeWireSession() {
        if (started_) run("stop");
    }
    PipeWireSession(const PipeWireSession&) = delete;
    PipeWireSession& operator=(const PipeWireSession&) = delete;

    const std::optional<std::string>& unavailable() const { return unavailable_; }

    // Stops PipeWire and WirePlumber and starts them again, as a desktop's restart of its sound
    // server does; true once the new one answers JACK clients.
    bool restart() { return run("restart") == 0; }

private:
    int run(const std::string& action) const {
        const int status = std::system((script_ + " " + action + " " + dir_.path().string() + " >/dev/null 2>&1").c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::string script_;
    TempDir dir_;
    // PipeWire's clients find the session's socket here; through the JACK layer libjack is
    // pointed at no other server.
    ScopedEnv runtime_{"PIPEWIRE_RUNTIME_DIR", (dir_ / "run").string()};
    std::optional<ScopedEnv> noJackServer_;
    std::optional<ScopedEnv> marker_;
    std::optional<std::string> unavailable_;
    bool started_ = false;
};

}  // namespace tickwell::testkit
