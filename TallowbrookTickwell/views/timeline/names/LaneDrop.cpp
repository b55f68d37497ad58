/*
 * Goes through the dropped URLs twice: first to move the waveforms they name onto the lane, then
 * to gather local files and queue them together. The play position handed along is the engine's
 * time, or the left edge of the window when the engine has none.
 */
#include "views/timeline/names/LaneDrop.hpp"

#include <QFile>
#include <QMimeData>
#include <vector>

#include "audio/LiveClock.hpp"
#include "views/timeline/TimeWindow.hpp"
#include "views/timeline/TimelineModel.hpp"
#include "views/timeline/WaveRowEdits.hpp"

namespace tickwell::LaneDrop {

bool accepts(const QMimeData& data) { return data.hasUrls(); }

bool dropOnLane(TimelineModel& model, const TimelineViewState::Window& window, const TimelineViewState::Cursor& cursor,
                const QList<QUrl>& urls, const FaderTrack& track) {
    const EngineSnapshot& snapshot = model.liveClock().snapshot();
    const int fps = TimeWindow::fps(snapshot.rate, model.automation().faderSetup);
    const double playhead = TimeWindow::engineSeconds(snapshot, fps).value_or(window.viewStart);

    for (const QUrl& url : urls) {
        const std::optional<UUID> id = WaveRowEdits::waveId(url);
        // Skipped before pushUndo, so a URL without a wave id leaves no empty undo step.
        if (!id) continue;
        model.pushUndo();
        model.setAudioWaveLane(*id, track);
    }
    std::vector<AudioFileChoice> files;
    for (const QUrl& url : urls) {
        // encodeName gives the path in the bytes the file system expects, and each file carries
        // the lane with it.
        if (url.isLocalFile()) files.push_back({std::filesystem::path(QFile::encodeName(url.toLocalFile()).toStdString()), track});
    }
    if (!files.empty()) model.enqueueAudioFiles(files, cursor.editCursor, playhead);
    return !urls.isEmpty();
}

}  // namespace tickwell::LaneDrop
