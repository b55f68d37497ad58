/*
 * Applies a typed time or level to the timeline's points. Both commits parse first, then push the
 * undo step, then hand a whole changed list to the model, so a refused text returns before the
 * model is touched.
 */
#include "views/timeline/PointEdits.hpp"

#include "faders/FaderPoints.hpp"
#include "faders/LevelText.hpp"
#include "faders/PanLaw.hpp"
#include "views/timeline/TimeWindow.hpp"
#include "views/timeline/TimelineModel.hpp"

namespace tickwell::PointEdits {

bool commitTime(TimelineModel& model, const FaderPoint& point, const QString& typed, int fps) {
    const std::optional<Timecode> tc = Timecode::parse(typed.toStdString());
    if (!tc) return false;
    model.pushUndo();
    // The move takes a difference, with both times converted at the same rate: 00:00:12:00 typed
    // for a point at 00:00:10:00 gives dt = 2.
    const double dt = TimeWindow::seconds(*tc, fps) - TimeWindow::seconds(point.tc, fps);
    model.replacePoints(FaderPoints::move(model.automation().faderPoints, {point.id}, dt, 0, fps));
    return true;
}

bool commitLevel(TimelineModel& model, const std::unordered_set<UUID>& selected, const PointSelection::Kinds& kinds,
                 const std::optional<FaderTrack>& panTrack, const QString& typed) {
    if (!kinds.single()) return false;
    const std::string text = typed.toStdString();
    const std::optional<double> level = panTrack ? PanLaw::parse(text) : parseDB(text);
    if (!level) return false;
    model.pushUndo();
    // The levels are set in a copy; the model's own list stays as it is until replacePoints.
    std::vector<FaderPoint> points = model.automation().faderPoints;
    for (FaderPoint& point : points) {
        if (selected.contains(point.id)) point.level = *level;
    }
    model.replacePoints(std::move(points));
    return true;
}

}  // namespace tickwell::PointEdits
