#pragma once

namespace tickwell {

// Application switches that are not part of a show.
struct PreferenceState {
    bool confirmRowDelete = true;
    bool estonian = false;

    friend bool operator==(const PreferenceState&, const PreferenceState&) = default;
};

}  // namespace tickwell
