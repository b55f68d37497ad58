#pragma once

#include <map>
#include <optional>
#include <string>

namespace tickwell {

// What the console link knows of its console, as the rest of the program sees it.
struct LV1LinkState {
    enum class Phase {
        off,         // no console chosen
        searching,   // a console is chosen, no session yet
        connecting,  // a session to it is being set up
        connected,   // the console accepted the handshake
        lost,        // the session ended; a retry is scheduled
    };

    Phase phase = Phase::off;
    std::optional<std::string> consoleName;  // the console being connected or last connected
    std::optional<std::string> version;      // the console's service version
    // Scene number (from 1) to name; absent until the console sent a list in this connection.
    std::optional<std::map<int, std::string>> scenes;
    std::optional<int> currentIndex;          // number (from 1) of the console's current scene
    std::optional<std::string> currentName;   // name of the console's current scene
    std::optional<std::string> sessionID;     // the console's id of its open session
    std::optional<std::string> error;         // why the last session ended; cleared on a handshake

    // Whether `later` only brings newer reports of the session and phase that `earlier`
    // described, so that whoever has not yet handled `earlier` may take `later` in its place: the
    // newest scene list is all that matters of a burst of them.
    static bool supersedes(const LV1LinkState& later, const LV1LinkState& earlier) {
        return later.phase == earlier.phase && later.sessionID == earlier.sessionID;
    }

    friend bool operator==(const LV1LinkState&, const LV1LinkState&) = default;
};

}  // namespace tickwell
