/*
 * Builds the time and delay columns of a cue row and keeps them in step with cue_.
 * updateTimeColumn() drives it: it sets the buttons, compares the ids of the times to show with
 * extras_, rebuilds the lines only when these differ, then refreshes the extra times' fields and
 * the delays. The callbacks of a line read its id when they run, so placeExtraLine() can hand the
 * same widgets to another time. delays_[0] belongs to the main time and delays_[i + 1] to
 * extras_[i], so both lists must grow and shrink together. Typed extra times and delays are stored
 * only while current() holds.
 */
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>

#include "app/controller/ScenesAndConsole.hpp"
#include "views/common/AppStyle.hpp"
#include "views/common/CommitField.hpp"
#include "views/common/Fonts.hpp"
#include "views/common/Palette.hpp"
#include "views/common/TextEdits.hpp"
#include "views/common/TimecodeTyping.hpp"
#include "views/scenes/CellButton.hpp"
#include "views/scenes/CueRow.hpp"
#include "views/scenes/SceneSymbols.hpp"
#include "views/scenes/SceneTableTexts.hpp"

// The time column (main time, extra times and their buttons) and the delay column of a row.
namespace tickwell {

namespace {

// Used in the main line and in the extra lines alike, so that their fields and buttons stand under
// each other.
constexpr int gap = 4;
constexpr QSize disclosureSize{12, 22};
constexpr QSize boxSize{20, 22};
constexpr QSize countSize{24, 22};

// An empty text stands for no time; timeChanged() accepts it and an extra time's field clears its
// time on it.
QString timeText(const Timecode& tc, bool noTime) { return noTime ? QString() : QString::fromStdString(tc.text(false)); }

// A layout normally gives a hidden widget's space away. Keeping it leaves the time field equally
// wide whether or not the row shows its buttons.
void keepPlaceWhenHidden(QWidget& widget) {
    QSizePolicy policy = widget.sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    widget.setSizePolicy(policy);
}

// Null when no extra time has the id, which callers show as an empty text. The pointer leads into
// the cue's own times, so use it before the cue changes.
const CueTime* extraTime(const SceneCue& cue, const UUID& id) {
    const std::span<const CueTime> times = cue.extraTimes();
    const auto found = std::find_if(times.begin(), times.end(), [&](const CueTime& time) { return time.id == id; });
    return found == times.end() ? nullptr : &*found;
}

// Anything but an explicit true in collapsed counts as expanded.
bool extrasShown(const SceneCue& cue) { return !cue.extraTimes().empty() && cue.collapsed != true; }

}  // namespace

QHBoxLayout* CueRow::buildMainTimeLine() {
    // The painter and the click read cue_ when they run, so after a change of the cue the button
    // needs a repaint but no new callbacks.
    disclosure_ = new CellButton(
        disclosureSize,
        [this](QPainter& painter, const QRect& box, bool) {
            paintSceneSymbol(painter, box, cue_.collapsed == true ? SceneSymbol::chevronRight : SceneSymbol::chevronDown, 10,
                             Palette::dim);
        },
        [this] { scenes_.toggleMoreTimes(cue_.id); });
    addTime_ = new CellButton(boxSize, CellButton::boxLabel(QStringLiteral("+")), [this] { addTimeAfterMain(); });
    count_ = new CellButton(
        countSize,
        [this](QPainter& painter, const QRect& box, bool) {
            painter.setFont(Fonts::text(11, QFont::DemiBold));
            painter.setPen(Palette::dim);
            painter.drawText(box, Qt::AlignCenter, QStringLiteral("+") + QString::number(cue_.extraTimes().size()));
        },
        [this] { scenes_.toggleMoreTimes(cue_.id); });
    // The casts give the braced list one element type; without them it could not be deduced from
    // the mixed pointers.
    for (QWidget* item : {static_cast<QWidget*>(disclosure_), static_cast<QWidget*>(addTime_), static_cast<QWidget*>(count_)}) {
        keepPlaceWhenHidden(*item);
    }
    auto* line = new QHBoxLayout;
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(gap);
    line->addWidget(disclosure_);
    // The field takes the width the buttons leave: in a column of 176 points, 176 - (12 + 20 + 24)
    // - 3 * 4 = 108. An extra line comes to the same 108.
    line->addWidget(cells_[CueField::time], 1);
    line->addWidget(addTime_);
    line->addWidget(count_);
    return line;
}

void CueRow::connectTimeField() {
    QLineEdit& field = *cells_[CueField::time];
    connect(new TextEdits(field), &TextEdits::edited, this,
            [&field](const QString& old, const QString& now, std::optional<int> replacedFrom) {
                timecodeTyping(old, now, replacedFrom, std::nullopt, field);
            });
    // textChanged also fires for setText(), so a text loaded from the table is checked again and
    // an outdated mark goes away.
    connect(&field, &QLineEdit::textChanged, this, &CueRow::timeChanged);
}

void CueRow::loadTime(const SceneCue& cue) {
    const QString text = timeText(cue.tc, !cue.hasTime());
    // Setting an equal text would still move the cursor and drop the undo history, so it is
    // skipped.
    if (cells_[CueField::time]->text() != text) cells_[CueField::time]->setText(text);
}

void CueRow::timeChanged() {
    const QString text = cells_[CueField::time]->text();
    AppStyle::markBad(*cells_[CueField::time], !text.isEmpty() && !Timecode::parse(text.toStdString()));
}

void CueRow::addTimeAfterMain() {
    // A main time still being typed is stored first: the new time starts as a copy of it.
    commit();
    scenes_.addExtraTime(cue_.id, std::nullopt);
}

// With generation 3, the main time's key is "delay-3-", the cue's id and "-main"; an extra time
// ends in its own id instead. Keys of two shows or two times therefore differ.
std::string CueRow::delayKey(const std::optional<UUID>& time) const {
    return "delay-" + std::to_string(generation_) + "-" + cue_.id.text() + "-" + (time ? time->text() : "main");
}

// A null `extra` means the main time. Otherwise the field keeps the pointer, which stays valid
// while the line moves between extras_ and spareExtras_, because only the owning unique_ptr moves.
CommitField* CueRow::makeDelayField(const ExtraLine* extra) {
    // The main time's, or the extra time the line stands for now.
    const auto time = [extra]() -> std::optional<UUID> { return extra ? std::optional(extra->id) : std::nullopt; };
    auto* field = new CommitField(
        rowCommits_, prompts_, delayKey(time()),
        [this, time] {
            const std::optional<UUID> id = time();
            if (!id) return SceneTableTexts::delayText(cue_.delay);
            const CueTime* extraTimeShown = extraTime(cue_, *id);
            return extraTimeShown ? SceneTableTexts::delayText(extraTimeShown->delay) : QString();
        },
        [this, time](const QString& text) {
            // False only for a text that is no delay. A readable one returns true even when the
            // row is no longer current and nothing is stored.
            const std::optional<int> seconds = SceneTableTexts::parseDelay(text);
            if (!seconds) return false;
            if (current()) scenes_.setDelay(cue_.id, time(), *seconds);
            return true;
        },
        {.placeholder = QStringLiteral("—"), .align = Qt::AlignLeft, .mono = true, .focusOnAppear = false, .timecode = false});
    field->setFixedHeight(lineHeight);
    field->setToolTip(SceneTableTexts::delayFieldHelp());
    return field;
}

// Deleting the line widget also deletes its field and buttons, but the delay sits in the other
// column and goes separately. The ExtraLine outlives its widgets here, since their callbacks point
// to it.
void CueRow::removeExtraLines(bool keepForNextRow) {
    for (std::unique_ptr<ExtraLine>& extra : extras_) {
        if (!keepForNextRow) {
            delete extra->line;
            delete extra->delay;
            continue;
        }
        extra->line->hide();
        extra->delay->hide();
        spareExtras_.push_back(std::move(extra));
    }
    extras_.clear();
    // Leaves the main time's delay, which must already be in the list: resizing an empty one would
    // add a null pointer.
    delays_.resize(1);
}

std::unique_ptr<CueRow::ExtraLine> CueRow::makeExtraLine(const UUID& id) {
    auto extra = std::make_unique<ExtraLine>();
    ExtraLine* self = extra.get();
    // Must come before makeDelayField(), which builds its key from this id.
    extra->id = id;
    extra->line = new QWidget;
    extra->line->setFixedHeight(lineHeight);
    auto* layout = new QHBoxLayout(extra->line);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(gap);
    // Under the disclosure; a spacer takes no spacing after it, so the gap is part of it.
    layout->addSpacing(disclosureSize.width() + gap);
    extra->field = new CommitField(
        rowCommits_, prompts_, "time-" + std::to_string(generation_) + "-" + id.text(),
        [this, self] {
            const CueTime* time = extraTime(cue_, self->id);
            return time ? timeText(time->tc, !time->hasTime()) : QString();
        },
        [this, self](const QString& text) {
            // A copy, so that the calls below name the same time whatever self->id becomes
            // meanwhile.
            const UUID timeID = self->id;
            // Comes before the text is checked, so it also runs for a text that cannot be read.
            scenes_.settleNewCueTime(timeID);
            // A blank text empties the time but keeps its line; removing the line is up to the ✕
            // button.
            if (text.trimmed().isEmpty()) {
                if (current()) scenes_.clearExtraTime(cue_.id, timeID);
                return true;
            }
            const std::optional<Timecode> tc = Timecode::parse(text.toStdString());
            if (!tc) return false;
            if (current()) scenes_.setExtraTime(cue_.id, timeID, *tc);
            return true;
        },
        {.placeholder = QStringLiteral("--:--:--:--"),
         .align = Qt::AlignLeft,
         .mono = true,
         .focusOnAppear = scenes_.sceneTableState().newCueTimeID == id,
         .timecode = true});
    extra->field->setFixedHeight(lineHeight);
    layout->addWidget(extra->field, 1);
    extra->add = new CellButton(boxSize, CellButton::boxLabel(QStringLiteral("+")), [this, self] { scenes_.addExtraTime(cue_.id, self->id); });
    extra->add->setToolTip(SceneTableTexts::addTimeHelp());
    layout->addWidget(extra->add);
    // The ✕ button is 20 wide in a frame of 24, the width of the count button above, which keeps
    // the "+" buttons in one column.
    auto* removeFrame = new QWidget;
    removeFrame->setFixedSize(countSize);
    extra->remove = new CellButton(boxSize, CellButton::boxLabel(QStringLiteral("✕")),
                                   [this, self] { scenes_.askDeleteExtraTime(cue_.id, self->id); }, removeFrame);
    extra->remove->setToolTip(SceneTableTexts::removeTimeHelp());
    layout->addWidget(removeFrame);
    extra->delay = makeDelayField(self);
    return extra;
}

// Serves new and reused lines. It changes the id and keys but not the texts, so updateTimeColumn()
// has to refresh the fields afterwards.
void CueRow::placeExtraLine(ExtraLine& extra, std::size_t index, const UUID& id) {
    extra.id = id;
    extra.field->rekey("time-" + std::to_string(generation_) + "-" + id.text());
    extra.delay->rekey(delayKey(id));
    // After the main line, in the order of the times.
    const int at = 1 + static_cast<int>(index);
    // Hidden spares are still in the layouts. Taking the widget out first and inserting it at its
    // place pushes the remaining spares behind the lines shown.
    timeLines_->removeWidget(extra.line);
    timeLines_->insertWidget(at, extra.line);
    delayLines_->removeWidget(extra.delay);
    delayLines_->insertWidget(at, extra.delay);
    extra.line->show();
    extra.delay->show();
}

void CueRow::rebuildExtras() {
    removeExtraLines(false);
    if (!extrasShown(cue_)) return;
    const std::optional<UUID>& focusNew = scenes_.sceneTableState().newCueTimeID;
    for (const CueTime& time : cue_.extraTimes()) {
        std::unique_ptr<ExtraLine> extra;
        // A new time's field takes the focus when it first appears, which a kept one has done.
        if (!spareExtras_.empty() && focusNew != time.id) {
            extra = std::move(spareExtras_.back());
            spareExtras_.pop_back();
        } else {
            extra = makeExtraLine(time.id);
        }
        // Called before the line joins extras_, so size() is its index: the first extra time gets
        // 0 and lands at layout position 1.
        placeExtraLine(*extra, extras_.size(), time.id);
        delays_.push_back(extra->delay);
        extras_.push_back(std::move(extra));
    }
}

void CueRow::updateTimeColumn() {
    const bool armed = scenes_.sceneRecallState().scenesArmed;
    const std::span<const CueTime> times = cue_.extraTimes();
    const bool collapsed = !times.empty() && cue_.collapsed == true;

    disclosure_->setVisible(!times.empty());
    const QString disclosureHelp = times.empty() ? QString() : SceneTableTexts::disclosureHelp(collapsed);
    if (disclosure_->toolTip() != disclosureHelp) disclosure_->setToolTip(disclosureHelp);
    // The chevron is painted from cue_, whose change alone causes no repaint.
    disclosure_->QWidget::update();
    addTime_->setVisible(cue_.hasTime());
    addTime_->setEnabled(!armed);
    addTime_->setToolTip(SceneTableTexts::addTimeHelp());
    count_->setVisible(collapsed);
    count_->setToolTip(collapsed ? SceneTableTexts::moreTimesHelp(times.size()) : QString());
    count_->QWidget::update();

    QLineEdit& field = *cells_[CueField::time];
    const bool sameTime = scenes_.sceneTableState().sameTimeCueIDs.contains(cue_.id);
    AppStyle::markAttention(field, sameTime);
    const QString help = sameTime ? SceneTableTexts::sameTimeHelp() : QString();
    if (field.toolTip() != help) field.setToolTip(help);

    std::vector<UUID> shown;
    if (extrasShown(cue_)) {
        for (const CueTime& time : times) shown.push_back(time.id);
    }
    // The four-iterator form also compares lengths, so one more or one fewer time counts as a
    // difference, as does another order. Equal lists keep their widgets, and with them the
    // keyboard focus.
    const bool same = std::equal(shown.begin(), shown.end(), extras_.begin(), extras_.end(),
                                 [](const UUID& id, const std::unique_ptr<ExtraLine>& line) { return id == line->id; });
    if (!same) rebuildExtras();
    for (const std::unique_ptr<ExtraLine>& extra : extras_) {
        extra->field->refresh();
        extra->field->setEnabled(!armed);
        extra->add->setEnabled(!armed);
        extra->remove->setEnabled(!armed);
    }
    // Runs after a possible rebuild, so new delays are covered. Without a main time the extra
    // times' delays are disabled too.
    for (CommitField* delay : delays_) {
        delay->refresh();
        delay->setEnabled(!armed && cue_.hasTime());
    }
}

}  // namespace tickwell
