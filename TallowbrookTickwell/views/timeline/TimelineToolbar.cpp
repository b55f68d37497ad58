#include "views/timeline/TimelineToolbar.hpp"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <algorithm>

#include "app/controller/Controller.hpp"
#include "platform/LanguageFlag.hpp"
#include "views/common/BoxButton.hpp"
#include "views/common/ElidedLabel.hpp"
#include "views/common/Fonts.hpp"
#include "views/common/Labels.hpp"
#include "views/common/Palette.hpp"
#include "views/common/TextColor.hpp"
#include "views/faders/FaderIcon.hpp"
#include "views/timeline/FollowButton.hpp"
#include "views/timeline/InputWavePanel.hpp"
#include "views/timeline/LaneLayout.hpp"
#include "views/timeline/PointInspector.hpp"
#include "views/timeline/Popover.hpp"
#include "views/timeline/TimeWindow.hpp"
#include "views/timeline/TimelineSettings.hpp"
#include "views/timeline/TimelineUndo.hpp"
#include "views/timeline/TimelineViewState.hpp"
#include "views/timeline/ToolbarStatus.hpp"
#include "views/timeline/ToolbarToggle.hpp"

namespace tickwell {

namespace {

QString text(const char* english, const char* estonian) {
    return localized(QString::fromUtf8(english), QString::fromUtf8(estonian));
}

constexpr double zoomOutFactor = 1.5;
constexpr double zoomInFactor = 2.0 / 3.0;
constexpr int inputPopoverWidth = 360;
constexpr int inputPopoverPadding = 14;

QLabel* recorderLabel() {
    QLabel* label = Labels::make(Fonts::text(12, QFont::Medium));
    return label;
}

// The interfaces the input panel offers: every input device but the built-in test signal.
std::vector<AudioDeviceInfo> inputInterfaces(const Controller& c) {
    std::vector<AudioDeviceInfo> devices = c.inputState().devices;
    std::erase_if(devices, [](const AudioDeviceInfo& d) { return d.uid == AudioDeviceInfo::testSignalUID; });
    return devices;
}

}  // namespace

TimelineToolbar::TimelineToolbar(Controller& controller, TimelineViewState& state, Hooks hooks, QWidget* parent)
    : QWidget(parent),
      c_(controller),
      state_(state),
      hooks_(std::move(hooks)),
      draw_(new ToolbarToggle(ToolbarToggle::Mark::pencil, text("Draw", "Joonista"), Palette::amber, [this] { toggleDrawTool(); }, this)),
      area_(new ToolbarToggle(ToolbarToggle::Mark::areaSquare, text("Automation area", "Automaatika ala"), Palette::text,
                              [this] { toggleAreaTool(); }, this)),
      addFader_(new BoxButton(text("Add fader", "Lisa fader"), [this] { openAddFader(); }, this)),
      audioFile_(new BoxButton(text("Audio file…", "Helifail…"), [this] { addAudioFiles(); }, this)),
      undo_(new BoxButton(text("Undo", "Võta tagasi"), [this] {
          TimelineUndo::undo(c_, state_);
          edited();
      }, this)),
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
      follow_(new FollowButton([this] {
          state_.follow = !state_.follow;
          edited();
      }, this)),
      import_(new ElidedLabel(this)),
      cancel_(new BoxButton(text("Cancel", "Katkesta"), [this] { c_.cancelAudioImports(); }, this)),
      inputRec_(recorderLabel()),
      levelRec_(recorderLabel()),
      inspector_(new PointInspector(controller, this)),
      delete_(new BoxButton(text("Delete", "Kustuta"), [this] {
          TimelineUndo::deleteSelectedPoints(c_, state_);
          edited();
      }, this)),
      hint_(new ElidedLabel(this)) {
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
        TimelineSettings settings(c_.viewSettings());
        if (on == settings.showShape()) return;
        settings.setShowShape(on);
        edited();
    });
    follow_->setToolTip(text("Follow the play position (F): the view moves along with the time code.",
                             "Järgi mängukohta (F): vaade liigub timecode'iga kaasa."));

    import_->setFont(Fonts::text(12));
    import_->setColor(Palette::amber);
    import_->installEventFilter(this);
    delete_->setToolTip(text("Delete the selected points", "Kustuta valitud punktid"));
    hint_->setFont(Fonts::text(12));
    hint_->setColor(Palette::dim);
    hint_->setElideMode(Qt::ElideRight);

    tools_ = {draw_, area_, addFader_, audioFile_, undo_, divider_, showAll_, zoomOut_, zoomIn_,
              shapeRec_, waveRec_, gear_, shapeBox_, follow_};
    status_ = {import_, cancel_, inputRec_, levelRec_, inspector_, delete_, hint_};
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    connect(&c_, &Controller::changed, this, [this](Controller::Groups groups) {
        using G = Controller::Group;
        if (groups.testAnyFlags(G::levels | G::timeline | G::automation)) refresh();
        if (groups.testFlag(G::input) && inputPopover_) {
            if (auto* panel = inputPopover_->findChild<InputWavePanel*>()) panel->setDevices(inputInterfaces(c_));
        }
    });
    refresh();
}

int TimelineToolbar::timelineFps() const {
    return TimeWindow::fps(c_.liveClock().snapshot().rate, c_.automationState().faderSetup);
}

void TimelineToolbar::edited() {
    if (hooks_.stateEdited) hooks_.stateEdited();
    refresh();
}

void TimelineToolbar::refresh() {
    const LevelsState& levels = c_.levelsState();
    draw_->setOn(state_.drawMode);
    area_->setOn(state_.freeMode);
    undo_->setEnabled(!c_.timelineState().timelineUndo.empty());
    shapeRec_->setOn(levels.levelRecording);
    waveRec_->setOn(levels.inputRecording);
    const bool showShape = TimelineSettings(c_.viewSettings()).showShape();
    if (shapeBox_->isChecked() != showShape) {
        const QSignalBlocker quiet(shapeBox_);
        shapeBox_->setChecked(showShape);
    }
    follow_->setFollowing(state_.follow);
    refreshStatus();
}

void TimelineToolbar::refreshStatus() {
    const LevelsState& levels = c_.levelsState();
    const std::optional<ToolbarStatus::Import> import = ToolbarStatus::import(c_.audioImportStatus(), levels);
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
    const bool selected = !state_.selectedDots.empty();
    inspector_->setVisible(selected);
    delete_->setVisible(selected);
    hint_->setVisible(!selected);
    if (selected) inspector_->setSelection(state_.selectedDots, timelineFps());
    hint_->setText(ToolbarStatus::hint(state_.freeMode, state_.drawMode));
    arrange();
}

void TimelineToolbar::toggleDrawTool() {
    state_.drawMode = !state_.drawMode;
    state_.selectedDots.clear();
    edited();
}

void TimelineToolbar::toggleAreaTool() {
    state_.freeMode = !state_.freeMode;
    edited();
}

void TimelineToolbar::openAddFader() {
    state_.addOpen = true;
    if (addPopover_ || !hooks_.addFaderList) return;
    QWidget* list = hooks_.addFaderList([this](const FaderTrack& track) {
        if (hooks_.addLane) hooks_.addLane(track);
        if (addPopover_) addPopover_->close();
        state_.drawMode = true;
        edited();
    });
    addPopover_ = openPopover(*addFader_, list, 1);
    connect(addPopover_, &QObject::destroyed, this, [this] { state_.addOpen = false; });
}

void TimelineToolbar::addAudioFiles() {
    const int fps = timelineFps();
    const double playhead = TimeWindow::engineSeconds(c_.liveClock().snapshot(), fps).value_or(state_.viewStart);
    c_.setAudioSummary(std::nullopt);
    std::vector<FaderTrack> rows;
    for (const FaderTrack& lane : LaneLayout::lanes(c_.automationState())) {
        if (state_.selectedLanes.contains(lane)) rows.push_back(lane);
    }
    c_.addAudioFiles(rows, state_.editCursor, playhead);
}

void TimelineToolbar::showAll() {
    state_.follow = false;
    TimeWindow::fitToContent(state_, c_.automationState().faderPoints, c_.levelsState().levelTakes, timelineFps());
    TimeWindow::clampView(state_);
    edited();
}

void TimelineToolbar::zoom(double factor) {
    const std::optional<double> engine = TimeWindow::engineSeconds(c_.liveClock().snapshot(), timelineFps());
    TimeWindow::zoom(state_, factor, TimeWindow::zoomAnchor(state_, engine));
    TimeWindow::clampView(state_);
    edited();
}

void TimelineToolbar::toggleShapeRecording() { c_.setLevelRecording(!c_.levelsState().levelRecording); }

void TimelineToolbar::toggleWaveformRecording() {
    if (c_.levelsState().inputDeviceUID.empty()) {
        openInputSettings();
        return;
    }
    c_.setInputRecording(!c_.levelsState().inputRecording);
}

void TimelineToolbar::openInputSettings() {
    state_.inputSettingsOpen = true;
    if (inputPopover_) return;
    auto* panel = new InputWavePanel(c_, inputInterfaces(c_), [this] { TimelineUndo::pushUndo(c_); });
    panel->setFixedWidth(inputPopoverWidth - 2 * inputPopoverPadding);
    inputPopover_ = openPopover(*gear_, panel, inputPopoverPadding);
    connect(panel, &InputWavePanel::finished, inputPopover_, &QWidget::close);
    connect(inputPopover_, &QObject::destroyed, this, [this] { state_.inputSettingsOpen = false; });
}

bool TimelineToolbar::event(QEvent* event) {
    // An item that changed its size (a tool turning semibold, the inspector's fields) asks here.
    if (event->type() == QEvent::LayoutRequest) arrange();
    return QWidget::event(event);
}

bool TimelineToolbar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == import_ && event->type() == QEvent::MouseButtonRelease && !cancel_->isVisible()) {
        c_.setAudioSummary(std::nullopt);
        c_.setAudioNotice(std::nullopt);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

std::vector<QWidget*> TimelineToolbar::shown(const std::vector<QWidget*>& items) const {
    std::vector<QWidget*> visible;
    std::copy_if(items.begin(), items.end(), std::back_inserter(visible), [](QWidget* w) { return !w->isHidden(); });
    return visible;
}

int TimelineToolbar::idealWidth(const QWidget* item) const {
    return item == hint_ ? hintWidth : item->sizeHint().width();
}

int TimelineToolbar::rowWidth(const std::vector<QWidget*>& items) const {
    int width = 0;
    for (const QWidget* item : items) width += idealWidth(item);
    return width + spacing * std::max<int>(0, static_cast<int>(items.size()) - 1);
}

int TimelineToolbar::oneRowWidth() const {
    // The tools, the flexible gap of at least 8 points with the spacing on either side of it, and
    // the status group with the hint at its ideal width.
    return 2 * horizontalPadding + rowWidth(shown(tools_)) + 3 * spacing + rowWidth(shown(status_));
}

QSize TimelineToolbar::sizeHint() const { return {oneRowWidth(), height()}; }

QSize TimelineToolbar::minimumSizeHint() const { return {0, height()}; }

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
    // Places `items` from `x` on a row `h` high at `y`, each at its ideal width; the shrinking
    // labels give way (the hint down to its smallest width) when the row is short of room.
    const auto place = [this](const std::vector<QWidget*>& items, int x, int y, int h, int room) {
        int overflow = std::max(0, rowWidth(items) - room);
        for (QWidget* item : items) {
            int w = idealWidth(item);
            if (item == hint_ || item == import_) {
                const int smallest = item == hint_ ? hintMinimum : 0;
                const int give = std::min(overflow, std::max(0, w - smallest));
                w -= give;
                overflow -= give;
            }
            const int itemHeight = std::min(h, item->sizeHint().height());
            item->setGeometry(x, y + (h - itemHeight) / 2, w, itemHeight);
            x += w + spacing;
        }
    };
    const int room = width() - 2 * horizontalPadding;
    const int toolsHeight = rowHeight(tools);
    if (!twoRows_) {
        const int h = std::max(toolsHeight, rowHeight(status));
        place(tools, horizontalPadding, verticalPadding, h, room);
        place(status, width() - horizontalPadding - rowWidth(status), verticalPadding, h, rowWidth(status));
        setFixedHeight(h + 2 * verticalPadding);
        return;
    }
    const int statusHeight = rowHeight(status);
    place(tools, horizontalPadding, verticalPadding, toolsHeight, room);
    place(status, horizontalPadding, verticalPadding + toolsHeight + rowSpacing, statusHeight, room);
    setFixedHeight(toolsHeight + rowSpacing + statusHeight + 2 * verticalPadding);
}

}  // namespace tickwell
