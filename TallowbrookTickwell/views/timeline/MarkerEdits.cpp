/*
 * Carries out the marker edits on a copy of the fader setup and hands the finished copy to the
 * timeline's model. Moving, renaming and recolouring share editMarker, which finds the marker by
 * its id; adding goes straight to the model. The rest converts between what the user sees and what
 * is stored: typed names, colour names and the x of a flag.
 */
#include "views/timeline/MarkerEdits.hpp"

#include <algorithm>

#include "faders/FaderRecording.hpp"
#include "faders/FaderTimeline.hpp"
#include "platform/LanguageFlag.hpp"
#include "support/Graphemes.hpp"
#include "views/timeline/TimelineModel.hpp"

namespace tickwell::MarkerEdits {

namespace {

Timecode frameAt(double seconds, int fps) { return FaderRecording::adding(Timecode{}, std::max(seconds, 0.0), fps); }

// Lets `edit` change the marker with `id` in a copy of the setup, keeps the list in time order
// and hands the setup back; nothing without such a marker.
template <class Edit>
void editMarker(TimelineModel& model, const UUID& id, Edit edit) {
    FaderSetup setup = model.automation().faderSetup;
    const auto marker = std::find_if(setup.markers.begin(), setup.markers.end(), [&](const TimeMarker& m) { return m.id == id; });
    if (marker == setup.markers.end()) return;
    // The edit must come before the sort: sorting moves the elements, and `marker` could then
    // refer to a different one.
    edit(*marker);
    std::stable_sort(setup.markers.begin(), setup.markers.end(), markerIsEarlier);
    model.setFaderSetup(std::move(setup));
}

}  // namespace

UUID add(TimelineModel& model, double seconds, int fps) { return model.addMarker(frameAt(seconds, fps)); }

void move(TimelineModel& model, const UUID& id, double seconds, int fps) {
    editMarker(model, id, [&](TimeMarker& marker) { marker.tc = frameAt(seconds, fps); });
}

std::optional<std::string> cleanName(const QString& typed) {
    // Split into graphemes, so that a letter with combining accents counts as one character and is
    // not cut in half.
    std::vector<std::string> characters = Graphemes::split(typed.toStdString());
    const auto kept = [](const std::string& character) { return !Graphemes::isHorizontalSpace(character); };
    const auto first = std::find_if(characters.begin(), characters.end(), kept);
    // The search from the back stops at `first`, so a text of blanks alone gives first == last. "
    // Verse 2 " becomes "Verse 2", its inner space kept.
    const auto last = std::find_if(characters.rbegin(), std::make_reverse_iterator(first), kept).base();
    if (first == last) return std::nullopt;
    std::string name;
    // Counted from the first kept character, so leading blanks do not use up the length.
    for (auto character = first; character != last && character - first < static_cast<std::ptrdiff_t>(maxNameLength);
         ++character) {
        name += *character;
    }
    return name;
}

void rename(TimelineModel& model, const UUID& id, const QString& typed) {
    const std::optional<std::string> name = cleanName(typed);
    if (!name) return;
    editMarker(model, id, [&](TimeMarker& marker) { marker.name = *name; });
}

void setColour(TimelineModel& model, const UUID& id, int index) {
    editMarker(model, id, [&](TimeMarker& marker) { marker.color = index; });
}

std::vector<QString> colourNames() {
    if (isEstonian()) {
        // The position in this list is the colour index that the menu stores in the marker, so
        // both languages must keep the same order.
        return {QStringLiteral("Kollane"), QStringLiteral("Roheline"), QStringLiteral("Sinine"),
                QStringLiteral("Lilla"),   QStringLiteral("Roosa"),    QString::fromUtf8("Türkiis")};
    }
    return {QStringLiteral("Yellow"), QStringLiteral("Green"), QStringLiteral("Blue"),
            QStringLiteral("Purple"), QStringLiteral("Pink"),  QStringLiteral("Cyan")};
}

double flagX(const TimeMarker& marker, double viewStart, double span, double width, int fps) {
    // With a view from 10 s, a span of 20 s and a width of 800, a marker at 15 s lies at 5 * 800 /
    // 20 = 200. The span must not be zero.
    return (FaderTimeline::seconds(marker.tc, fps) - viewStart) * width / span;
}

// A flag that begins left of the window can still reach into it: x = -100 is built, x = -160 is
// not.
bool flagShown(double x, double width) { return x > -160 && x < width + 2; }

}  // namespace tickwell::MarkerEdits
