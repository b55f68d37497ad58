#pragma once

#include <string>

namespace tickwell {

class UserDefaults;

// The fader timeline's stored display settings, read from and written to the program's settings
// store at every use, so that every piece of the timeline sees the same values. A stored value of
// the wrong kind, or a number that is not finite, reads as its default. Main thread.
class TimelineSettings {
public:
    static constexpr const char* showShapeKey = "faderShowShape";
    static constexpr const char* labelWidthKey = "faderLabelWidth";
    static constexpr const char* waveGainKey = "faderWaveGain";
    static constexpr const char* waveRowHKey = "faderWaveRowH";
    static constexpr const char* laneHeightKey = "faderLaneHeight";
    static constexpr const char* laneHeightsKey = "faderLaneHeights";
    static constexpr const char* muteHeightsKey = "faderMuteHeights";

    explicit TimelineSettings(UserDefaults& store) : store_(store) {}

    // Draw the recorded console level shapes behind the lanes (default true).
    bool showShape() const;
    void setShowShape(bool on);
    // The names column's width as stored (default 200); it may hold any number.
    double labelWidth() const;
    void setLabelWidth(double width);
    // The names column's width as drawn: the stored width kept within 150...400.
    double namesWidth() const;
    // Vertical zoom of drawn waveforms (default 1).
    double waveGain() const;
    void setWaveGain(double gain);
    // Height of an audio-file waveform row (default 56).
    double waveRowH() const;
    void setWaveRowH(double height);
    // Height of a lane without a height of its own (default 64).
    double defaultH() const;
    void setDefaultH(double height);
    // Per-lane heights of lanes and of mute rows, as height entries joined by "," (default "").
    std::string heightsText() const;
    void setHeightsText(const std::string& text);
    std::string muteHeightsText() const;
    void setMuteHeightsText(const std::string& text);

    static constexpr double minLabelWidth = 150;
    static constexpr double maxLabelWidth = 400;
    static constexpr double normalLabelWidth = 200;
    // `width` kept within 150...400.
    static double clampedLabelWidth(double width);

private:
    double number(const char* key, double fallback) const;
    std::string text(const char* key) const;

    UserDefaults& store_;
};

}  // namespace tickwell
