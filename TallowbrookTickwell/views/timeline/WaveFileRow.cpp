/*
 * Builds one waveform row and turns its gestures into model edits. The row keeps only the wave's
 * id and looks the wave up in the model's list when it needs it, so a replaced list leaves no
 * stale pointer. `setView` brings the window, frame rate, cursor and height, while `refresh`
 * rereads the wave itself. Mouse handling for the block and the height handle runs through one
 * event filter, with the press state kept in optionals that are empty when no gesture is under
 * way. Edits made here push an undo step before they touch the model.
 */
#include "views/timeline/WaveFileRow.hpp"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QHBoxLayout>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/LanguageFlag.hpp"
#include "views/common/CommitField.hpp"
#include "views/common/ElidedLabel.hpp"
#include "views/common/Fonts.hpp"
#include "views/common/Palette.hpp"
#include "views/faders/FaderIcon.hpp"
#include "views/timeline/FaderPlayhead.hpp"
#include "views/timeline/TimelineModel.hpp"
#include "views/timeline/WaveFileRows.hpp"
#include "views/timeline/WaveRowEdits.hpp"
#include "views/timeline/WaveformCanvas.hpp"

namespace tickwell {

namespace {

QString text(const char* english, const char* estonian) {
    return localized(QString::fromUtf8(english), QString::fromUtf8(estonian));
}

constexpr int handleHeight = 6;
constexpr int startFieldWidth = 120;

}  // namespace

// The widgets made without a parent get one when the layouts take them in. The handle is a direct
// child outside every layout, so `resizeEvent` has to place it. Initialisation follows the
// declaration order in the class: `canvas_` must stay declared before `playhead_`, which receives
// it.
WaveFileRow::WaveFileRow(TimelineModel& model, UUID wave, QWidget* parent)
    : QWidget(parent),
      model_(model),
      wave_(wave),
      block_(new QWidget),
      name_(new ElidedLabel),
      remove_(new SymbolButton(FaderSymbol::xmark, 10, Palette::dim, {18, 18}, [this] { remove(); })),
      start_(model.commitField(
          "wave-" + wave.text(),
          [this] {
              // The field asks for its text whenever it refreshes, so a wave that has left the
              // list gives an empty text rather than a dangling read.
              const AudioWave* w = WaveRowEdits::find(model_.levels().audioWaves, wave_);
              return w ? WaveRowEdits::startText(w->take.start, view_.fps) : QString();
          },
          [this](const QString& typed) { return commitStart(typed); },
          {.placeholder = {}, .align = Qt::AlignLeft, .mono = true, .focusOnAppear = false, .timecode = true})),
      canvas_(new WaveformCanvas(model, wave)),
      playhead_(new FaderPlayhead(model, false, canvas_)),
      handle_(new QWidget(this)) {
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Palette::panel);
    setPalette(palette);

    name_->setFont(Fonts::text(12, QFont::Medium));
    remove_->setToolTip(text("Remove this waveform", "Eemalda see waveform"));
    start_->setFixedWidth(startFieldWidth);
    start_->setToolTip(text("Start time of the file", "Faili algusaeg"));

    auto* nameLine = new QHBoxLayout;
    nameLine->setSpacing(4);
    nameLine->addWidget(new FaderIcon(FaderSymbol::waveform, 11, Palette::dim));
    nameLine->addWidget(name_, 1);
    nameLine->addSpacing(2);
    nameLine->addWidget(remove_);
    auto* blockColumn = new QVBoxLayout(block_);
    blockColumn->setContentsMargins(8, 0, 8, 0);
    blockColumn->setSpacing(4);
    blockColumn->addStretch(1);
    blockColumn->addLayout(nameLine);
    blockColumn->addWidget(start_, 0, Qt::AlignLeft);
    blockColumn->addStretch(1);
    block_->installEventFilter(this);

    auto* divider = new QWidget;
    divider->setFixedWidth(1);
    divider->setAutoFillBackground(true);
    QPalette line = divider->palette();
    line.setColor(QPalette::Window, Palette::line);
    divider->setPalette(line);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(block_);
    row->addWidget(divider);
    row->addWidget(canvas_, 1);
    canvas_->installEventFilter(this);
    connect(canvas_, &WaveformCanvas::moved, this, [this] {
        // A move shows no readout.
        model_.state().hover.readout.reset();
        model_.touched(TimelineViewModel::Change::hover | TimelineViewModel::Change::waves);
    });

    handle_->setCursor(Qt::SizeVerCursor);
    handle_->setToolTip(text("Drag to change the waveform row height.", "Lohista, et waveformi rea kõrgust muuta."));
    handle_->installEventFilter(this);
    // The handle overlaps the bottom of the block and the canvas, which joined the row after it
    // and would lie above it; without this they would get the presses meant for it.
    handle_->raise();
    refresh();
}

void WaveFileRow::setView(const WaveRowView& view, double rowHeight) {
    // Compared before `view_` is overwritten. The field is refreshed last because its callback
    // formats the start time with the new `view_.fps`.
    const bool fpsChanged = view.fps != view_.fps;
    view_ = view;
    rowHeight_ = rowHeight;
    setFixedHeight(static_cast<int>(std::round(rowHeight)));
    block_->setFixedWidth(static_cast<int>(std::round(view.labelBlockWidth())));
    canvas_->setView(view.window, view.gain);
    if (fpsChanged) start_->refresh();
}

void WaveFileRow::refresh() {
    const AudioWave* wave = WaveRowEdits::find(model_.levels().audioWaves, wave_);
    // With the wave gone, the row keeps its last name and picture.
    if (!wave) return;
    const QString name = QString::fromStdString(wave->name);
    name_->setText(name);
    name_->setToolTip(name);
    start_->refresh();
    canvas_->update();
}

void WaveFileRow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // In a row 60 high the handle covers y 54 to 59, across the full width.
    handle_->setGeometry(0, height() - handleHeight, width(), handleHeight);
}

bool WaveFileRow::commitStart(const QString& typed) { return WaveFileRows::applyStart(model_, wave_, typed); }

void WaveFileRow::moveUnder(const FaderTrack& track) {
    // The undo step has to come before the edit, or it would record the state already changed.
    model_.pushUndo();
    model_.setAudioWaveLane(wave_, track);
}

void WaveFileRow::startToCursor() {
    if (!view_.editCursor) return;
    model_.pushUndo();
    model_.setAudioWaveStart(wave_, *view_.editCursor);
}

void WaveFileRow::remove() {
    model_.pushUndo();
    // The edit works on a copy of the whole list, which is then handed back through the model; the
    // list read from `levels()` is not altered in place.
    std::vector<AudioWave> waves = model_.levels().audioWaves;
    std::erase_if(waves, [&](const AudioWave& w) { return w.id == wave_; });
    model_.setAudioWaves(std::move(waves));
}

void WaveFileRow::fillMenu(QMenu& menu) {
    QMenu* channels = menu.addMenu(text("Move under a channel", "Tõsta kanali alla"));
    for (const FaderTrack& track : view_.channelLanes) {
        channels->addAction(QString::fromStdString(model_.trackLabel(track)), this, [this, track] { moveUnder(track); });
    }
    // Without an edit cursor the entry is left out. `startToCursor` checks again because it can
    // also be called without the menu.
    if (view_.editCursor) menu.addAction(text("Start to the cursor", "Algus kursorile"), this, [this] { startToCursor(); });
    menu.addAction(text("Remove", "Eemalda"), this, [this] { remove(); });
}

void WaveFileRow::openMenu(const QPoint& at) {
    QMenu menu(this);
    fillMenu(menu);
    // `exec` returns only once the menu has closed, so the menu can live on the stack.
    menu.exec(at);
}

void WaveFileRow::startDrag() {
    auto* data = new QMimeData;
    const QString url = WaveRowEdits::dragURL(wave_);
    // The URL list normalises the host to lower case; the text keeps the id as written.
    data->setUrls({QUrl(url)});
    data->setText(url);
    // The drag takes ownership of the mime data, and Qt deletes the drag object itself after
    // `exec`, so neither is deleted here.
    auto* drag = new QDrag(block_);
    drag->setMimeData(data);
    drag->exec(Qt::CopyAction | Qt::LinkAction);
}

bool WaveFileRow::eventFilter(QObject* watched, QEvent* event) {
    // The playhead lies over the canvas outside any layout and must follow its size. The event is
    // not consumed, so the canvas still handles its own resize.
    if (watched == canvas_ && event->type() == QEvent::Resize) playhead_->setGeometry(canvas_->rect());
    if (watched == block_) {
        switch (event->type()) {
            case QEvent::ContextMenu: openMenu(static_cast<QContextMenuEvent*>(event)->globalPos()); return true;
            case QEvent::MouseButtonPress: {
                auto* press = static_cast<QMouseEvent*>(event);
                // The press is only remembered, not consumed: it becomes a drag once the pointer
                // has gone far enough.
                if (press->button() == Qt::LeftButton) blockPress_ = press->position();
                return false;
            }
            case QEvent::MouseMove: {
                auto* move = static_cast<QMouseEvent*>(event);
                // The distance is the sum of both axes: with a start distance of 10, a move of 6
                // across and 5 down counts as 11 and starts the drag.
                if (blockPress_ && (move->position() - *blockPress_).manhattanLength() >= QApplication::startDragDistance()) {
                    // Cleared before the drag, whose `exec` runs its own event loop and may
                    // swallow the release; a leftover press would let a later move start another
                    // drag.
                    blockPress_.reset();
                    startDrag();
                    return true;
                }
                return false;
            }
            case QEvent::MouseButtonRelease: blockPress_.reset(); return false;
            default: return false;
        }
    }
    if (watched == handle_) {
        switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick:
                // Global coordinates, because the handle moves with the row's bottom edge while
                // the height changes, and a local y would shift under a still pointer.
                handleY_ = static_cast<QMouseEvent*>(event)->globalPosition().y();
                handleOrig_ = rowHeight_;
                return true;
            case QEvent::MouseMove:
                if (!handleY_) return false;
                // Each move is measured from the press and the height held then, so rounding does
                // not add up: pressed at 500 and now at 520, it passes 20 with the original
                // height. The row only emits the wish; its own height changes when `setView` is
                // called.
                Q_EMIT rowHeightDragged(
                    WaveRowEdits::rowHeight(handleOrig_, static_cast<QMouseEvent*>(event)->globalPosition().y() - *handleY_));
                return true;
            case QEvent::MouseButtonRelease:
                if (!handleY_) return false;
                handleY_.reset();
                return true;
            default: return false;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace tickwell
