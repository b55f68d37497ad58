/*
 * Converts between a wave's start in seconds, its time code text and its dragged position, and
 * between a wave's id and its drag URL. The functions keep no state.
 */
#include "views/timeline/WaveRowEdits.hpp"

#include <QUrl>
#include <algorithm>

#include "faders/FaderRecording.hpp"
#include "faders/FaderTimeline.hpp"

namespace tickwell::WaveRowEdits {

const AudioWave* find(const std::vector<AudioWave>& waves, const UUID& id) {
    // The pointer leads into `waves` itself, so it holds only until that list changes.
    const auto found = std::find_if(waves.begin(), waves.end(), [&](const AudioWave& w) { return w.id == id; });
    return found == waves.end() ? nullptr : &*found;
}

QString startText(double start, int fps) {
    return QString::fromStdString(FaderRecording::adding(Timecode{}, std::max(start, 0.0), fps).text(false));
}

std::optional<double> parseStart(const QString& text, int fps) {
    const std::optional<Timecode> tc = Timecode::parse(text.toStdString());
    if (!tc) return std::nullopt;
    return FaderTimeline::seconds(*tc, fps);
}

// With 30 seconds across 600 points, 60 points add 3 seconds. The result may be negative, and
// `width` must not be 0.
double movedStart(double orig, double dx, double span, double width) { return orig + dx * span / width; }

double rowHeight(double orig, double dy) { return std::clamp(orig + dy, minRowHeight, maxRowHeight); }

QString dragURL(const UUID& id) { return QString::fromLatin1(dragScheme) + "://" + QString::fromStdString(id.text()); }

std::optional<UUID> waveId(const QUrl& url) {
    if (url.scheme() != QLatin1String(dragScheme)) return std::nullopt;
    // QUrl gives the host in lower case, whatever case `dragURL` wrote.
    return UUID::parse(url.host().toStdString());
}

}  // namespace tickwell::WaveRowEdits
