/*
 * Builds one editable row for a fader point and sends each edit to the automation by the point's
 * id. An edit leaves point_ as it is: the new value shows once setPoint brings it, which then
 * refreshes the fields and the strip. Pan points and level points share the level field, and the
 * point's track decides how its text is written and read.
 */
#include "views/faders/FaderRow.hpp"

#include <QHBoxLayout>
#include <QPainter>

#include "app/controller/FaderAutomation.hpp"
#include "faders/LevelText.hpp"
#include "faders/PanLaw.hpp"
#include "platform/LanguageFlag.hpp"
#include "views/common/CommitField.hpp"
#include "views/common/Palette.hpp"
#include "views/faders/FaderChoiceButton.hpp"
#include "views/faders/FaderIcon.hpp"

namespace tickwell {

namespace {

constexpr int verticalPadding = 4;
constexpr int deleteHeight = 24;
constexpr qreal markOpacity = 0.12;

std::string fieldKey(const FaderPoint& point, const char* suffix) {
    // One key per point and field: an id reading 7 gives fader-7-tc for the time and fader-7-db
    // for the level.
    return "fader-" + point.id.text() + suffix;
}

}  // namespace

QString FaderRow::timeText(const FaderPoint& point) { return QString::fromStdString(point.tc.text(false)); }

QString FaderRow::levelText(const FaderPoint& point) {
    return QString::fromStdString(point.track.isPan() ? PanLaw::text(point.level) : dbText(point.level, isEstonian()));
}

std::optional<double> FaderRow::parseLevel(const FaderPoint& point, const QString& text) {
    const std::string typed = text.toStdString();
    return point.track.isPan() ? PanLaw::parse(typed) : parseDB(typed);
}

FaderRow::FaderRow(FaderAutomation& faders, RowCommits& rowCommits, Prompts& prompts, const FaderPoint& point, QWidget* parent)
    : QWidget(parent), faders_(faders), rowCommits_(rowCommits), prompts_(prompts), point_(point) {
    // The callbacks read point_ when they run, not the constructor's reference, which may be gone
    // by then; so they follow later setPoint calls.
    time_ = new CommitField(
        rowCommits_, prompts_, fieldKey(point, "-tc"), [this] { return timeText(point_); },
        [this](const QString& text) {
            const std::optional<Timecode> tc = Timecode::parse(text.toStdString());
            // Text that is no time code is refused before the automation sees it; true means only
            // that the text could be read.
            if (!tc) return false;
            faders_.setPointTime(point_.id, *tc);
            return true;
        },
        {.placeholder = QStringLiteral("--:--:--:--"), .align = Qt::AlignLeft, .mono = true, .focusOnAppear = false, .timecode = true});
    time_->setFixedWidth(timeWidth);

    strip_ = new FaderChoiceButton(faders_, point.track, [this](const FaderTrack& track) { faders_.setPointTrack(point_.id, track); });

    level_ = new CommitField(
        rowCommits_, prompts_, fieldKey(point, "-db"), [this] { return levelText(point_); },
        [this](const QString& text) {
            const std::optional<double> level = parseLevel(point_, text);
            if (!level) return false;
            faders_.setPointLevel(point_.id, *level);
            return true;
        },
        {.placeholder = {}, .align = Qt::AlignRight, .mono = true, .focusOnAppear = false, .timecode = false});
    level_->setFixedWidth(levelWidth);
    level_->setToolTip(localized(QStringLiteral("Level in dB, from \u2212\u221E to +10. Write \u2212inf or leave empty for \u2212\u221E."),
                                 QStringLiteral("Tase dB-des, \u2212\u221E kuni +10. \u2212\u221E jaoks kirjuta \u2212inf või jäta tühjaks.")));

    delete_ = new SymbolButton(FaderSymbol::xmark, 11, Palette::dim, QSize(deleteWidth, deleteHeight),
                               [this] { faders_.deletePoint(point_.id); });
    delete_->setToolTip(localized(QStringLiteral("Delete point"), QStringLiteral("Kustuta punkt")));

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, verticalPadding, 0, verticalPadding);
    row->setSpacing(spacing);
    row->addWidget(time_);
    row->addWidget(strip_, 1);
    row->addWidget(level_);
    row->addWidget(delete_);
}

void FaderRow::setPoint(const FaderPoint& point) {
    if (point == point_) return;
    // Assigned before the refreshes, because both fields build their text from point_. The field
    // keys stay those of the constructor's point, so the new state must carry the same id.
    point_ = point;
    strip_->setTrack(point.track);
    time_->refresh();
    level_->refresh();
}

void FaderRow::setMarked(bool marked) {
    if (marked == marked_) return;
    marked_ = marked;
    update();
}

void FaderRow::paintEvent(QPaintEvent*) {
    if (!marked_) return;
    QPainter painter(this);
    QColor mark = Palette::red;
    // An alpha of 0.12 lets the background show through; the fields, as child widgets, are painted
    // on top.
    mark.setAlphaF(markOpacity);
    painter.fillRect(rect(), mark);
}

}  // namespace tickwell
