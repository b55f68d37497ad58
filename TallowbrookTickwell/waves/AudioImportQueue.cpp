/*
 * Runs each read on its own thread and brings its outcome back to the main thread as one Result.
 * read() files the thread in `reads_` under the job's id, and the closing callback removes it
 * before handing the result on. A read ends early through its thread's stop token or through the
 * shared cancel flag.
 */
#include "waves/AudioImportQueue.hpp"

#include <QObject>

#include "platform/MainQueue.hpp"

namespace tickwell {

AudioImportQueue::~AudioImportQueue() {
    // Destroying the threads asks each read to stop, which it sees before its next buffer.
    reads_.clear();
}

// The flag stays set until it is cleared here, so a read started meanwhile is cancelled at its
// first check.
void AudioImportQueue::setCancelled(bool cancelled) {
    std::lock_guard guard(lock_);
    cancelFlag_ = cancelled;
}

bool AudioImportQueue::cancelled() const {
    std::lock_guard guard(lock_);
    return cancelFlag_;
}

void AudioImportQueue::read(const Job& job, QObject& context, std::function<void(double)> progress,
                            std::function<void(Result)> done) {
    MainQueue::assertMainThread();
    const UUID id = job.id;
    reads_[id] = NamedThread("Tallowbrook import", [this, job, &context, progress = std::move(progress),
                                                    done = std::move(done), id](std::stop_token stop) {
        Result result = AudioWaveReader::Cancelled{};
        try {
            result = AudioWaveReader::read(
                job.url, job.useBWF, job.start, [&] { return stop.stop_requested() || cancelled(); },
                [&](double fraction) { MainQueue::async(context, [progress, fraction] { progress(fraction); }); });
        } catch (const AudioWaveReader::Cancelled& stopped) {
            result = stopped;
        } catch (const AudioWaveReader::Failure& failure) {
            result = failure;
        } catch (const std::exception& error) {
            // Comes last because Cancelled and Failure are std::exceptions too. An exception
            // leaving the thread's body would end the program.
            result = AudioWaveReader::Failure(error.what());
        }
        // `reads_` has no lock, so the entry is erased on the main thread, which also keeps the
        // thread from joining itself.
        MainQueue::async(context, [this, id, done, result = std::move(result)] {
            // The thread's body has ended: joining it costs nothing.
            reads_.erase(id);
            done(result);
        });
    });
}

}  // namespace tickwell
