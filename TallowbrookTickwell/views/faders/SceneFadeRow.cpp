/*
 * Shows one scene's title, its count of fader moves and an editable fade time, all read from the
 * scene fade setup in the automation state. The field reads and writes through two callbacks, and
 * a commit replaces the whole setup. Title and count are found by position but the time by name,
 * so a row fits only while the same scene stays at its position.
 */
#include "views/faders/SceneFadeRow.hpp"

#include <QHBoxLayout>
#include <QLabel>

#include "app/controller/FaderAutomation.hpp"
#include "views/common/CommitField.hpp"
#include "views/common/Fonts.hpp"
#include "views/common/Labels.hpp"
#include "views/common/Palette.hpp"
#include "views/faders/SceneFadeSheet.hpp"

namespace tickwell {

SceneFadeRow::SceneFadeRow(FaderAutomation& faders, RowCommits& rowCommits, Prompts& prompts, std::size_t position, const std::string& name, QWidget* parent)
    : QWidget(parent),
      faders_(faders), rowCommits_(rowCommits), prompts_(prompts),
      position_(position),
      name_(name),
      title_(Labels::make(Fonts::text(13))),
      moves_(Labels::make(Fonts::mono(13), Palette::dim)) {
    // The name makes the field's key as well as the key into `fades`, so it is fixed for the life
    // of the row.
    time_ = new CommitField(
        rowCommits_, prompts_, "sf-" + name_,
        [this] {
            const SceneFadeSetup& setup = faders_.automationState().sceneFade;
            const auto it = setup.fades.find(name_);
            // A scene without its own time yields an empty text, which lets the placeholder with
            // the default time show through.
            return it == setup.fades.end() ? QString() : SceneFadeSheet::fadeTime(it->second);
        },
        [this](const QString& text) {
            std::optional<SceneFadeSetup> next = SceneFadeSheet::withSceneFade(faders_.automationState().sceneFade, text, name_);
            // Without a result from `withSceneFade` the setup stays as it was, and false tells the
            // field that the text was not taken.
            if (!next) return false;
            faders_.setSceneFade(std::move(*next));
            return true;
        },
        {.placeholder = {}, .align = Qt::AlignRight, .mono = false, .focusOnAppear = false, .timecode = false});
    time_->setFixedWidth(timeWidth);
    moves_->setFixedWidth(movesWidth);
    moves_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The title's own width is ignored, so a long scene name cannot push the two fixed columns out
    // of line.
    title_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 3, 8, 3);
    row->setSpacing(8);
    row->addWidget(title_, 1);
    row->addWidget(moves_);
    row->addWidget(time_);
    refresh();
}

void SceneFadeRow::refresh() {
    const SceneFadeSetup& setup = faders_.automationState().sceneFade;
    // The setup may now hold fewer scenes than when the row was made; the row then keeps its last
    // content.
    if (position_ >= setup.scenes.size()) return;
    const SceneLevels& scene = setup.scenes[position_];
    // Numbers are stored from zero and shown from one: scene 0 reads "1".
    Labels::setText(*title_, QString::number(scene.number + 1) + QStringLiteral("  ") + QString::fromStdString(scene.name));
    // The first scene has nothing before it, so `changes` gets a null pointer for it.
    const SceneLevels* previous = position_ > 0 ? &setup.scenes[position_ - 1] : nullptr;
    Labels::setText(*moves_, QString::number(setup.changes(scene, previous)));
    const QString placeholder = SceneFadeSheet::fadeTime(setup.defaultFade);
    if (time_->placeholderText() != placeholder) time_->setPlaceholderText(placeholder);
    time_->refresh();
}

}  // namespace tickwell
