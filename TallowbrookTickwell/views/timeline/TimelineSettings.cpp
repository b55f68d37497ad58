/*
 * Gives typed access to the display settings, one key for each, with nothing cached: a getter asks
 * the store and applies the default, a setter writes its value through unchanged. Numbers go
 * through number() and texts through text(), which decide what a missing value reads as. The one
 * limit, on the width of the names column, is applied on reading for drawing and not on storing.
 */
#include "views/timeline/TimelineSettings.hpp"

#include <algorithm>
#include <cmath>

#include "platform/UserDefaults.hpp"

namespace tickwell {

double TimelineSettings::number(const char* key, double fallback) const {
    // A stored NaN or infinity would spread through the layout arithmetic, so it counts as
    // missing.
    const std::optional<double> value = store_.number(key);
    return value && std::isfinite(*value) ? *value : fallback;
}

std::string TimelineSettings::text(const char* key) const { return store_.text(key).value_or(std::string()); }

bool TimelineSettings::showShape() const { return store_.flag(showShapeKey).value_or(true); }
void TimelineSettings::setShowShape(bool on) { store_.set(showShapeKey, on); }

double TimelineSettings::labelWidth() const { return number(labelWidthKey, normalLabelWidth); }
void TimelineSettings::setLabelWidth(double width) { store_.set(labelWidthKey, width); }
double TimelineSettings::namesWidth() const { return clampedLabelWidth(labelWidth()); }
// 90 gives 150, 260 stays 260 and 1000 gives 400.
double TimelineSettings::clampedLabelWidth(double width) { return std::min(std::max(width, minLabelWidth), maxLabelWidth); }

double TimelineSettings::waveGain() const { return number(waveGainKey, 1.0); }
void TimelineSettings::setWaveGain(double gain) { store_.set(waveGainKey, gain); }

double TimelineSettings::waveRowH() const { return number(waveRowHKey, 56); }
void TimelineSettings::setWaveRowH(double height) { store_.set(waveRowHKey, height); }

double TimelineSettings::defaultH() const { return number(laneHeightKey, 64); }
void TimelineSettings::setDefaultH(double height) { store_.set(laneHeightKey, height); }

std::string TimelineSettings::heightsText() const { return text(laneHeightsKey); }
void TimelineSettings::setHeightsText(const std::string& text) { store_.set(laneHeightsKey, text); }

std::string TimelineSettings::muteHeightsText() const { return text(muteHeightsKey); }
void TimelineSettings::setMuteHeightsText(const std::string& text) { store_.set(muteHeightsKey, text); }

}  // namespace tickwell
