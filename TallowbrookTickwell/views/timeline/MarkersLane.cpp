#include "views/timeline/MarkersLane.hpp"

#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "app/controller/Controller.hpp"
#include "faders/FaderTimeline.hpp"
#include "platform/LanguageFlag.hpp"
#include "views/common/BoxButton.hpp"
#include "views/common/Fonts.hpp"
#include "views/common/Palette.hpp"
#include "views/timeline/MarkerEdits.hpp"
#include "views/timeline/MarkerFlag.hpp"
#include "views/timeline/Popover.hpp"
#include "views/timeline/TimelineColors.hpp"

namespace tickwell {

namespace {

QString text(const char* english, const char* estonian) {
    return localized(QString::fromUtf8(english), QString::fromUtf8(estonian));
}

constexpr int flagTop = 3;
constexpr int fieldWidth = 180;
constexpr int popoverPadding = 10;

const std::vector<TimeMarker>& markersOf(const Controller& c) { return c.automationState().faderSetup.markers; }

}  // namespace

MarkersLane::MarkersLane(Controller& controller, QWidget* parent) : QWidget(parent), c_(controller) {
    setFixedHeight(height);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(&c_, &Controller::changed, this, [this](Controller::Groups groups) {
        if (groups.testFlag(Controller::Group::automation)) refresh();
    });
    refresh();
}

MarkersLane::~MarkersLane() { commitRename(); }

void MarkersLane::setWindow(const Window& window) {
    if (window == window_) return;
    window_ = window;
    refresh();
}

MarkerFlag* MarkersLane::flag(const UUID& id) const {
    const auto found = flags_.find(id);
    return found == flags_.end() ? nullptr : found->second;
}

bool MarkersLane::showsHint() const { return markersOf(c_).empty(); }

void MarkersLane::refresh() {
    std::unordered_map<UUID, MarkerFlag*> kept;
    for (const TimeMarker& marker : markersOf(c_)) {
        const double x = MarkerEdits::flagX(marker, window_.viewStart, window_.span, window_.width, window_.fps);
        const bool shown = MarkerEdits::flagShown(x, window_.width);
        // The flag under a drag stays (hidden while outside the window) until the drag ends.
        const bool dragged = markerDrag_ && markerDrag_->id == marker.id;
        if ((!shown && !dragged) || kept.contains(marker.id)) continue;
        MarkerFlag* flag = this->flag(marker.id);
        if (flag) {
            flags_.erase(marker.id);
            flag->setMarker(marker);
        } else {
            flag = new MarkerFlag(marker, this);
            const UUID id = marker.id;
            connect(flag, &MarkerFlag::dragged, this, [this, id](double dx) { dragMarker(id, dx); });
            connect(flag, &MarkerFlag::dragEnded, this, [this] {
                markerDrag_.reset();
                refresh();
            });
            connect(flag, &MarkerFlag::renameAsked, this, [this, id] { beginRename(id); });
            connect(flag, &MarkerFlag::menuAsked, this, [this, id](const QPoint& at) { openMenu(id, at); });
        }
        flag->move(static_cast<int>(std::floor(x)), flagTop);
        flag->setVisible(shown);
        kept.emplace(marker.id, flag);
    }
    for (const auto& [id, flag] : flags_) flag->deleteLater();
    flags_ = std::move(kept);
    if (renaming_ && !popover_) openRenamePopover();
    update();
}

void MarkersLane::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), timelineLight);
    if (!showsHint()) return;
    painter.setFont(Fonts::text(11));
    painter.setPen(Palette::dim);
    const QFontMetrics metrics = painter.fontMetrics();
    painter.drawText(QPointF(8, 6 + metrics.ascent()),
                     text("Double-click here to add a marker (e.g. Verse, Chorus)",
                          "Topeltklõps siin lisab markeri (nt Salm, Ref)"));
}

void MarkersLane::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) addMarkerAt(event->position().x());
}

void MarkersLane::addMarkerAt(double x) {
    const double t = window_.viewStart + x / (window_.width / window_.span);
    beginRename(MarkerEdits::add(c_, t, window_.fps));
}

void MarkersLane::dragMarker(const UUID& id, double dx) {
    if (!markerDrag_ || markerDrag_->id != id) {
        const auto& markers = markersOf(c_);
        const auto marker = std::find_if(markers.begin(), markers.end(), [&](const TimeMarker& m) { return m.id == id; });
        if (marker == markers.end()) return;
        markerDrag_ = MarkerDrag{id, FaderTimeline::seconds(marker->tc, window_.fps)};
    }
    MarkerEdits::move(c_, id, markerDrag_->orig + dx * window_.span / window_.width, window_.fps);
    Q_EMIT followOff();
}

void MarkersLane::openMenu(const UUID& id, const QPoint& at) {
    QMenu menu(this);
    menu.addAction(text("Rename", "Nimeta ümber"), this, [this, id] { beginRename(id); });
    QMenu* colours = menu.addMenu(text("Colour", "Värv"));
    const std::vector<QString> names = MarkerEdits::colourNames();
    for (std::size_t i = 0; i < names.size(); ++i) {
        colours->addAction(names[i], this, [this, id, i] { MarkerEdits::setColour(c_, id, static_cast<int>(i)); });
    }
    menu.addSeparator();
    menu.addAction(text("Delete marker", "Kustuta marker"), this, [this, id] { c_.deleteMarker(id); });
    menu.exec(at);
}

void MarkersLane::beginRename(const UUID& id) {
    // Another marker's field closes first, keeping what was typed there.
    commitRename();
    renaming_ = id;
    refresh();
}

void MarkersLane::openRenamePopover() {
    MarkerFlag* anchor = flag(*renaming_);
    if (!anchor) return;
    const auto& markers = markersOf(c_);
    const auto marker = std::find_if(markers.begin(), markers.end(), [&](const TimeMarker& m) { return m.id == *renaming_; });
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    field_ = new QLineEdit(marker == markers.end() ? QString() : QString::fromStdString(marker->name));
    field_->setPlaceholderText(text("Name", "Nimi"));
    field_->setFixedWidth(fieldWidth);
    field_->setFont(Fonts::text(13));
    connect(field_, &QLineEdit::returnPressed, this, &MarkersLane::commitRename);
    row->addWidget(field_);
    row->addWidget(new BoxButton(QStringLiteral("OK"), [this] { commitRename(); }));
    popover_ = openPopover(*anchor, content, popoverPadding);
    // Closed by a click elsewhere: the name is kept all the same.
    connect(popover_, &QObject::destroyed, this, [this] { commitRename(); });
    field_->setFocus(Qt::PopupFocusReason);
    field_->selectAll();
}

void MarkersLane::commitRename() {
    if (!renaming_) return;
    const UUID id = *renaming_;
    renaming_.reset();
    const QString typed = field_ ? field_->text() : QString();
    if (QFrame* popover = popover_) {
        // Closed from here: its end is no longer a rename's, whatever opens next.
        popover_ = nullptr;
        field_ = nullptr;
        popover->disconnect(this);
        popover->close();
    }
    MarkerEdits::rename(c_, id, typed);
}

}  // namespace tickwell
