#pragma once

#include <optional>
#include <string>

#include "platform/AudioSystem.hpp"

namespace tickwell::ServerTexts {

// Why no JACK server is reached and what the engineer does about it, in the language of the
// moment: none runs, or PipeWire runs without its JACK layer. None while a server runs or before
// the program looked for one.
std::optional<std::string> missingServer(AudioSystem::Server server);

// `text` followed by the missing server's cause, when there is one.
std::string withCause(std::string text, AudioSystem::Server server);

}  // namespace tickwell::ServerTexts
