/*
 * Holds the displayed values and reports only real changes: each setter compares, stores and marks
 * its group, and the marked groups go out together in the changed signal. The setters must run on
 * the main thread.
 */
#include "audio/LiveClock.hpp"

#include "platform/MainQueue.hpp"

namespace tickwell {

namespace {

// Stores `value` and tells whether it differed.
template <class T>
bool store(T& field, const T& value) {
    if (field == value) return false;
    field = value;
    return true;
}

}  // namespace

LiveClock::LiveClock(QObject* parent)
    : QObject(parent), changes_(*this, [this](unsigned groups) { Q_EMIT changed(Groups::fromInt(static_cast<int>(groups))); }) {}

void LiveClock::setSnapshot(const EngineSnapshot& snapshot) {
    MainQueue::assertMainThread();
    if (store(snapshot_, snapshot)) changes_.mark(static_cast<unsigned>(Group::clock));
}

void LiveClock::setOutputTC(const std::optional<Timecode>& tc) {
    MainQueue::assertMainThread();
    if (store(outputTC_, tc)) changes_.mark(static_cast<unsigned>(Group::output));
}

// Shares the output group with the time code, so a listener cannot tell from the signal which of
// the two changed.
void LiveClock::setOutputRate(std::optional<FrameRate> rate) {
    MainQueue::assertMainThread();
    if (store(outputRate_, rate)) changes_.mark(static_cast<unsigned>(Group::output));
}

}  // namespace tickwell
