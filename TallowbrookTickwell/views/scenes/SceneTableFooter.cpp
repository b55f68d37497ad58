/*
 * Shows one line of status under the rows, or in its place a banner that offers to undo a
 * deletion. refresh gathers the table, show and recall state, lets SceneTableTexts::footerLine
 * choose between them, and fills only the part that is shown. The banner's buttons call the scenes
 * area and change nothing here themselves: the footer follows at the next refresh.
 */
#include "views/scenes/SceneTableFooter.hpp"

#include <QHBoxLayout>
#include <QLabel>

#include "app/controller/ScenesAndConsole.hpp"
#include "app/controller/ShowFiles.hpp"
#include "views/common/BoxButton.hpp"
#include "views/common/Fonts.hpp"
#include "views/common/Labels.hpp"
#include "views/common/Palette.hpp"
#include "views/common/TextColor.hpp"
#include "views/scenes/SceneOutputTexts.hpp"
#include "views/scenes/SceneTableTexts.hpp"

namespace tickwell {

namespace {

constexpr int padding = 10;
constexpr int bannerSpacing = 8;

}  // namespace

SceneTableFooter::SceneTableFooter(ScenesAndConsole& scenes, const ShowFiles& showFiles, QWidget* parent)
    : QWidget(parent),
      scenes_(scenes),
      showFiles_(showFiles),
      line_(Labels::make(Fonts::text(12))),
      undo_(new QWidget),
      message_(Labels::make(Fonts::text(12), Palette::amber)),
      undoButton_(new BoxButton({}, [this] { scenes_.undoDeleteRow(); })),
      hideButton_(new BoxButton(QStringLiteral("✕"), [this] { scenes_.forgetDeletedRows(); })) {
    line_->setWordWrap(true);
    message_->setWordWrap(true);
    // A longer message is cut after two lines of its font, so it cannot take height from the rows.
    message_->setMaximumHeight(2 * message_->fontMetrics().lineSpacing());
    auto* banner = new QHBoxLayout(undo_);
    banner->setContentsMargins(0, 0, 0, 0);
    banner->setSpacing(bannerSpacing);
    banner->addWidget(message_, 1);
    banner->addWidget(undoButton_);
    banner->addWidget(hideButton_);

    auto* stack = new QHBoxLayout(this);
    stack->setContentsMargins(padding, padding, padding, padding);
    // Both have the same stretch, and as one is always hidden after refresh, the other gets the
    // full width.
    stack->addWidget(line_, 1);
    stack->addWidget(undo_, 1);
    refresh();
}

void SceneTableFooter::refresh() {
    const SceneTableState& table = scenes_.sceneTableState();
    const ShowState& show = showFiles_.showState();
    const SceneRecallStatus& status = scenes_.sceneRecallStatus();
    // Without a destination the comparison for byName below is false.
    const std::optional<std::int32_t> destination = scenes_.sceneRecallState().sceneDestination;
    const SceneTableTexts::FooterLine footer = SceneTableTexts::footerLine({
        .sessionError = show.sessionError,
        .hasDeletedRows = !table.deletedRows.empty(),
        .nameProblems = scenes_.nameProblemCount(),
        .unchangedConsoleHint = SceneOutputTexts::unchangedConsoleHint(status.sceneFeedback, status.feedbackAge, destination),
        .sessionNotice = show.sessionNotice,
        .plannedRows = scenes_.plannedRowCount(),
        .sameTimeRows = SceneTableTexts::hasSameTimeRows(table.cues),
        .byName = destination == SceneRecallState::networkDestination,
    });
    undo_->setVisible(footer.undo);
    line_->setVisible(!footer.undo);
    if (footer.undo) {
        Labels::setText(*message_, SceneTableTexts::deletionMessage(table.deletedRows, table.handDeleted));
        // The button is made without a title. Setting the texts at each refresh also brings them
        // into a newly chosen language.
        undoButton_->setText(SceneTableTexts::undoTitle());
        undoButton_->setToolTip(SceneTableTexts::undoHelp());
        hideButton_->setToolTip(SceneTableTexts::hideHelp());
        return;
    }
    Labels::setText(*line_, footer.text);
    // Compared first, so that refreshes with the same colour do not restyle the label.
    if (line_->palette().color(QPalette::WindowText) != footer.color) setTextColor(*line_, footer.color);
}

}  // namespace tickwell
