/*
 * Shows the time or count of the selected points and their common level, and applies what is
 * typed. A new selection, a new rate or a change of the automation leads to refresh, which derives
 * selection_ from the model again and rebuilds the edit fields when they no longer fit it. The
 * fields' callbacks read selection_, selected_ and fps_ at the time of the call, and their commits
 * go through PointEdits to the model.
 */
#include "views/timeline/PointInspector.hpp"

#include <QHBoxLayout>
#include <QLabel>

#include "platform/LanguageFlag.hpp"
#include "views/common/CommitField.hpp"
#include "views/common/Fonts.hpp"
#include "views/common/Labels.hpp"
#include "views/common/Palette.hpp"
#include "views/timeline/PointEdits.hpp"
#include "views/timeline/TimelineModel.hpp"

namespace tickwell {

namespace {

QString text(const char* english, const char* estonian) {
    return localized(QString::fromUtf8(english), QString::fromUtf8(estonian));
}

constexpr int timeFieldWidth = 110;
constexpr int levelFieldWidth = 70;

}  // namespace

PointInspector::PointInspector(TimelineModel& model, QWidget* parent)
    : QWidget(parent),
      model_(model),
      row_(new QHBoxLayout(this)),
      count_(Labels::make(Fonts::text(11), Palette::dim)),
      levelLabel_(Labels::make(Fonts::text(11), Palette::dim)),
      unit_(Labels::make(Fonts::text(11), Palette::dim)) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    row_->setContentsMargins(0, 0, 0, 0);
    row_->setSpacing(6);
    unit_->setText(QStringLiteral("dB"));
    connect(&model_, &TimelineModel::showChanged, this, [this](StateGroups groups) {
        // selection_ holds copies of the points, so it is out of date after an automation change
        // until it is derived again.
        if (groups.testFlag(StateGroup::automation)) refresh();
    });
    // The first refresh also creates the level field, which levelField() dereferences.
    refresh();
}

void PointInspector::setSelection(const std::unordered_set<UUID>& selected, int fps) {
    if (selected == selected_ && fps == fps_) return;
    selected_ = selected;
    fps_ = fps;
    refresh();
}

void PointInspector::refresh() {
    selection_ = PointSelection::of(model_.automation().faderPoints, selected_);
    const bool single = selection_.points.size() == 1;
    // The same key keeps the same widgets. The key alone can't decide, as it includes ids that
    // match no point: when one of two selected points is deleted the key stays, yet the time field
    // has to appear. The null level_ stands for the first call, where an empty selection's key
    // equals the empty fieldsKey_.
    if (selection_.key != fieldsKey_ || single != (time_ != nullptr) || level_ == nullptr) rebuildFields();
    Labels::setText(*count_, single ? text("Time", "Aeg")
                                    : QString::number(selection_.points.size()) + text(" points", " punkti"));
    const bool pan = selection_.kinds.onlyPan();
    Labels::setText(*levelLabel_, pan ? text("Pan", "Panoraam") : text("Level", "Tase"));
    level_->setPlaceholderText(selection_.mixed() ? text("mixed", "erinev") : QString());
    level_->setToolTip(pan ? text("Pan: e.g. L30, C, R12. Enter applies.", "Panoraam: nt L30, C, R12. Enter kinnitab.")
                           : text("Level in dB: e.g. -6, 0, +3, -inf. Enter applies.",
                                  "Tase dB-des: nt -6, 0, +3, -inf. Enter kinnitab."));
    unit_->setVisible(!pan);
    if (time_) time_->refresh();
    level_->refresh();
}

void PointInspector::rebuildFields() {
    while (QLayoutItem* item = row_->takeAt(0)) {
        if (QWidget* widget = item->widget(); widget == time_ || widget == level_) {
            widget->hide();
            // Deletion waits for the event loop in case the rebuild runs inside one of this
            // field's own callbacks; hiding takes the field off the screen meanwhile.
            widget->deleteLater();
        }
        // takeAt hands over the layout item, which doesn't own its widget, so the labels survive
        // and are added again below.
        delete item;
    }
    fieldsKey_ = selection_.key;
    time_ = nullptr;
    row_->addWidget(count_);
    if (selection_.points.size() == 1) {
        time_ = model_.commitField(
            "pt-tc-" + fieldsKey_,
            [this] {
                // A replaced field lives on until its deferred deletion, when the selection may be
                // empty; the size check keeps front() from being called on an empty list.
                return selection_.points.size() == 1 ? QString::fromStdString(selection_.points.front().tc.text(false)) : QString();
            },
            [this](const QString& typed) {
                return selection_.points.size() == 1 && PointEdits::commitTime(model_, selection_.points.front(), typed, fps_);
            },
            {.placeholder = {}, .align = Qt::AlignLeft, .mono = true, .focusOnAppear = false, .timecode = true});
        time_->setFixedWidth(timeFieldWidth);
        row_->addWidget(time_);
    }
    row_->addWidget(levelLabel_);
    level_ = model_.commitField(
        "pt-db-" + fieldsKey_, [this] { return selection_.levelText(); },
        [this](const QString& typed) {
            return PointEdits::commitLevel(model_, selected_, selection_.kinds, selection_.panTrack, typed);
        },
        {.placeholder = {}, .align = Qt::AlignRight, .mono = true, .focusOnAppear = false, .timecode = false});
    level_->setFixedWidth(levelFieldWidth);
    row_->addWidget(level_);
    row_->addWidget(unit_);
    if (time_) time_->show();
    level_->show();
    // The size policy is fixed, so the surrounding layout has to be told that the size hint
    // changed.
    updateGeometry();
}

}  // namespace tickwell
