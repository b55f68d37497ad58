#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "support/UUID.hpp"
#include "waves/AudioWave.hpp"

class QUrl;

namespace tickwell {

// The arithmetic and texts of the audio files' waveform rows. Pure.
namespace WaveRowEdits {

// The row height's limits, points.
inline constexpr double minRowHeight = 30;
inline constexpr double maxRowHeight = 240;

// The wave with `id` in the list; none when it is no longer there.
const AudioWave* find(const std::vector<AudioWave>& waves, const UUID& id);

// A wave's start as a time code at `fps` (whole frames, within one day, before the day as
// 00:00:00:00), never drop-frame: "01:00:02:13".
QString startText(double start, int fps);

// A typed start to show seconds at `fps`; none when it is no time code.
std::optional<double> parseStart(const QString& text, int fps);

// The start after a drag of `dx` points from `orig`; no snapping.
double movedStart(double orig, double dx, double span, double width);

// The row height after a drag of `dy` points from `orig`, within the limits.
double rowHeight(double orig, double dy);

// The URL a row is dragged as: the scheme and the wave's id in upper case, nothing else.
inline constexpr const char* dragScheme = "tbtickwell-wave";
QString dragURL(const UUID& id);
// The wave id a dropped URL carries; none for any other URL.
std::optional<UUID> waveId(const QUrl& url);

}  // namespace WaveRowEdits

}  // namespace tickwell
