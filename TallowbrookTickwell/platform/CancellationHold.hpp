#pragma once

#include <pthread.h>

namespace tickwell {

// libjack ends its own threads (the process cycle's, the notifications') with asynchronous
// cancellation when a client is closed or deactivated, which strikes a thread wherever it is:
// inside a lock of ours or the allocator's (held for good after it), or inside a noexcept
// function (whose unwinding ends the program). After a server went away the close may come while
// a cycle or a notification still runs in our code. Every callback of ours that libjack calls
// holds cancellation off for as long as it runs, and gives it back as its last step, where a
// cancellation that came meanwhile strikes outside everything of ours.
class CancellationHold {
public:
    CancellationHold() noexcept { pthread_setcancelstate(PTHREAD_CANCEL_DISABLE, &old_); }
    CancellationHold(const CancellationHold&) = delete;
    CancellationHold& operator=(const CancellationHold&) = delete;

    // Not a destructor: a cancellation that strikes here unwinds the callback, and unwinding out of
    // a destructor ends the program. The callback's last call, outside every lock and scope with
    // something to undo.
    void release() { pthread_setcancelstate(old_, nullptr); }

private:
    int old_ = PTHREAD_CANCEL_ENABLE;
};

}  // namespace tickwell
