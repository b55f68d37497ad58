/*
 * Builds the timeline's tools and status items and lays them out by hand. Buttons call the model
 * or write its shared view state; the model's signals then lead to refresh(), which reads the
 * values back and ends in refreshStatus() and arrange(), so no widget is the source of a value.
 * arrange() keeps everything on one row while it fits, wraps it onto several when it does not, and
 * sets the toolbar's own height. The add-fader list and the input settings hang in popovers whose
 * open flags live in the view state and are cleared once the popover has gone.
 */
#include "views/timeline/TimelineToolbar.hpp"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/LanguageFlag.hpp"
#include "views/common/BoxButton.hpp"
#include "views/common/ElidedLabel.hpp"
#include "views/common/Fonts.hpp"
#include "views/common/Labels.hpp"
#include "views/common/Palette.hpp"
#include "views/common/TextColor.hpp"
#include "views/faders/FaderIcon.hpp"
#include "views/faders/FaderChoiceList.hpp"
#include "views/timeline/AddFaderButton.hpp"
#include "views/timeline/TimelineModel.hpp"
#include "views/timeline/FollowButton.hpp"
#include "views/timeline/InputWavePanel.hpp"
#include "views/timeline/LaneLayout.hpp"
#include "views/timeline/PointInspector.hpp"
#include "views/timeline/TimelineSettings.hpp"
#include "views/timeline/TimelineViewState.hpp"
#include "views/timeline/ToolbarStatus.hpp"
#include "views/timeline/ToolbarToggle.hpp"

namespace tickwell {

namespace {

QString text(const char* english, const char* estonian) {
    return localized(QString::fromUtf8(english), QString::fromUtf8(estonian));
}

using Change = TimelineViewModel::Change;

// A factor above 1 widens the window's span. The two are inverses, 1.5 × 2/3 = 1, so a step out
// and a step in cancel out; change them together.
constexpr double zoomOutFactor = 1.5;
constexpr double zoomInFactor = 2.0 / 3.0;
constexpr int inputPopoverWidth = 360;
constexpr int inputPopoverPadding = 14;
constexpr int popoverFrame = 2;  // the popover's margin and outline on each side

QLabel* recorderLabel() {
    QLabel* label = Labels::make(Fonts::text(12, QFont::Medium));
    return label;
}

// The interfaces the input panel offers: every input device but the built-in test signal.
std::vector<AudioDeviceInfo> inputInterfaces(const TimelineModel& model) {
    std::vector<AudioDeviceInfo> devices = model.inputs().devices;
    std::erase_if(devices, [](const AudioDeviceInfo& d) { return d.uid == AudioDeviceInfo::testSignalUID; });
    return devices;
}

}  // namespace

TimelineToolbar::TimelineToolbar(TimelineModel& model, QWidget* parent)
    : QWidget(parent),
      model_(model),
      draw_(new ToolbarToggle(ToolbarToggle::Mark::pencil, text("Draw", "Joonista"), Palette::amber, [this] { toggleDrawTool(); }, this)),
      area_(new ToolbarToggle(ToolbarToggle::Mark::areaSquare, text("Automation area", "Automaatika ala"), Palette::text,
                              [this] { toggleAreaTool(); }, this)),
      addFader_(new BoxButton(text("Add fader", "Lisa fader"), [this] { openAddFader(); }, this)),
      audioFile_(new BoxButton(text("Audio file…", "Helifail…"), [this] { addAudioFiles(); }, this)),
      undo_(new BoxButton(text("Undo", "Võta tagasi"), [this] { model_.undo(); }, this)),
      divider_(new QWidget(this)),
      showAll_(new BoxButton(text("Show all", "Näita kõike"), [this] { showAll(); }, this)),
      zoomOut_(new BoxButton(QString::fromUtf8("G −"), [this] { zoom(zoomOutFactor); }, this)),
      zoomIn_(new BoxButton(QStringLiteral("H +"), [this] { zoom(zoomInFactor); }, this)),
      shapeRec_(new ToolbarToggle(ToolbarToggle::Mark::recordDot, text("Shape", "Kuju"), Palette::red,
                                  [this] { toggleShapeRecording(); }, this)),
      waveRec_(new ToolbarToggle(ToolbarToggle::Mark::recordDot, QStringLiteral("Waveform"), Palette::red,
                                 [this] { toggleWaveformRecording(); }, this)),
      gear_(new SymbolButton(FaderSymbol::gear, 12, Palette::dim, {22, 24}, [this] { openInputSettings(); }, this)),
      shapeBox_(new QCheckBox(text("Shape", "Kuju"), this)),
      follow_(new FollowButton([this] { model_.setFollow(!model_.state().tools.follow); }, this)),
      import_(new ElidedLabel(this)),
      cancel_(new BoxButton(text("Cancel", "Katkesta"), [this] { model_.cancelAudioImports(); }, this)),
      inputRec_(recorderLabel()),
      levelRec_(recorderLabel()),
      inspector_(new PointInspector(model_, this)),
      delete_(new BoxButton(text("Delete", "Kustuta"), [this] { model_.deleteSelectedPoints(); }, this)),
      hint_(new ElidedLabel(this)) {
    // recorderLabel() makes these without a parent. The toolbar has to adopt them before it can
    // place them with setGeometry, and with that it owns them.
    inputRec_->setParent(this);
    levelRec_->setParent(this);
    draw_->setToolTip(text("Draw a fader move with the mouse. Hold Shift for a straight line.",
                           "Joonista faderi liigutus hiirega. Shift all hoides tuleb sirge joon."));
    area_->setToolTip(text("Mark where automation plays: drag on a row. Only there Tickwell moves the fader; everywhere "
                           "else you control it by hand.",
                           "Märgi, kus automaatika mängib: lohista real. Ainult seal Tickwell liigutab faderit, mujal "
                           "juhid seda ise."));
    addFader_->setToolTip(text("Adds an empty row for a fader so you can draw on it.",
                               "Lisab faderile tühja rea, millele saab joonistada."));
    audioFile_->setToolTip(text("Audio file waveforms (only the shape is kept). One file: a row above (or the selected "
                                "row). Several: to channels by file name, then the selected rows.",
                                "Helifailide waveformid (alles jääb ainult kuju). Üks fail: rida üleval (või valitud "
                                "rida). Mitu: kanalitele failinime järgi, siis valitud ridadele."));
    divider_->setFixedSize(1, 18);
    divider_->setAutoFillBackground(true);
    QPalette line = divider_->palette();
    line.setColor(QPalette::Window, Palette::line);
    divider_->setPalette(line);
    zoomOut_->setToolTip(text("Zoom out (G)", "Vähenda (G)"));
    zoomIn_->setToolTip(text("Zoom in (H)", "Suurenda (H)"));
    shapeRec_->setToolTip(text("Records each channel's level from the LV1 meters while it is on and the time code runs. "
                               "Shown behind the rows. Records over the same time again.",
                               "Salvestab iga kanali taseme LV1 mõõdikutest, kuni nupp on sees ja timecode jookseb. "
                               "Näidatakse ridade taustal. Sama aja salvestab uuesti üle."));
    waveRec_->setToolTip(text("Draws each channel's real waveform from the audio input (e.g. SoundGrid, same as Tracks "
                              "Live) while it is on and the time code runs. Only the shape is kept.",
                              "Joonistab iga kanali päris waveformi helisisendist (nt SoundGrid, sama mis Tracks Live), "
                              "kuni nupp on sees ja timecode jookseb. Alles jääb ainult kuju."));
    gear_->setToolTip(text("Waveform input: device and first channel", "Waveformi sisend: seade ja esimene kanal"));
    shapeBox_->setFont(Fonts::text(12));
    shapeBox_->setFocusPolicy(Qt::NoFocus);
    shapeBox_->setToolTip(text("Shows the recorded level shape behind the rows.", "Näitab salvestatud taseme kuju ridade taustal."));
    connect(shapeBox_, &QCheckBox::toggled, this, [this](bool on) {
        if (on == model_.settings().showShape()) return;
        model_.settings().setShowShape(on);
        // The lanes draw the console level shapes, or stop drawing them.
        model_.touched(Change::lanes);
    });
    follow_->setToolTip(text("Follow the play position (F): the view moves along with the time code.",
                             "Järgi mängukohta (F): vaade liigub timecode'iga kaasa."));

    import_->setFont(Fonts::text(12));
    import_->setColor(Palette::amber);
    // A label has no click signal, so eventFilter() watches its mouse releases.
    import_->installEventFilter(this);
    delete_->setToolTip(text("Delete the selected points", "Kustuta valitud punktid"));
    hint_->setFont(Fonts::text(12));
    hint_->setColor(Palette::dim);
    hint_->setElideMode(Qt::ElideRight);

    // The order in these two lists is the order on screen from left to right. arrange() places
    // only what they hold, so a new child widget has to be entered in one of them.
    tools_ = {draw_, area_, addFader_, audioFile_, undo_, divider_, showAll_, zoomOut_, zoomIn_,
              shapeRec_, waveRec_, gear_, shapeBox_, follow_};
    status_ = {import_, cancel_, inputRec_, levelRec_, inspector_, delete_, hint_};
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    connect(&model_, &TimelineModel::showChanged, this, [this](StateGroups groups) {
        using G = StateGroup;
        if (groups.testAnyFlags(G::levels | G::timeline | G::automation)) refresh();
        // Interfaces can change while the input popover is open. The panel is looked up inside the
        // popover; with the popover closed there is nothing to update, as opening it builds a new
        // list.
        if (groups.testFlag(G::input) && inputPopover()) {
            if (auto* panel = inputPopover()->findChild<InputWavePanel*>()) panel->setDevices(inputInterfaces(model_));
        }
    });
    connect(&model_, &TimelineViewModel::changed, this, [this](TimelineViewModel::Changes what) {
        if (what.testAnyFlags(Change::tools | Change::selection | Change::window)) refresh();
    });
    refresh();
}

// Reads the whole state again whichever change came in, so the signal handlers need not tell which
// widget is affected. The status part comes last because it ends with the layout.
void TimelineToolbar::refresh() {
    const LevelsState& levels = model_.levels();
    const TimelineViewState& state = model_.state();
    draw_->setOn(state.tools.drawMode);
    area_->setOn(state.tools.freeMode);
    undo_->setEnabled(model_.canUndo());
    shapeRec_->setOn(levels.levelRecording);
    waveRec_->setOn(levels.inputRecording);
    const bool showShape = model_.settings().showShape();
    if (shapeBox_->isChecked() != showShape) {
        const QSignalBlocker quiet(shapeBox_);
        shapeBox_->setChecked(showShape);
    }
    follow_->setFollowing(state.tools.follow);
    refreshStatus();
}

// Decides which status items show, then lays everything out, as visibility and texts change the
// widths. The import text and the recorder notes appear when ToolbarStatus has something to say.
// Selected points show the inspector and the delete button; without any, the hint takes their
// place.
void TimelineToolbar::refreshStatus() {
    const LevelsState& levels = model_.levels();
    const std::optional<ToolbarStatus::Import> import = ToolbarStatus::import(model_.audioImportStatus(), levels);
    import_->setVisible(import.has_value());
    cancel_->setVisible(import && import->reading);
    if (import) {
        import_->setText(import->text);
        import_->setElideMode(import->reading ? Qt::ElideMiddle : Qt::ElideRight);
        import_->setCursor(import->reading ? Qt::ArrowCursor : Qt::PointingHandCursor);
    }
    const auto recorder = [](QLabel& label, const std::optional<ToolbarStatus::Recorder>& item) {
        label.setVisible(item.has_value());
        if (!item) return;
        Labels::setText(label, item->text);
        setTextColor(label, item->color);
    };
    recorder(*inputRec_, ToolbarStatus::inputRecorder(levels));
    recorder(*levelRec_, ToolbarStatus::levelRecorder(levels));
    const TimelineViewState& state = model_.state();
    const bool selected = !state.selection.selectedDots.empty();
    inspector_->setVisible(selected);
    delete_->setVisible(selected);
    hint_->setVisible(!selected);
    if (selected) inspector_->setSelection(state.selection.selectedDots, model_.fps());
    hint_->setText(ToolbarStatus::hint(state.tools.freeMode, state.tools.drawMode));
    arrange();
}

// Clears the selected points both when drawing starts and when it ends, which lets the hint
// replace the inspector. The set is changed directly in the view state, so touched() has to
// announce it.
void TimelineToolbar::toggleDrawTool() {
    model_.state().selection.selectedDots.clear();
    model_.setDrawMode(!model_.state().tools.drawMode);
    model_.touched(Change::selection);
}

void TimelineToolbar::toggleAreaTool() { model_.setFreeMode(!model_.state().tools.freeMode); }

// The open flag is set here and cleared by the popover's closing callback, where a click outside
// and a choice from the list both end; touched() tells the listeners each time.
void TimelineToolbar::openAddFader() {
    model_.state().popovers.addOpen = true;
    FaderChoiceList* list = AddFaderButton::makePicker(model_, [this](const FaderTrack& track) {
        model_.addLane(track);
        // close() has the frame deleted only later, from the event loop, so the list is still
        // there when this callback returns to it.
        addPopover_.close();
        // The new lane can be drawn on at once.
        model_.setDrawMode(true);
    });
    addPopover_.open(addFader_, list, TimelinePopover::Edge::bottom, [this] {
        model_.state().popovers.addOpen = false;
        model_.touched(Change::popovers);
    });
    model_.touched(Change::popovers);
}

void TimelineToolbar::addAudioFiles() {
    const TimelineViewState& state = model_.state();
    // Without an engine time the left edge of the window stands in for the play position.
    const double playhead = model_.engineSeconds().value_or(state.window.viewStart);
    model_.setAudioSummary(std::nullopt);
    std::vector<FaderTrack> rows;
    // Walking the lanes, not the selection, gives the rows in lane order and leaves out selected
    // lanes that are no longer among them.
    for (const FaderTrack& lane : model_.lanes()) {
        if (state.selection.selectedLanes.contains(lane)) rows.push_back(lane);
    }
    model_.addAudioFiles(rows, state.cursor.editCursor, playhead);
}

void TimelineToolbar::showAll() {
    // Following would move the window away from the fitted content again.
    model_.state().tools.follow = false;
    model_.fitToContent();
    model_.touched(Change::tools | Change::window);
}

void TimelineToolbar::zoom(double factor) { model_.zoom(factor, model_.zoomAnchor()); }

void TimelineToolbar::toggleShapeRecording() { model_.setLevelRecording(!model_.levels().levelRecording); }

void TimelineToolbar::toggleWaveformRecording() {
    // With no input device chosen there is nothing to record from: the press opens the settings
    // instead, and recording starts only with another press.
    if (model_.levels().inputDeviceUID.empty()) {
        openInputSettings();
        return;
    }
    model_.setInputRecording(!model_.levels().inputRecording);
}

void TimelineToolbar::openInputSettings() {
    model_.state().popovers.inputSettingsOpen = true;
    // A second press leaves an open popover as it is; TimelinePopover::open() would close it and
    // put a new one in its place.
    if (inputPopover_.isOpen()) return;
    auto* panel = new InputWavePanel(model_, inputInterfaces(model_));
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(inputPopoverPadding, inputPopoverPadding, inputPopoverPadding, inputPopoverPadding);
    column->addWidget(panel);
    // The frame's margin and outline take 2 on each side, so the content gets 360 − 4 = 356 and
    // the panel inside the padding 356 − 28 = 328.
    content->setFixedWidth(inputPopoverWidth - 2 * popoverFrame);
    connect(panel, &InputWavePanel::finished, this, [this] { inputPopover_.close(); });
    // It asks before deleting every waveform.
    inputPopover_.open(
        gear_, content, TimelinePopover::Edge::bottom,
        [this] {
            model_.state().popovers.inputSettingsOpen = false;
            model_.touched(Change::popovers);
        },
        TimelinePopover::Kind::asking);
    model_.touched(Change::popovers);
}

bool TimelineToolbar::event(QEvent* event) {
    // An item that changed its size (a tool turning semibold, the inspector's fields) asks here.
    if (event->type() == QEvent::LayoutRequest) arrange();
    return QWidget::event(event);
}

// A click on the import text clears both the summary and the notice. The cancel button's
// visibility tells that files are still being read, and then the click is left alone.
bool TimelineToolbar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == import_ && event->type() == QEvent::MouseButtonRelease && !cancel_->isVisible()) {
        model_.setAudioSummary(std::nullopt);
        model_.setAudioNotice(std::nullopt);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

std::vector<QWidget*> TimelineToolbar::shown(const std::vector<QWidget*>& items) const {
    std::vector<QWidget*> visible;
    // isHidden() asks about the item itself. isVisible() would be false for all of them while the
    // toolbar or its window is not shown yet, and a layout made then would come out empty.
    std::copy_if(items.begin(), items.end(), std::back_inserter(visible), [](QWidget* w) { return !w->isHidden(); });
    return visible;
}

// The hint counts with a fixed width, not with its text, so that a longer hint does not by itself
// push the toolbar onto more rows.
int TimelineToolbar::idealWidth(const QWidget* item) const {
    return item == hint_ ? hintWidth : item->sizeHint().width();
}

// The width the hint may take beyond hintWidth: what its text lacks, but no more than the row has
// spare. If the text lacks 60 and 40 are spare, it gets 40; a row already too full gives 0.
int TimelineToolbar::hintGrowth(const std::vector<QWidget*>& items, int room) const {
    if (std::find(items.begin(), items.end(), hint_) == items.end()) return 0;
    return std::clamp(hint_->sizeHint().width() - hintWidth, 0, std::max(0, room - rowWidth(items)));
}

// Spacing lies between items only: three items have two gaps, one has none, and an empty list has
// width 0 and not a negative one.
int TimelineToolbar::rowWidth(const std::vector<QWidget*>& items) const {
    int width = 0;
    for (const QWidget* item : items) width += idealWidth(item);
    return width + spacing * std::max<int>(0, static_cast<int>(items.size()) - 1);
}

int TimelineToolbar::oneRowWidth() const {
    // The tools, the flexible gap of at least 8 points with the spacing on either side of it, and
    // the status group with the hint at its ideal width.
    return rowWidth(shown(tools_)) + 3 * spacing + rowWidth(shown(status_));
}

QSize TimelineToolbar::sizeHint() const { return {oneRowWidth(), height()}; }

// A minimum width of 0 lets the window become narrower than one row, which is when the tools wrap.
QSize TimelineToolbar::minimumSizeHint() const { return {0, height()}; }

// Only the width matters to arrange(). The height it sets can bring another resize, which with the
// same width gives the same height and ends there.
void TimelineToolbar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    arrange();
}

void TimelineToolbar::arrange() {
    const std::vector<QWidget*> tools = shown(tools_);
    const std::vector<QWidget*> status = shown(status_);
    twoRows_ = oneRowWidth() > width();
    const auto rowHeight = [](const std::vector<QWidget*>& items) {
        int h = 0;
        for (QWidget* item : items) h = std::max(h, item->sizeHint().height());
        return h;
    };
    // Places `items` from `x` on a row `h` high at `y`, each at its ideal width; the hint takes
    // the row's spare room up to its whole text, and the shrinking labels give way (the hint down
    // to its smallest width) when the row is short of room.
    const auto place = [this](const std::vector<QWidget*>& items, int x, int y, int h, int room) {
        int overflow = std::max(0, rowWidth(items) - room);
        const int growth = hintGrowth(items, room);
        for (QWidget* item : items) {
            int w = idealWidth(item);
            if (item == hint_) w += growth;
            if (item == hint_ || item == import_) {
                const int smallest = item == hint_ ? hintMinimum : 0;
                // The shortage is taken in list order, so the import text gives way first, down to
                // nothing, then the hint. With 50 too much and an import text 30 wide, the text
                // shrinks to 0 and the hint gives up to 20.
                const int give = std::min(overflow, std::max(0, w - smallest));
                w -= give;
                overflow -= give;
            }
            const int itemHeight = std::min(h, item->sizeHint().height());
            item->setGeometry(x, y + (h - itemHeight) / 2, w, itemHeight);
            x += w + spacing;
        }
    };
    const int room = width();
    const int toolsHeight = rowHeight(tools);
    if (!twoRows_) {
        const int h = std::max(toolsHeight, rowHeight(status));
        place(tools, 0, 0, h, room);
        // Right-aligned after the flexible gap, which gives up room to the hint first.
        const int statusWidth = rowWidth(status) + hintGrowth(status, room - rowWidth(tools) - 3 * spacing);
        // The room passed is exactly the group's width with the hint's growth, so place() arrives
        // at the same growth and finds no overflow.
        place(status, width() - statusWidth, 0, h, statusWidth);
        setFixedHeight(h);
        return;
    }
    // The tools fill rows from the left, a tool that would not fit whole beginning the next row.
    // The status group ends the last of several rows when it fits there after the gap, else it
    // forms a row of its own.
    const auto slice = [&tools](std::size_t from, std::size_t to) {
        return std::vector<QWidget*>(tools.begin() + static_cast<std::ptrdiff_t>(from),
                                     tools.begin() + static_cast<std::ptrdiff_t>(to));
    };
    std::vector<std::vector<QWidget*>> rows;
    for (std::size_t first = 0; first < tools.size();) {
        // Each row takes its first tool untested, so a tool wider than the toolbar still gets a
        // row and the loop moves on. With tools of 100, 80 and 60, a spacing of 8 and a room of
        // 200, the first two make a row (188) and the third begins the next, as 256 would not fit.
        std::size_t end = first + 1;
        while (end < tools.size() && rowWidth(slice(first, end + 1)) <= room) ++end;
        rows.push_back(slice(first, end));
        first = end;
    }
    // rows.back() needs at least one shown tool; this class hides none of them.
    const int statusRoom = room - rowWidth(rows.back()) - 3 * spacing;
    // A single row of tools cannot share: tools and status together being too wide is what led
    // here.
    const bool shared = rows.size() > 1 && rowWidth(status) <= statusRoom;
    int y = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const bool withStatus = shared && i + 1 == rows.size();
        const int h = withStatus ? std::max(toolsHeight, rowHeight(status)) : toolsHeight;
        place(rows[i], 0, y, h, room);
        if (withStatus) {
            const int statusWidth = rowWidth(status) + hintGrowth(status, statusRoom);
            place(status, width() - statusWidth, y, h, statusWidth);
        }
        y += h + rowSpacing;
    }
    if (shared) {
        // y already includes the spacing below the last row, which is taken off again.
        setFixedHeight(y - rowSpacing);
        return;
    }
    const int statusHeight = rowHeight(status);
    // Alone on its row the status group starts at the left and has the whole width; if even that
    // is short, place() shrinks the import text and the hint.
    place(status, 0, y, statusHeight, room);
    setFixedHeight(y + statusHeight);
}

}  // namespace tickwell
