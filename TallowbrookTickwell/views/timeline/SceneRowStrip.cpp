/*
 * Paints a line and a clipped name for each mark that RulerMarks derives from the model's recall
 * times. No marks are kept between paints: the two connections only ask for a repaint, and
 * paintEvent reads the recall times, the rate and the window afresh.
 */
#include "views/timeline/SceneRowStrip.hpp"

#include <QPainter>

#include "views/common/Fonts.hpp"
#include "views/timeline/RulerMarks.hpp"
#include "views/timeline/TimelineModel.hpp"

namespace tickwell {

using Change = TimelineViewModel::Change;

SceneRowStrip::SceneRowStrip(TimelineModel& model, QWidget* parent) : QWidget(parent), model_(model) {
    setFixedHeight(fixedHeight);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(&model_, &TimelineViewModel::changed, this, [this](TimelineViewModel::Changes what) {
        // update() only queues a paint, so several changes in one turn of the event loop are
        // painted together.
        if (what.testFlag(Change::window)) update();
    });
    connect(&model_, &TimelineModel::showChanged, this, [this](StateGroups groups) {
        if (groups.testAnyFlags(StateGroup::sceneTable | StateGroup::automation)) update();
    });
}

void SceneRowStrip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), timelineMid);
    const double w = width();
    const double h = height();
    const QFont font = Fonts::text(10, QFont::Medium);
    const QFontMetricsF metrics(font);
    painter.setFont(font);
    painter.setPen(Palette::dim);
    const std::vector<RulerMarks::Scene> scenes = RulerMarks::scenes(model_.sceneRecallTimes(), model_.fps());
    for (const RulerMarks::SceneMark& mark : RulerMarks::sceneMarks(scenes, model_.state().window, w)) {
        painter.fillRect(QRectF(mark.x, 2, 1.5, h - 2), Palette::dim);
        // The clip is for this label alone; without the restore it would also cut the next mark's
        // line.
        painter.save();
        painter.setClipRect(QRectF(mark.x, 0, mark.labelWidth, h));
        // Half of ascent minus descent leads from the middle of the text down to its baseline:
        // with h = 17, ascent 10 and descent 2 it lies at 13.5.
        const double baseline = h / 2 + 1 + (metrics.ascent() - metrics.descent()) / 2;
        painter.drawText(QPointF(mark.x + 4, baseline), QString::fromStdString(mark.label));
        painter.restore();
    }
}

}  // namespace tickwell
