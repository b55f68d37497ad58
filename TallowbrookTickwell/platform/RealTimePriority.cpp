/*
 * Moves the calling thread to SCHED_FIFO; pthread_setschedparam returns its error instead of
 * setting errno, so 0 means success.
 */
#include "platform/RealTimePriority.hpp"

#include <pthread.h>
#include <sched.h>

namespace tickwell::RealTimePriority {

bool raiseCurrentThread(int priority) {
    sched_param param{};
    param.sched_priority = priority;
    return pthread_setschedparam(pthread_self(), SCHED_FIFO, &param) == 0;
}

}  // namespace tickwell::RealTimePriority
