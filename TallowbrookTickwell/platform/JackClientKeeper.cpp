/*
 * Keeps one JACK client open from server to server. Wishes for ports, libjack's callbacks and a
 * timer all lead to keep() on the JACK thread, which drops a lost client, opens the next, serves
 * the ports and publishes the graph. The mutex guards the graph, the handlers and the port wishes;
 * the process cycle takes no lock of its own here and reaches the processors through atomic slots.
 * Handlers are queued to the main thread and not called from libjack's threads.
 */
#include "platform/JackClientKeeper.hpp"

#include <jack/jack.h>
#include <jack/uuid.h>

#include <QtGlobal>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <future>
#include <stdexcept>
#include <string_view>
#include <thread>

#include "platform/CancellationHold.hpp"
#include "platform/HostClock.hpp"
#include "platform/JackMessages.hpp"
#include "platform/MainQueue.hpp"
#include "platform/NamedThread.hpp"
#include "platform/SoundServers.hpp"
#include "platform/ThreadSanitizer.hpp"

namespace tickwell {

namespace {

constexpr std::uint64_t nanosPerMicro = 1000;

// Frees what libjack hands over.
struct JackFree {
    // A unique_ptr does not call this for null, which libjack gives in place of an empty list.
    void operator()(void* p) const { jack_free(p); }
};
using JackNames = std::unique_ptr<const char*, JackFree>;

bool contains(const std::vector<std::string>& names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

// One client opened on one server: what libjack's callbacks get, so that a late word from a
// client that was let go is told from the running one's.
struct JackClientKeeper::Session {
    JackClientKeeper* keeper = nullptr;
    jack_client_t* client = nullptr;
    // The cycles take the generation from here; the keeper's own counter is used on the JACK
    // thread alone.
    std::uint64_t generation = 0;
};

JackClientKeeper::JackClientKeeper(std::string clientName) : clientName_(std::move(clientName)) { JackMessages::install(); }

JackClientKeeper::~JackClientKeeper() { look_.cancel(); }

void JackClientKeeper::start() {
    if (started_.exchange(true)) return;
    // While a client is open and its ports are served, changes come by wake-up; the timer is for
    // finding a server and for trying failed ports again.
    look_ = queue_.every(lookInterval, [this] {
        if (session_ == nullptr || failing_) keep();
    });
    wake();
}

bool JackClientKeeper::stop(std::chrono::milliseconds limit) {
    // The look timer is left to the destructor: cancelling it waits for a run in progress, which
    // may be stuck in libjack. From here on its runs do nothing.
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> stopped = done->get_future();
    // The promise is shared because this task may still be waiting or running when the caller's
    // wait has timed out.
    queue_.async([this, done] {
        // Set on the queue that also runs keep(), so no later pass opens a client again after the
        // drop below.
        stopping_ = true;
        if (session_ != nullptr) dropClient();
        done->set_value();
    });
    return stopped.wait_for(limit) == std::future_status::ready;
}

// --- What any thread reads ---

AudioSystem::Graph JackClientKeeper::graph() const {
    const std::lock_guard guard(mutex_);
    return graph_;
}

void JackClientKeeper::add(AudioSystem::Processor& processor, AudioSystem::Stage stage) {
    // Cycles run the slots from the first: readers fill them from the front, players from the back.
    const auto take = [&](auto first, auto last) {
        // The exchange succeeds only on an empty slot, so two threads adding at once cannot take
        // the same one.
        for (auto slot = first; slot != last; ++slot) {
            AudioSystem::Processor* empty = nullptr;
            if (slot->compare_exchange_strong(empty, &processor)) return true;
        }
        return false;
    };
    // With all eight slots empty, two readers take 0 and 1 and two players take 7 and 6. A cycle
    // runs 0, 1, 6, 7: both readers first, and the later player before the earlier one.
    if (stage == AudioSystem::Stage::read ? take(processors_.begin(), processors_.end())
                                          : take(processors_.rbegin(), processors_.rend())) {
        return;
    }
    throw std::logic_error("more audio processors than the audio system has room for");
}

// Clears the slot, then waits for the cycles counted so far. With 41 entered and 40 left, one
// cycle may still hold the processor, and the wait ends when the second count reaches 41. A
// processor must not call this from its own process(), which would wait for the cycle it is
// running in.
void JackClientKeeper::remove(AudioSystem::Processor& processor) {
    for (auto& slot : processors_) {
        AudioSystem::Processor* mine = &processor;
        slot.compare_exchange_strong(mine, nullptr);
    }
    // A cycle that began before the slot was cleared may still be running it.
    const std::uint64_t entered = cyclesEntered_.load();
    while (cyclesLeft_.load() < entered) std::this_thread::sleep_for(std::chrono::microseconds(100));
}

void JackClientKeeper::setOnChange(std::function<void(AudioSystem::Change)> handler) {
    const std::lock_guard guard(mutex_);
    // notify() holds the handler only weakly, so replacing it here also drops the calls still
    // queued for the old one. An empty function is stored as null and is thus never called.
    onChange_ = handler ? std::make_shared<ChangeHandler>(std::move(handler)) : nullptr;
}

void JackClientKeeper::setOnPortsChange(std::function<void()> handler) {
    const std::lock_guard guard(mutex_);
    onPortsChange_ = handler ? std::make_shared<std::function<void()>>(std::move(handler)) : nullptr;
}

// --- The ports' wishes ---

std::shared_ptr<JackPortWish> JackClientKeeper::addPort(std::string name, bool playback, std::string type) {
    // The record is shared by the caller and the list. It leaves the list only in servePorts(),
    // after dropPort() has marked it and its JACK port has been let go.
    auto port = std::make_shared<JackPortWish>(std::move(name), playback, std::move(type));
    const std::lock_guard guard(mutex_);
    ports_.push_back(port);
    return port;
}

void JackClientKeeper::wish(JackPortWish& port, bool wanted, std::vector<std::string> peers) {
    {
        const std::lock_guard guard(mutex_);
        port.wanted = wanted;
        port.peers = std::move(peers);
        // The number tells serve() a new wish from another pass over the same one; only a new wish
        // disconnects peers that are not on its list.
        ++port.wishes;
        if (!wanted) port.failure.reset();
    }
    start();
    wake();
}

void JackClientKeeper::dropPort(JackPortWish& port) {
    {
        const std::lock_guard guard(mutex_);
        port.wanted = false;
        // Marked and not erased: the JACK thread still needs the record to find the JACK port that
        // has to be let go.
        port.gone = true;
    }
    wake();
}

std::optional<AudioPort::Failure> JackClientKeeper::failure(const JackPortWish& port) const {
    const std::lock_guard guard(mutex_);
    return port.failure;
}

// --- The JACK thread ---

void JackClientKeeper::wake() {
    // Wake-ups that come before the queued pass begins are all served by that one pass.
    if (wakePending_.exchange(true)) return;
    queue_.async([this] { keep(); });
}

void JackClientKeeper::keep() {
    // Cleared before anything is read, so that a change arriving during this pass queues another
    // one; cleared at the end, it would swallow that wake-up.
    wakePending_ = false;
    if (stopping_) return;
    const JackMessages::Gathering gathering;
    // After a loss the same pass goes on to look for the next server. If none answers,
    // openClient() has already published why.
    if (session_ != nullptr && serverLost_) dropClient();
    if (session_ == nullptr && !openClient()) return;
    // The graph leaves our own ports out, so a port made, let go or failing would not show as a
    // difference there; the flag has it told all the same.
    const bool portsChanged = servePorts();
    publish(listed(), portsChanged);
}

bool JackClientKeeper::openClient() {
    // Reset before the new client exists, so that a loss reported while it is being activated is
    // not wiped out.
    serverLost_ = false;
    jack_status_t status{};
    jack_client_t* client = jack_client_open(clientName_.c_str(), JackNoStartServer, &status);
    if (client == nullptr) {
        // A failure that comes without status bits is given as JackFailure, because 0 in the graph
        // stands for no error.
        publish(missing(status != 0 ? static_cast<int>(status) : static_cast<int>(JackFailure)), false);
        return false;
    }
    // With the counter at 4 this session is 5. The counter follows only once activation has
    // succeeded; after a failed one it is still 4 and the next attempt is 5 again.
    auto session = std::make_unique<Session>(Session{this, client, generation_ + 1});
    // The callbacks keep this raw pointer. It stays valid as ownership moves on, first to session_
    // and then to the closing thread, which frees the session only after jack_client_close() has
    // returned.
    Session* s = session.get();
    // Every callback holds libjack's cancellation of its thread off while it runs (CancellationHold).
    jack_set_process_callback(client, process, s);
    // The callbacks are all set before jack_activate(), as libjack does not take them from an
    // active client.
    jack_set_buffer_size_callback(
        client,
        [](jack_nframes_t, void* arg) {
            CancellationHold hold;
            static_cast<Session*>(arg)->keeper->notify(AudioSystem::Change::bufferSize);
            hold.release();
            return 0;
        },
        s);
    jack_set_sample_rate_callback(
        client,
        [](jack_nframes_t rate, void* arg) {
            CancellationHold hold;
            JackClientKeeper& keeper = *static_cast<Session*>(arg)->keeper;
            // Stored before the handler is queued; the wake-up follows because the published graph
            // carries the rate as well.
            keeper.sampleRate_ = static_cast<double>(rate);
            keeper.notify(AudioSystem::Change::sampleRate);
            keeper.wake();
            hold.release();
            return 0;
        },
        s);
    // The callback only wakes the JACK thread, which then lists the ports itself, so that no
    // request to the server is made from libjack's notification thread.
    jack_set_port_registration_callback(
        client,
        [](jack_port_id_t, int, void* arg) {
            CancellationHold hold;
            static_cast<Session*>(arg)->keeper->wake();
            hold.release();
        },
        s);
    jack_set_port_rename_callback(
        client,
        [](jack_port_id_t, const char*, const char*, void* arg) {
            CancellationHold hold;
            static_cast<Session*>(arg)->keeper->wake();
            hold.release();
        },
        s);
    // jackd tells the informative handler, PipeWire's libjack only the plain one.
    jack_on_shutdown(
        client,
        [](void* arg) {
            CancellationHold hold;
            static_cast<Session*>(arg)->keeper->serverLost(*static_cast<Session*>(arg));
            hold.release();
        },
        s);
    jack_on_info_shutdown(
        client,
        [](jack_status_t, const char*, void* arg) {
            CancellationHold hold;
            static_cast<Session*>(arg)->keeper->serverLost(*static_cast<Session*>(arg));
            hold.release();
        },
        s);
    // Set before activation, since the server may go away as soon as the callbacks run, and
    // serverLost() ignores a session that is not the current one.
    current_ = s;
    if (const int rc = jack_activate(client); rc != 0) {
        // From here a shutdown told by the failed client counts as a late word and is ignored
        // while it closes.
        current_ = nullptr;
        closeClient(std::move(session));
        publish(missing(rc), false);
        return false;
    }
    session_ = std::move(session);
    sampleRate_ = static_cast<double>(jack_get_sample_rate(client));
    generation_ = session_->generation;
    return true;
}

void JackClientKeeper::dropClient() {
    // What the cycles reach goes first; the ports themselves go with the client.
    for (const auto& port : portsNow()) {
        // Cycles find a port through this pointer, so it is emptied before the close that makes
        // the port invalid.
        port->live.store(nullptr);
        port->made = nullptr;
    }
    // The idle ports belong to the client too; kept, they would be offered to serve() on the next
    // server as dangling pointers.
    idle_.clear();
    current_ = nullptr;
    sampleRate_ = 0;
    // Session 5 leaves the counter at 6, and the next client opens as 7, so the time without a
    // server has a generation of its own.
    ++generation_;
    closeClient(std::move(session_));
}

// Closes on a separate thread because jack_client_close() may hang when its server is dead. The
// JACK thread waits for closeLimit at most and then goes on; the closing thread still owns the
// session and shares the keeper, so both last until libjack returns.
void JackClientKeeper::closeClient(std::unique_ptr<Session> session) {
    auto closed = std::make_shared<std::promise<void>>();
    std::future<void> done = closed->get_future();
    // Its own thread, which keeps the keeper for the callbacks that libjack may still make.
    std::thread closer([keeper = shared_from_this(), session = std::move(session), closed] {
        jack_client_close(session->client);
        closed->set_value();
    });
    // Named before detach(), after which the thread object no longer has a handle to give.
    pthread_setname_np(closer.native_handle(), NamedThread::osName("Tallowbrook JACK close").c_str());
    closer.detach();
    if (done.wait_for(closeLimit) != std::future_status::ready) {
        qWarning("The JACK client of a server that went away did not close within %lld s; it is left behind.",
                 static_cast<long long>(closeLimit.count()));
    }
}

// Returns a copy, so that the caller can go through the ports without holding the mutex.
std::vector<std::shared_ptr<JackPortWish>> JackClientKeeper::portsNow() const {
    const std::lock_guard guard(mutex_);
    return ports_;
}

// Works in three steps: the wishes are copied under the mutex, libjack is called without it, and
// the results are written back under it. Callbacks take the same mutex in notify(), so holding it
// across a libjack call could leave the two waiting for each other. Returns whether a port was
// made or let go or its failure changed.
bool JackClientKeeper::servePorts() {
    struct Wish {
        std::shared_ptr<JackPortWish> port;
        bool wanted;
        std::vector<std::string> peers;
        std::uint64_t wish;
        bool made;
        std::optional<AudioPort::Failure> failure;
    };
    std::vector<Wish> wishes;
    {
        const std::lock_guard guard(mutex_);
        for (const auto& port : ports_) {
            wishes.push_back({port, port->wanted, port->peers, port->wishes, port->made != nullptr, std::nullopt});
        }
    }
    // Ports let go first, so that a name let go is there for its next owner in the same pass.
    for (Wish& w : wishes) {
        if (!w.wanted) letGo(*w.port);
    }
    for (Wish& w : wishes) {
        if (w.wanted) w.failure = serve(*w.port, w.peers, w.wish);
    }
    bool changed = false;
    const std::lock_guard guard(mutex_);
    // Worked out afresh on each pass: one port that fails is enough to keep the timer calling
    // keep().
    failing_ = false;
    for (Wish& w : wishes) {
        changed = changed || w.made != (w.port->made != nullptr);
        // A wish changed meanwhile is served on the wake-up that its change asked for.
        if (w.wanted && w.port->wanted && w.port->failure != w.failure) {
            w.port->failure = w.failure;
            changed = true;
        }
        failing_ = failing_ || w.failure.has_value();
    }
    // A port dropped after the copy above was taken may still have its JACK port; it stays in the
    // list until the next pass has let it go.
    std::erase_if(ports_, [](const auto& port) { return port->gone && port->made == nullptr; });
    return changed;
}

// Brings one port to its wish: finds or registers the JACK port, drops connections that a new wish
// no longer names, then makes the ones that are lacking. It can be repeated, since a port already
// as wished is left alone.
std::optional<AudioPort::Failure> JackClientKeeper::serve(JackPortWish& port, const std::vector<std::string>& peers,
                                                          std::uint64_t wish) {
    jack_client_t* client = session_->client;
    if (port.made == nullptr) {
        // Directions are JACK's, seen from the port: what we play leaves our client, so a playback
        // port is an output.
        const unsigned long flags = port.playback ? JackPortIsOutput : JackPortIsInput;
        // jack_port_name() gives the client and port names joined by a colon. The client's part is
        // asked of JACK, which may have changed the requested name to keep it unique.
        const std::string fullName = std::string(jack_get_client_name(client)) + ':' + port.name;
        const auto idle = std::find_if(idle_.begin(), idle_.end(), [&](jack_port_t* p) {
            return fullName == jack_port_name(p) && (jack_port_flags(p) & flags) != 0 && port.type == jack_port_type(p);
        });
        if (idle != idle_.end()) {
            // The served number is left as it was, so a new wish also clears what was connected to
            // the port while it lay idle.
            port.made = *idle;
            idle_.erase(idle);
        } else {
            port.made = jack_port_register(client, port.name.c_str(), port.type.c_str(), flags, 0);
            // What connects to a port just made is another program's doing, not a connection of
            // ours to drop.
            port.served = wish;
        }
        if (port.made == nullptr) return AudioPort::Failure{AudioPort::Failure::Step::make, JackFailure};
        // Shown to the cycles only now that the port exists.
        port.live.store(port.made);
    }
    const std::string ours = jack_port_name(port.made);
    // JACK connects an output to an input, so our port is the source when playing and the
    // destination when reading.
    const auto link = [&](const std::string& peer, bool on) {
        const std::string& source = port.playback ? ours : peer;
        const std::string& destination = port.playback ? peer : ours;
        return on ? jack_connect(client, source.c_str(), destination.c_str())
                  : jack_disconnect(client, source.c_str(), destination.c_str());
    };
    std::vector<std::string> connected;
    if (const JackNames names{jack_port_get_connections(port.made)}) {
        for (const char** name = names.get(); *name != nullptr; ++name) connected.emplace_back(*name);
    }
    // Connections that other programs make later (a patchbay, a listener on our own port) stay.
    if (port.served != wish) {
        // If wish 3 names A while A and B are connected, B is dropped. A connection to C made
        // later stays through further passes of wish 3 and is dropped by wish 4 if that does not
        // name it.
        for (const std::string& peer : connected) {
            if (!contains(peers, peer)) link(peer, false);
        }
        port.served = wish;
    }
    std::optional<AudioPort::Failure> failure;
    for (const std::string& peer : peers) {
        if (contains(connected, peer)) continue;
        // EEXIST means the connection is already there, which is what was wanted. The first real
        // error is kept, and the remaining peers are still tried.
        if (const int rc = link(peer, true); rc != 0 && rc != EEXIST && !failure) {
            failure = AudioPort::Failure{AudioPort::Failure::Step::connect, rc};
        }
    }
    return failure;
}

// The port is disconnected but stays registered, and serve() takes it up again for a wish with the
// same name, direction and type.
void JackClientKeeper::letGo(JackPortWish& port) {
    port.live.store(nullptr);
    if (port.made == nullptr) return;
    jack_port_disconnect(session_->client, port.made);
    idle_.push_back(port.made);
    port.made = nullptr;
}

AudioSystem::Graph JackClientKeeper::listed() const {
    jack_client_t* client = session_->client;
    AudioSystem::Graph graph;
    graph.server = AudioSystem::Server::running;
    graph.generation = generation_;
    graph.sampleRate = sampleRate_;
    graph.ownName = jack_get_client_name(client);
    // The colon belongs to the prefix: without it, a client whose name merely begins with ours
    // would be left out as well.
    const std::string own = graph.ownName + ':';
    const auto names = [&](const char* type, unsigned long flags) {
        std::vector<std::string> ports;
        if (const JackNames listed{jack_get_ports(client, nullptr, type, flags)}) {
            for (const char** name = listed.get(); *name != nullptr; ++name) {
                if (!std::string_view(*name).starts_with(own)) ports.emplace_back(*name);
            }
        }
        return ports;
    };
    // Groups full port names by client: system:playback_1 and system:playback_2 become one device,
    // system, with two channels. Devices stand in the order of their first port, and each keeps
    // its ports in the order listed, which gives the channel numbers.
    const auto devices = [&](const std::vector<std::string>& ports) {
        std::vector<AudioSystem::Device> found;
        for (const std::string& port : ports) {
            const std::string name = port.substr(0, port.find(':'));
            auto device = std::find_if(found.begin(), found.end(), [&](const auto& d) { return d.name == name; });
            if (device == found.end()) {
                AudioSystem::Device added{name, 0, {}};
                const std::unique_ptr<char, JackFree> uuid(jack_get_uuid_for_client_name(client, name.c_str()));
                jack_uuid_t id = 0;
                // Where JACK gives no UUID, or one that does not parse, the id stays 0.
                if (uuid && jack_uuid_parse(uuid.get(), &id) == 0) added.id = id;
                device = found.insert(found.end(), std::move(added));
            }
            device->ports.push_back(port);
        }
        return found;
    };
    // What we can read from is an output to JACK, so the sources are output ports and the sinks
    // input ports.
    graph.sources = devices(names(JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput));
    graph.sinks = devices(names(JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput));
    graph.midiSources = names(JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput);
    graph.midiSinks = names(JACK_DEFAULT_MIDI_TYPE, JackPortIsInput);
    return graph;
}

AudioSystem::Graph JackClientKeeper::missing(int status) const {
    // Why none answers, where the cause is one the engineer can act on: PipeWire's libjack that
    // finds no PipeWire has no other server to look for.
    const bool pipeWireUnreached = !SoundServers::pipeWireLibjackLoaded() && SoundServers::pipeWireRuns();
    // The rate, the name and the lists keep their empty defaults, so publishing this graph also
    // clears the devices of the server that went.
    AudioSystem::Graph graph;
    graph.server = pipeWireUnreached ? AudioSystem::Server::pipeWireWithoutJack : AudioSystem::Server::missing;
    graph.status = status;
    graph.generation = generation_;
    return graph;
}

void JackClientKeeper::publish(AudioSystem::Graph graph, bool portsChanged) {
    bool changed = portsChanged;
    bool newState = false;
    {
        const std::lock_guard guard(mutex_);
        // Compared before the new graph replaces the old. A timer pass that finds the same server
        // missing for the same reason therefore tells nobody.
        changed = changed || graph != graph_;
        newState = graph.server != graph_.server || graph.generation != graph_.generation;
        graph_ = std::move(graph);
    }
    if (newState) JackMessages::stateChanged();
    // Called after the mutex is released, because notify() takes it too.
    if (changed) notify(AudioSystem::Change::devices);
}

// --- libjack's threads ---

void JackClientKeeper::serverLost(const Session& session) {
    // Told once by jackd; both handlers may run on other implementations. A client already let
    // go has nothing to tell.
    if (current_.load() != &session) return;
    // Set before the wake-up, so the pass it asks for finds it. The client itself is closed on the
    // JACK thread, not from within its own callback.
    serverLost_ = true;
    wake();
}

int JackClientKeeper::process(jack_nframes_t frames, void* arg) {
    CancellationHold hold;
    // The work is in a function of its own, so that its locals are gone before a held-off
    // cancellation can strike in release().
    runCycle(*static_cast<const Session*>(arg), frames);
    hold.release();
    return 0;
}

void JackClientKeeper::runCycle(const Session& session, jack_nframes_t frames) noexcept {
    JackClientKeeper& keeper = *session.keeper;
    const ThreadSanitizer::JackCycle handedOn;
    // Counted before any slot is read: remove() relies on a cycle that may have seen the old
    // processor being in this count.
    keeper.cyclesEntered_.fetch_add(1);
    // JACK keeps time on a clock of its own (jackd: CLOCK_MONOTONIC_RAW, PipeWire: the host
    // clock), so its times are moved onto the host clock by the distance between the two now.
    const auto jackNow = static_cast<std::int64_t>(jack_get_time()) * static_cast<std::int64_t>(nanosPerMicro);
    // If JACK says 5'000'000 us and the host clock 5'000'300'000 ns, the distance is 300'000 ns; a
    // first sample at JACK's 4'999'000 us is then at 4'999'300'000 ns. Signed, because either
    // clock may be ahead.
    const std::int64_t toHost = static_cast<std::int64_t>(HostClock::now()) - jackNow;
    const jack_nframes_t first = jack_last_frame_time(session.client);
    const auto jackFirst =
        static_cast<std::int64_t>(jack_frames_to_time(session.client, first)) * static_cast<std::int64_t>(nanosPerMicro);
    const AudioSystem::Cycle cycle{frames, static_cast<std::uint64_t>(jackFirst + toHost),
                                   static_cast<double>(jack_get_sample_rate(session.client)), first, session.generation};
    for (auto& slot : keeper.processors_) {
        // The slot is read once into a local, so clearing it meanwhile cannot turn the call into
        // one on null.
        if (AudioSystem::Processor* processor = slot.load()) processor->process(cycle);
    }
    // Counted after the last processor has returned, which is what lets remove() give the
    // processor back to its owner.
    keeper.cyclesLeft_.fetch_add(1);
}

// Runs on the JACK thread or on one of libjack's, and only queues the handlers. A change of
// devices goes to both handlers, a change of rate or buffer size to the first alone.
void JackClientKeeper::notify(AudioSystem::Change change) {
    std::weak_ptr<ChangeHandler> handler;
    std::weak_ptr<std::function<void()>> portsHandler;
    {
        const std::lock_guard guard(mutex_);
        handler = onChange_;
        if (change == AudioSystem::Change::devices) portsHandler = onPortsChange_;
    }
    if (!handler.expired()) {
        MainQueue::async([handler, change] {
            // The lock keeps the handler alive for the length of the call, even if it replaces
            // itself meanwhile.
            if (const auto live = handler.lock()) (*live)(change);
        });
    }
    if (!portsHandler.expired()) {
        MainQueue::async([portsHandler] {
            if (const auto live = portsHandler.lock()) (*live)();
        });
    }
}

}  // namespace tickwell
