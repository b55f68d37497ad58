/*
 * Keeps one flag widget for each marker in or near the visible window and turns gestures on the
 * lane and its flags into marker edits. What goes on, a drag or a rename, lives in the model's
 * view state, not in this widget. Edits go through MarkerEdits or the model, whose signals lead
 * back to refresh; it places the flags anew and opens the rename popover when a rename is pending.
 * So a rename begins by setting state, and the popover follows once the flag exists.
 */
#include "views/timeline/MarkersLane.hpp"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "faders/FaderTimeline.hpp"
#include "platform/LanguageFlag.hpp"
#include "views/common/BoxButton.hpp"
#include "views/common/Fonts.hpp"
#include "views/common/Palette.hpp"
#include "views/timeline/MarkerEdits.hpp"
#include "views/timeline/MarkerFlag.hpp"
#include "views/timeline/TimelineColors.hpp"
#include "views/timeline/TimelineModel.hpp"

namespace tickwell {

namespace {

QString text(const char* english, const char* estonian) {
    return localized(QString::fromUtf8(english), QString::fromUtf8(estonian));
}

// The lane's top lies one point above this widget, under the frame's rule.
constexpr int flagTop = 2;
constexpr int hintTop = 5;
constexpr int fieldWidth = 180;
constexpr int popoverPadding = 10;

using Change = TimelineViewModel::Change;

const std::vector<TimeMarker>& markersOf(const TimelineModel& model) { return model.automation().faderSetup.markers; }

}  // namespace

MarkersLane::MarkersLane(TimelineModel& model, QWidget* parent) : QWidget(parent), model_(model) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    connect(&model_, &TimelineModel::showChanged, this, [this](StateGroups groups) {
        if (groups.testFlag(StateGroup::automation)) refresh();
    });
    // A flag's x depends on the window as well as on the marker, so scrolling and zooming need a
    // refresh too.
    connect(&model_, &TimelineViewModel::changed, this, [this](TimelineViewModel::Changes what) {
        if (what.testAnyFlags(Change::window | Change::markers)) refresh();
    });
    refresh();
}

MarkerFlag* MarkersLane::flag(const UUID& id) const {
    const auto found = flags_.find(id);
    // Null when the marker has no flag at present, for instance because it lies outside the
    // window.
    return found == flags_.end() ? nullptr : found->second;
}

bool MarkersLane::showsHint() const { return markersOf(model_).empty(); }

// Matches the flags to the markers: a flag that is still needed moves from flags_ to `kept`, a
// missing one is made, and what remains in flags_ at the end is dropped. Reusing the widget keeps
// a running drag alive, since the flag holds the press position.
void MarkersLane::refresh() {
    const TimelineViewState& state = model_.state();
    const int fps = model_.fps();
    std::unordered_map<UUID, MarkerFlag*> kept;
    for (const TimeMarker& marker : markersOf(model_)) {
        const double x = MarkerEdits::flagX(marker, state.window.viewStart, state.window.span, state.window.width, fps);
        const bool shown = MarkerEdits::flagShown(x, state.window.width);
        // The flag under a drag stays (hidden while outside the window) until the drag ends.
        const bool dragged = state.markers.drag && state.markers.drag->id == marker.id;
        if ((!shown && !dragged) || kept.contains(marker.id)) continue;
        MarkerFlag* flag = this->flag(marker.id);
        if (flag) {
            // Taken out of flags_, or the loop at the end would delete a flag still in use.
            flags_.erase(marker.id);
            flag->setMarker(marker);
        } else {
            flag = new MarkerFlag(marker, this);
            // Copied, because `marker` refers into a list that edits replace, while the
            // connections live as long as the flag.
            const UUID id = marker.id;
            connect(flag, &MarkerFlag::dragged, this, [this, id](double dx) { dragMarker(id, dx); });
            connect(flag, &MarkerFlag::dragEnded, this, [this] {
                // Cleared before the change is reported, so that the refresh no longer spares a
                // flag that was dropped outside the window.
                model_.state().markers.drag.reset();
                model_.touched(Change::markers);
            });
            connect(flag, &MarkerFlag::renameAsked, this, [this, id] { beginRename(id); });
            connect(flag, &MarkerFlag::menuAsked, this, [this, id](const QPoint& at) { openMenu(id, at); });
        }
        flag->move(static_cast<int>(std::floor(x)), flagTop);
        // Also needed for a new flag: a child added to a parent already on screen stays hidden
        // until it is shown.
        flag->setVisible(shown);
        kept.emplace(marker.id, flag);
    }
    // Not deleted at once, since a refresh may run inside a signal of the very flag that goes, as
    // at the end of a drag.
    for (const auto& [id, flag] : flags_) flag->deleteLater();
    flags_ = std::move(kept);
    // Comes after flags_ is updated, because the popover looks up its anchor there.
    if (state.markers.renaming && !popover_.isOpen()) openRenamePopover();
    update();
}

void MarkersLane::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), timelineLight);
    if (!showsHint()) return;
    painter.setFont(Fonts::text(11));
    painter.setPen(Palette::dim);
    const QFontMetrics metrics = painter.fontMetrics();
    painter.drawText(QPointF(8, hintTop + metrics.ascent()),
                     text("Double-click here to add a marker (e.g. Verse, Chorus)",
                          "Topeltklõps siin lisab markeri (nt Salm, Ref)"));
}

void MarkersLane::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) addMarkerAt(event->position().x());
}

void MarkersLane::addMarkerAt(double x) { beginRename(MarkerEdits::add(model_, model_.timeAtX(x), model_.fps())); }

void MarkersLane::dragMarker(const UUID& id, double dx) {
    TimelineViewState& state = model_.state();
    const int fps = model_.fps();
    // The first report of a drag stores the marker's time at the press. Later ones reuse it, as
    // adding the full dx to a time already moved would count the way twice.
    if (!state.markers.drag || state.markers.drag->id != id) {
        const auto& markers = markersOf(model_);
        const auto marker = std::find_if(markers.begin(), markers.end(), [&](const TimeMarker& m) { return m.id == id; });
        if (marker == markers.end()) return;
        state.markers.drag = TimelineViewState::MarkerDrag{id, FaderTimeline::seconds(marker->tc, fps)};
    }
    // From 10 s, a dx of 50 with a span of 20 s over a width of 800 gives 10 + 50 * 20 / 800 =
    // 11.25 s.
    MarkerEdits::move(model_, id, state.markers.drag->orig + dx * state.window.span / state.window.width, fps);
    model_.setFollow(false);
    model_.touched(Change::markers);
}

void MarkersLane::openMenu(const UUID& id, const QPoint& at) {
    QMenu menu(this);
    menu.addAction(text("Rename", "Nimeta ümber"), this, [this, id] { beginRename(id); });
    QMenu* colours = menu.addMenu(text("Colour", "Värv"));
    const std::vector<QString> names = MarkerEdits::colourNames();
    for (std::size_t i = 0; i < names.size(); ++i) {
        // The place in the name list is the colour index stored in the marker.
        colours->addAction(names[i], this, [this, id, i] { MarkerEdits::setColour(model_, id, static_cast<int>(i)); });
    }
    menu.addSeparator();
    menu.addAction(text("Delete marker", "Kustuta marker"), this, [this, id] { model_.deleteMarker(id); });
    menu.exec(at);
}

void MarkersLane::beginRename(const UUID& id) {
    // Another marker's field closes first, keeping what was typed there.
    commitRename();
    TimelineViewState& state = model_.state();
    // Read only after commitRename, which may have replaced the marker list.
    const auto& markers = markersOf(model_);
    const auto marker = std::find_if(markers.begin(), markers.end(), [&](const TimeMarker& m) { return m.id == id; });
    state.markers.renameText = marker == markers.end() ? std::string() : marker->name;
    // Only the state is set here; refresh opens the popover, as a marker just added has no flag to
    // anchor it before then.
    state.markers.renaming = id;
    model_.touched(Change::markers);
}

void MarkersLane::openRenamePopover() {
    // Call only while a rename is pending; the optional is read without a test.
    const UUID id = *model_.state().markers.renaming;
    MarkerFlag* anchor = flag(id);
    // With the marker out of view there is no anchor. The rename stays pending, and a later
    // refresh tries again.
    if (!anchor) return;
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(popoverPadding, popoverPadding, popoverPadding, popoverPadding);
    row->setSpacing(8);
    field_ = new QLineEdit(QString::fromStdString(model_.state().markers.renameText));
    field_->setPlaceholderText(text("Name", "Nimi"));
    field_->setFixedWidth(fieldWidth);
    field_->setFont(Fonts::text(13));
    // The text is kept in the state as it is typed, so commitRename does not need the field, which
    // may be gone by then.
    connect(field_, &QLineEdit::textEdited, this,
            [this](const QString& typed) { model_.state().markers.renameText = typed.toStdString(); });
    connect(field_, &QLineEdit::returnPressed, this, &MarkersLane::commitRename);
    row->addWidget(field_);
    row->addWidget(new BoxButton(QStringLiteral("OK"), [this] { commitRename(); }));
    // Closed by a click elsewhere, the name is kept all the same; a popover that closes after
    // another rename began leaves that one alone.
    popover_.open(anchor, content, TimelinePopover::Edge::bottom, [this, id] {
        field_ = nullptr;
        if (model_.state().markers.renaming == id) commitRename();
    });
    field_->setFocus(Qt::PopupFocusReason);
    field_->selectAll();
}

// Ends the rename from Enter, the OK button, the popover's closing or the start of another rename.
// Without a pending rename it does nothing.
void MarkersLane::commitRename() {
    TimelineViewState& state = model_.state();
    if (!state.markers.renaming) return;
    const UUID id = *state.markers.renaming;
    // Reset before the popover closes: its close handler compares `renaming` with its own id and
    // would otherwise commit a second time.
    state.markers.renaming.reset();
    field_ = nullptr;
    popover_.close();
    // An empty or blank text leaves the old name, since rename ignores what cleanName rejects.
    MarkerEdits::rename(model_, id, QString::fromStdString(state.markers.renameText));
    model_.touched(Change::markers);
}

}  // namespace tickwell
