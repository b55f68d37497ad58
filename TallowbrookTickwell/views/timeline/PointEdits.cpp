#include "views/timeline/PointEdits.hpp"

#include "app/controller/Controller.hpp"
#include "faders/FaderPoints.hpp"
#include "faders/LevelText.hpp"
#include "faders/PanLaw.hpp"
#include "views/timeline/TimeWindow.hpp"
#include "views/timeline/TimelineUndo.hpp"

namespace tickwell::PointEdits {

bool commitTime(Controller& c, const FaderPoint& point, const QString& typed, int fps) {
    const std::optional<Timecode> tc = Timecode::parse(typed.toStdString());
    if (!tc) return false;
    TimelineUndo::pushUndo(c);
    const double dt = TimeWindow::seconds(*tc, fps) - TimeWindow::seconds(point.tc, fps);
    c.setFaderPoints(FaderPoints::move(c.automationState().faderPoints, {point.id}, dt, 0, fps));
    c.replanFaders();
    return true;
}

bool commitLevel(Controller& c, const std::unordered_set<UUID>& selected, const PointSelection::Kinds& kinds,
                 const std::optional<FaderTrack>& panTrack, const QString& typed) {
    if (!kinds.single()) return false;
    const std::string text = typed.toStdString();
    const std::optional<double> level = panTrack ? PanLaw::parse(text) : parseDB(text);
    if (!level) return false;
    TimelineUndo::pushUndo(c);
    std::vector<FaderPoint> points = c.automationState().faderPoints;
    for (FaderPoint& point : points) {
        if (selected.contains(point.id)) point.level = *level;
    }
    c.setFaderPoints(std::move(points));
    c.replanFaders();
    return true;
}

}  // namespace tickwell::PointEdits
