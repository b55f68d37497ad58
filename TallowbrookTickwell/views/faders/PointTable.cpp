/*
 * Binds the list of fader points to a lazily filled list of rows, using each point's id as its
 * key. Every automation or engine change hands over the full list of keys again, and the rows in
 * existence are updated from the model by index. The id last recorded marks its row and, when it
 * changes, scrolls the list to it. Header and hint texts are set once, so another language needs a
 * new table.
 */
#include "views/faders/PointTable.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "app/controller/FaderAutomation.hpp"
#include "platform/LanguageFlag.hpp"
#include "views/common/Fonts.hpp"
#include "views/common/Labels.hpp"
#include "views/common/Palette.hpp"
#include "views/common/Rule.hpp"
#include "views/faders/FaderRow.hpp"
#include "views/faders/FaderTabTexts.hpp"
#include "views/common/LazyRows.hpp"

namespace tickwell {

namespace {

constexpr int leftMargin = 12;
constexpr int rightMargin = 24;
constexpr int rowHeight = 34;

// A width of 0 sets no fixed width, which leaves the column free to take the stretch.
QLabel* column(const QString& text, int width) {
    QLabel* label = Labels::make(Fonts::text(12), Palette::dim);
    label->setText(text);
    if (width > 0) label->setFixedWidth(width);
    return label;
}

}  // namespace

PointTable::PointTable(FaderAutomation& faders, RowCommits& rowCommits, Prompts& prompts, QWidget* parent)
    : QWidget(parent), faders_(faders), rowCommits_(rowCommits), prompts_(prompts), empty_(Labels::make(Fonts::text(13), Palette::dim)) {
    rows_ = new LazyRows(rowHeight, leftMargin, rightMargin,
                         {.make = [this](std::size_t row) -> QWidget* {
                              // The row index is also the index into `faderPoints`, because
                              // `refresh` passes the keys in the list's order; `at` throws if the
                              // two ever disagree.
                              return new FaderRow(faders_, rowCommits_, prompts_, faders_.automationState().faderPoints.at(row));
                          },
                          .update = [this](QWidget& widget, std::size_t row) {
                              // The cast holds because `make` above is the only source of these
                              // widgets and returns nothing but `FaderRow`.
                              auto& faderRow = static_cast<FaderRow&>(widget);
                              const FaderPoint& point = faders_.automationState().faderPoints.at(row);
                              faderRow.setPoint(point);
                              // The mark needs both automation on and a matching id, so it goes
                              // away on the next update after the mode leaves On.
                              faderRow.setMarked(faders_.automationState().faderMode == FaderMode::on &&
                                                 faders_.faderEngineState().lastRecordedID == point.id);
                          }});
    auto* header = new QHBoxLayout;
    // The right margin comes to 24, the same as `rightMargin` of the rows, so the headings stand
    // over their columns; change one together with the other.
    header->setContentsMargins(leftMargin, 0, 2 * leftMargin, 6);
    header->setSpacing(FaderRow::spacing);
    header->addWidget(column(localized(QStringLiteral("Time"), QStringLiteral("Aeg")), FaderRow::timeWidth));
    header->addWidget(column(QStringLiteral("Fader"), 0), 1);
    header->addWidget(column(localized(QStringLiteral("Level (dB)"), QStringLiteral("Tase (dB)")), FaderRow::levelWidth));
    header->addWidget(column(QString(), FaderRow::deleteWidth));

    empty_->setText(FaderTabTexts::emptyTable());
    empty_->setWordWrap(true);
    empty_->setAlignment(Qt::AlignCenter);
    empty_->setContentsMargins(24, 0, 24, 0);
    empty_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    stack->addLayout(header);
    stack->addWidget(horizontalRule());
    // Hint and list have the same stretch and `refresh` shows just one of them, which then fills
    // the space.
    stack->addWidget(empty_, 1);
    stack->addWidget(rows_, 1);

    // Starts from the present id, so opening the table does not scroll to a point recorded
    // earlier.
    lastRecorded_ = faders_.faderEngineState().lastRecordedID;
    connect(&faders_, &FaderAutomation::changed, this, [this](StateGroups groups) {
        using G = StateGroup;
        // The engine group counts here too, since the mark depends on the engine's last id. This
        // has to run before `followRecording`: `centreOn` ignores a key it does not know, so a
        // point just recorded must be in the list first.
        if (groups.testAnyFlags(G::automation | G::faderEngine)) refresh();
        if (groups.testFlag(G::faderEngine)) followRecording();
    });
    refresh();
}

// Null while the point is out of view or unknown, so callers have to check.
FaderRow* PointTable::row(const UUID& id) const { return static_cast<FaderRow*>(rows_->widget(id.text())); }

void PointTable::refresh() {
    const std::vector<FaderPoint>& points = faders_.automationState().faderPoints;
    empty_->setVisible(points.empty());
    rows_->setVisible(!points.empty());
    std::vector<std::string> keys;
    keys.reserve(points.size());
    for (const FaderPoint& point : points) keys.push_back(point.id.text());
    rows_->setKeys(std::move(keys));
}

void PointTable::followRecording() {
    const std::optional<UUID>& id = faders_.faderEngineState().lastRecordedID;
    // Engine changes without a new id end here and leave the user's scroll position alone.
    if (id == lastRecorded_) return;
    // An empty id is remembered as well, so the same point recorded again after a reset is
    // followed again.
    lastRecorded_ = id;
    if (id) rows_->centreOn(id->text());
}

}  // namespace tickwell
