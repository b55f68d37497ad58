#pragma once

namespace tickwell {

// Real-time scheduling for threads whose work is due at exact times. A normal thread waits its
// turn behind every busy one and on a loaded machine wakes milliseconds late; one under
// SCHED_FIFO runs as soon as it is due, as JACK's own threads do.
namespace RealTimePriority {

// Below JACK's process threads (10 by default, PipeWire's higher), so the audio still comes first.
inline constexpr int belowAudio = 5;

// Puts the calling thread under SCHED_FIFO at `priority`. False where the system does not allow
// it (no privilege, no real-time limit): the thread then keeps the scheduling it had.
bool raiseCurrentThread(int priority);

}  // namespace RealTimePriority

}  // namespace tickwell
