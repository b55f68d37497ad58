/*
 * Builds the timeline's header from two columns whose rows must line up: the names cells on the
 * left, and the scene row, markers place and ruler on the right. The buttons act on the model and
 * do not change their own look. The model's change signals lead to refresh(), which reads the R
 * and W states, the names width and the height tip back from the model. The cells are built once
 * in the constructor, and refresh() needs them all to exist.
 */
#include "views/timeline/TimelineHeader.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "views/common/Fonts.hpp"
#include "views/common/Labels.hpp"
#include "views/common/Palette.hpp"
#include "views/timeline/FilledCell.hpp"
#include "views/timeline/LaneLayout.hpp"
#include "views/timeline/SceneRowStrip.hpp"
#include "views/timeline/TimelineButton.hpp"
#include "views/timeline/TimelineModel.hpp"
#include "views/timeline/TimelineRuler.hpp"
#include "views/timeline/TimelineSymbols.hpp"
#include "views/timeline/TimelineTexts.hpp"
#include "views/timeline/WidthHandle.hpp"

namespace tickwell {

using Change = TimelineViewModel::Change;

namespace {

QHBoxLayout* row(QWidget* owner, int spacing, QMargins margins) {
    auto* layout = new QHBoxLayout(owner);
    layout->setContentsMargins(margins);
    layout->setSpacing(spacing);
    return layout;
}

}  // namespace

TimelineHeader::TimelineHeader(TimelineModel& model, QWidget* parent)
    : QWidget(parent),
      model_(model),
      timeColumn_(new QWidget),
      markersPlace_(new FilledCell(timelineLight, true, true)),
      scrollBarRoom_(new FilledCell(timelineDark, false, false)),
      sceneRow_(new SceneRowStrip(model)),
      ruler_(new TimelineRuler(model)) {
    setFixedHeight(fixedHeight);
    // Creates the height control and the add, height, R and W buttons as well as the cells, so it
    // must run before refresh() uses them.
    names_ = namesCells();
    auto* layout = row(this, 0, {});
    layout->addWidget(names_);
    auto* divider = new FilledCell(Palette::line, false, false);
    divider->setFixedWidth(1);
    layout->addWidget(divider);
    auto* column = new QVBoxLayout(timeColumn_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(sceneRow_);
    // The same 26 points as the markers cell in the names column, so that the two halves of the
    // row line up.
    markersPlace_->setFixedHeight(26);
    markersPlace_->setToolTip(TimelineTexts::markersLaneHelp());
    auto* markers = new QVBoxLayout(markersPlace_);
    // One point above and below leaves 24 of the 26 points for whatever is put into this place.
    markers->setContentsMargins(0, 1, 0, 1);
    markers->setSpacing(0);
    column->addWidget(markersPlace_);
    column->addWidget(ruler_);
    // The only part that stretches: it takes what the fixed parts leave. In a header 1000 wide
    // with names of 200 and scroll bar room of 12, it gets 1000 - 200 - 1 - 12 = 787.
    layout->addWidget(timeColumn_, 1);
    scrollBarRoom_->setFixedWidth(0);
    layout->addWidget(scrollBarRoom_);
    // The handle is in no layout, so refresh() and resizeEvent() have to place it themselves.
    handle_ = new WidthHandle(model_, this);

    connect(&model_, &TimelineViewModel::changed, this, [this](TimelineViewModel::Changes what) {
        // The selection matters here only for the height control's tip, which differs when lanes
        // are selected.
        if (what.testAnyFlags(Change::lanes | Change::selection)) refresh();
    });
    connect(&model_, &TimelineModel::showChanged, this, [this](StateGroups groups) {
        if (groups.testFlag(StateGroup::automation)) refresh();
    });
    // Comes last, as it uses the names column, the handle and the buttons made above, and gives
    // them their first values.
    refresh();
}

QWidget* TimelineHeader::namesCells() {
    auto* cells = new QWidget;
    auto* column = new QVBoxLayout(cells);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* scenes = new FilledCell(timelineMid, false, false);
    // The heights of the three cells, 17 + 26 + 28, add up to fixedHeight, 71. Changing one means
    // changing the total and the matching row over the lanes.
    scenes->setFixedHeight(17);
    QLabel* scenesText = Labels::make(Fonts::text(11), Palette::dim);
    scenesText->setText(TimelineTexts::scenes());
    row(scenes, 0, {10, 0, 10, 0})->addWidget(scenesText);
    column->addWidget(scenes);
    column->addWidget(markersCell());
    column->addWidget(rowsCell());
    return cells;
}

QWidget* TimelineHeader::markersCell() {
    auto* cell = new FilledCell(timelineLight, true, true);
    cell->setFixedHeight(26);
    QHBoxLayout* layout = row(cell, 4, {10, 0, 10, 0});
    layout->addWidget(new SymbolView(12, [](QPainter& painter, const QRectF& box) {
        TimelineSymbols::flag(painter, box, 10, markerPalette[0]);
    }));
    QLabel* title = Labels::make(Fonts::text(12, QFont::Medium), Palette::text);
    title->setText(TimelineTexts::markers());
    layout->addWidget(title);
    layout->addStretch(1);
    layout->addSpacing(2);
    // The model chooses the marker's time and starts the renaming, so the button passes nothing.
    addMarker_ = new TimelineButton(QStringLiteral("+"), {QSize(22, 18), Fonts::text(13, QFont::Medium), 4, Palette::control, Palette::text},
                                    [this] { model_.addMarkerAndRename(); });
    addMarker_->setToolTip(TimelineTexts::addMarkerHelp());
    layout->addWidget(addMarker_);
    return cell;
}

QWidget* TimelineHeader::rowsCell() {
    auto* cell = new FilledCell(timelineDark, false, false);
    cell->setFixedHeight(28);
    QHBoxLayout* layout = row(cell, 0, {});

    heightControl_ = new QWidget;
    QHBoxLayout* height = row(heightControl_, 5, {10, 0, 0, 0});
    height->addWidget(new SymbolView(12, [](QPainter& painter, const QRectF& box) {
        TimelineSymbols::upDownArrow(painter, box, 10, Palette::dim);
    }));
    QLabel* title = Labels::make(Fonts::text(11), Palette::dim);
    title->setText(TimelineTexts::height());
    height->addWidget(title);
    height->addStretch(1);
    height->addSpacing(2);
    const TimelineButton::Look step{QSize(26, 13), Fonts::text(11, QFont::Bold), 3, Palette::control, Palette::text};
    // The selection is read at the click, not when the button is made. changeHeights works on the
    // settings alone, so touched() must follow to tell the views that the lanes changed.
    taller_ = new TimelineButton(QStringLiteral("+"), step, [this] {
        LaneLayout::changeHeights(true, model_.state().selection.selectedLanes, model_.settings());
        model_.touched(Change::lanes);
    });
    lower_ = new TimelineButton(QStringLiteral("\u2212"), step, [this] {
        LaneLayout::changeHeights(false, model_.state().selection.selectedLanes, model_.settings());
        model_.touched(Change::lanes);
    });
    auto* steps = new QVBoxLayout;
    // Two buttons of 13 points with 1 between them take 27 of the cell's 28 points.
    steps->setSpacing(1);
    steps->setContentsMargins(0, 0, 0, 0);
    steps->addWidget(taller_, 0, Qt::AlignHCenter);
    steps->addWidget(lower_, 0, Qt::AlignHCenter);
    height->addLayout(steps);
    auto* separated = new QWidget;
    auto* separator = new FilledCell(Palette::line, false, false);
    separator->setFixedSize(1, 18);
    row(separated, 0, {3, 0, 3, 0})->addWidget(separator);
    height->addWidget(separated);
    // The height control takes the spare width, which keeps R and W at the right end of the cell.
    layout->addWidget(heightControl_, 1);

    auto* rw = new QWidget;
    QHBoxLayout* buttons = row(rw, 4, {0, 0, 10, 0});
    // Turns reading off only when all the rows read, else on for all of them: with two of three
    // rows reading, the first click makes it three and the next one none. The tracks are collected
    // at each click, as rows may have come or gone.
    readAll_ = new RWButton(QStringLiteral("R"), Palette::green, [this] {
        const AutomationState& automation = model_.automation();
        const std::vector<FaderTrack> tracks = LaneLayout::rowsCellTracks(automation);
        model_.setRead(tracks, !LaneLayout::allRead(tracks, automation.faderSetup));
    });
    readAll_->setToolTip(TimelineTexts::readAllHelp());
    // Flips writeNew, the same flag that refresh() shows on the button, and hands over the present
    // rows with it.
    writeAll_ = new RWButton(QStringLiteral("W"), Palette::red, [this] {
        const AutomationState& automation = model_.automation();
        model_.setWriteAll(!automation.faderSetup.writeNew, LaneLayout::rowsCellTracks(automation));
    });
    writeAll_->setToolTip(TimelineTexts::writeAllHelp());
    buttons->addWidget(readAll_);
    buttons->addWidget(writeAll_);
    layout->addWidget(rw);
    return cell;
}

void TimelineHeader::refresh() {
    names_->setFixedWidth(static_cast<int>(model_.namesWidth()));
    // Uses the names width set just above, so the order of these two lines matters.
    handle_->place(names_->width(), fixedHeight);
    const AutomationState& automation = model_.automation();
    readAll_->setOn(LaneLayout::allRead(LaneLayout::rowsCellTracks(automation), automation.faderSetup));
    writeAll_->setOn(automation.faderSetup.writeNew);
    const QString help = TimelineTexts::heightHelp(!model_.state().selection.selectedLanes.empty());
    // Written only when the text differs, since refresh() runs at every selection or automation
    // change.
    if (heightControl_->toolTip() != help) heightControl_->setToolTip(help);
}

// Widening this cell narrows the time column by the same amount, since that column is the
// stretching one.
void TimelineHeader::setScrollBarRoom(int width) { scrollBarRoom_->setFixedWidth(width); }

// The layout does not move the handle, so it is placed anew whenever the header's size changes.
void TimelineHeader::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    handle_->place(names_->width(), fixedHeight);
}

}  // namespace tickwell
