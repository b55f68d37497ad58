#pragma once

namespace tickwell {

enum class LockState {
    noSignal,  // no usable audio
    noCode,    // audio but no code in sequence
    locking,   // code seen in sequence, not yet trusted
    running,   // locked and reading
    flywheel,  // locked and predicting over a drop-out
};

}  // namespace tickwell
