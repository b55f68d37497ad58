#include "platform/AudioSystem.hpp"

#include <jack/jack.h>
#include <jack/uuid.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <stdexcept>
#include <string_view>
#include <thread>

#include "platform/HostClock.hpp"
#include "platform/MainQueue.hpp"
#include "platform/ThreadSanitizer.hpp"

namespace tickwell {

namespace {

constexpr std::uint64_t nanosPerMicro = 1000;

// Frees what libjack hands over.
template <class T>
struct JackFree {
    void operator()(T* p) const { jack_free(p); }
};

}  // namespace

AudioSystem::AudioSystem(std::string clientName) : clientName_(std::move(clientName)) {}

AudioSystem::~AudioSystem() {
    {
        std::lock_guard guard(handlerMutex_);
        onChange_.reset();
    }
    std::lock_guard guard(mutex_);
    close();
}

void AudioSystem::close() {
    if (client_ == nullptr) return;
    // Deactivated, then closed: the ports go with the client, never one by one while it runs.
    jack_deactivate(client_);
    jack_client_close(client_);
    client_ = nullptr;
    idlePorts_.clear();
}

int AudioSystem::open() {
    std::lock_guard guard(mutex_);
    if (client_ != nullptr && !serverGone_) return 0;
    if (client_ != nullptr) {
        // The server went away; a new client can only be made once our ports are released.
        if (ports_ > 0) return JackServerError;
        close();
    }
    serverGone_ = false;
    jack_status_t status{};
    client_ = jack_client_open(clientName_.c_str(), JackNoStartServer, &status);
    if (client_ == nullptr) return status != 0 ? static_cast<int>(status) : static_cast<int>(JackFailure);

    jack_set_process_callback(client_, processCallback, this);
    jack_set_buffer_size_callback(
        client_, [](jack_nframes_t, void* self) { static_cast<AudioSystem*>(self)->notify(Change::bufferSize); return 0; },
        this);
    jack_set_sample_rate_callback(
        client_, [](jack_nframes_t, void* self) { static_cast<AudioSystem*>(self)->notify(Change::sampleRate); return 0; },
        this);
    jack_set_port_registration_callback(
        client_, [](jack_port_id_t, int, void* self) { static_cast<AudioSystem*>(self)->notify(Change::devices); }, this);
    jack_set_port_rename_callback(
        client_,
        [](jack_port_id_t, const char*, const char*, void* self) { static_cast<AudioSystem*>(self)->notify(Change::devices); },
        this);
    jack_on_shutdown(client_, [](void* self) { static_cast<AudioSystem*>(self)->serverLost(); }, this);
    jack_on_info_shutdown(
        client_, [](jack_status_t, const char*, void* self) { static_cast<AudioSystem*>(self)->serverLost(); }, this);
    if (const int rc = jack_activate(client_); rc != 0) {
        jack_client_close(client_);
        client_ = nullptr;
        return rc;
    }
    // The devices and ports of this server are news to whoever listed before: none while no
    // server ran, or those of a server that went away.
    notify(Change::devices);
    return 0;
}

void AudioSystem::serverLost() {
    // Told once by jackd; both handlers may run on other implementations.
    if (serverGone_.exchange(true)) return;
    notify(Change::devices);
}

double AudioSystem::sampleRate() const {
    std::lock_guard guard(mutex_);
    return client_ != nullptr && !serverGone_ ? static_cast<double>(jack_get_sample_rate(client_)) : 0.0;
}

std::vector<AudioSystem::Device> AudioSystem::devices(bool playback) {
    const std::vector<std::string> ports = this->ports(JACK_DEFAULT_AUDIO_TYPE, playback);
    std::lock_guard guard(mutex_);
    if (client_ == nullptr) return {};
    std::vector<Device> devices;
    for (const std::string& port : ports) {
        const std::string client = port.substr(0, port.find(':'));
        auto device = std::find_if(devices.begin(), devices.end(), [&](const Device& d) { return d.name == client; });
        if (device == devices.end()) {
            Device added{client, 0, {}};
            const std::unique_ptr<char, JackFree<char>> uuid(jack_get_uuid_for_client_name(client_, client.c_str()));
            jack_uuid_t id = 0;
            if (uuid && jack_uuid_parse(uuid.get(), &id) == 0) added.id = id;
            device = devices.insert(devices.end(), std::move(added));
        }
        device->ports.push_back(port);
    }
    return devices;
}

std::vector<std::string> AudioSystem::ports(const char* type, bool playback) {
    if (open() != 0) return {};
    std::lock_guard guard(mutex_);
    const std::unique_ptr<const char*, JackFree<const char*>> names(
        jack_get_ports(client_, nullptr, type, playback ? JackPortIsInput : JackPortIsOutput));
    const std::string own = std::string(jack_get_client_name(client_)) + ':';
    std::vector<std::string> ports;
    for (const char** name = names.get(); name != nullptr && *name != nullptr; ++name) {
        if (!std::string_view(*name).starts_with(own)) ports.emplace_back(*name);
    }
    return ports;
}

jack_port_t* AudioSystem::registerPort(const std::string& name, bool playback, const char* type) {
    std::lock_guard guard(mutex_);
    if (client_ == nullptr || serverGone_) return nullptr;
    const unsigned long flags = playback ? JackPortIsOutput : JackPortIsInput;
    const std::string fullName = std::string(jack_get_client_name(client_)) + ':' + name;
    const auto idle = std::find_if(idlePorts_.begin(), idlePorts_.end(), [&](jack_port_t* port) {
        return fullName == jack_port_name(port) && (jack_port_flags(port) & flags) != 0 && std::strcmp(jack_port_type(port), type) == 0;
    });
    jack_port_t* port = nullptr;
    if (idle != idlePorts_.end()) {
        port = *idle;
        idlePorts_.erase(idle);
    } else {
        port = jack_port_register(client_, name.c_str(), type, flags, 0);
    }
    if (port != nullptr) ++ports_;
    return port;
}

void AudioSystem::releasePort(jack_port_t* port) {
    std::lock_guard guard(mutex_);
    if (client_ == nullptr || port == nullptr) return;
    if (!serverGone_) jack_port_disconnect(client_, port);
    idlePorts_.push_back(port);
    --ports_;
}

int AudioSystem::connect(const std::string& source, const std::string& destination) {
    std::lock_guard guard(mutex_);
    if (client_ == nullptr) return JackFailure;
    const int rc = jack_connect(client_, source.c_str(), destination.c_str());
    return rc == EEXIST ? 0 : rc;
}

int AudioSystem::disconnect(const std::string& source, const std::string& destination) {
    std::lock_guard guard(mutex_);
    if (client_ == nullptr) return JackFailure;
    return jack_disconnect(client_, source.c_str(), destination.c_str());
}

void AudioSystem::add(Processor& processor, Stage stage) {
    // Cycles run the slots from the first: readers fill them from the front, players from the back.
    const auto take = [&](auto first, auto last) {
        for (auto slot = first; slot != last; ++slot) {
            Processor* empty = nullptr;
            if (slot->compare_exchange_strong(empty, &processor)) return true;
        }
        return false;
    };
    if (stage == Stage::read ? take(processors_.begin(), processors_.end()) : take(processors_.rbegin(), processors_.rend())) {
        return;
    }
    throw std::logic_error("more audio processors than the audio system has room for");
}

void AudioSystem::remove(Processor& processor) {
    for (auto& slot : processors_) {
        Processor* mine = &processor;
        slot.compare_exchange_strong(mine, nullptr);
    }
    // A cycle that began before the slot was cleared may still be running it.
    const std::uint64_t entered = cyclesEntered_.load();
    while (cyclesLeft_.load() < entered) std::this_thread::sleep_for(std::chrono::microseconds(100));
}

int AudioSystem::processCallback(jack_nframes_t frames, void* self) {
    auto& audio = *static_cast<AudioSystem*>(self);
    const ThreadSanitizer::JackCycle handedOn;
    audio.cyclesEntered_.fetch_add(1);
    // JACK keeps time on a clock of its own (jackd: CLOCK_MONOTONIC_RAW, PipeWire: the host
    // clock), so its times are moved onto the host clock by the distance between the two now.
    const auto jackNow = static_cast<std::int64_t>(jack_get_time()) * static_cast<std::int64_t>(nanosPerMicro);
    const std::int64_t toHost = static_cast<std::int64_t>(HostClock::now()) - jackNow;
    const jack_nframes_t first = jack_last_frame_time(audio.client_);
    const auto jackFirst = static_cast<std::int64_t>(jack_frames_to_time(audio.client_, first)) * static_cast<std::int64_t>(nanosPerMicro);
    const Cycle cycle{frames, static_cast<std::uint64_t>(jackFirst + toHost), static_cast<double>(jack_get_sample_rate(audio.client_)),
                      first};
    for (auto& slot : audio.processors_) {
        if (Processor* processor = slot.load()) processor->process(cycle);
    }
    audio.cyclesLeft_.fetch_add(1);
    return 0;
}

void AudioSystem::setOnChange(std::function<void(Change)> handler) {
    std::lock_guard guard(handlerMutex_);
    onChange_ = std::make_shared<Handler>(std::move(handler));
}

void AudioSystem::setOnPortsChange(std::function<void()> handler) {
    std::lock_guard guard(handlerMutex_);
    onPortsChange_ = handler ? std::make_shared<std::function<void()>>(std::move(handler)) : nullptr;
}

void AudioSystem::notify(Change change) {
    std::weak_ptr<Handler> handler;
    std::weak_ptr<std::function<void()>> portsHandler;
    {
        std::lock_guard guard(handlerMutex_);
        handler = onChange_;
        if (change == Change::devices) portsHandler = onPortsChange_;
    }
    if (!handler.expired()) {
        MainQueue::async([handler, change] {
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
