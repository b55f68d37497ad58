/*
 * Turns the state of the audio server into advice in English or Estonian, which withCause appends
 * to a message the caller already has.
 */
#include "audio/ServerTexts.hpp"

#include "platform/LanguageFlag.hpp"

namespace tickwell::ServerTexts {

std::optional<std::string> missingServer(AudioSystem::Server server) {
    switch (server) {
        case AudioSystem::Server::missing:
            return localized<std::string>("No JACK server is running: start jackd or QjackCtl.",
                                          "Ükski JACK-server ei tööta: käivita jackd või QjackCtl.");
        case AudioSystem::Server::pipeWireWithoutJack:
            return localized<std::string>(
                "PipeWire runs without its JACK layer: install pipewire-jack and start the program through pw-jack.",
                "PipeWire töötab ilma JACK-kihita: paigalda pipewire-jack ja käivita programm pw-jack'iga.");
        // Both states give no text, so withCause returns its message unchanged. With no default
        // label, a compiler that checks enum switches can point out a state added later.
        case AudioSystem::Server::unknown:
        case AudioSystem::Server::running: break;
    }
    return std::nullopt;
}

std::string withCause(std::string text, AudioSystem::Server server) {
    if (const std::optional<std::string> cause = missingServer(server)) text += " " + *cause;
    return text;
}

}  // namespace tickwell::ServerTexts
