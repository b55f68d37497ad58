/*
 * Builds and runs the menus and keeps the wave start popup in step with the model. A menu goes
 * from the model to inputs, from there to entries tied to the edit or row actions, and then to a
 * TimelineMenu that runs until it closes. The popup follows the shared waves state: `edit` tells
 * which wave is being edited and `startText` holds the typed text, while popup_ only tracks the
 * widget. Clearing `edit` is what ends an edit.
 */
#include "views/timeline/menus/TimelineMenus.hpp"

#include <algorithm>

#include "views/timeline/LaneCommands.hpp"
#include "views/timeline/TimelineContext.hpp"
#include "views/timeline/TimelineModel.hpp"
#include "views/timeline/menus/LaneRowMenu.hpp"
#include "views/timeline/menus/PointsMenu.hpp"
#include "views/timeline/menus/TimelineMenu.hpp"
#include "views/timeline/menus/WaveStartPopup.hpp"

namespace tickwell {

// The context is held by reference and must outlive this object.
TimelineMenus::TimelineMenus(TimelineContext& context) : context_(context), edits_(context), rowActions_(context) {}

// Deleted rather than closed: a close would report back to a timeline that is going.
TimelineMenus::~TimelineMenus() { delete popup_.data(); }

std::vector<MenuEntry> TimelineMenus::pointsMenu(std::vector<HoverTarget> targets) {
    return PointsMenu::entries(PointsMenu::inputs(context_.model, std::move(targets)), edits_);
}

std::vector<MenuEntry> TimelineMenus::rowMenu(const FaderTrack& track) {
    return LaneRowMenu::entries(LaneRowMenu::inputs(context_.model, track), rowActions_);
}

void TimelineMenus::showPointsMenu(const QPoint& global, std::vector<HoverTarget> targets, QWidget* parent) {
    showMenu(global, pointsMenu(std::move(targets)), parent);
}

void TimelineMenus::showRowMenu(const QPoint& global, const FaderTrack& track, QWidget* parent) {
    showMenu(global, rowMenu(track), parent);
}

void TimelineMenus::showMenu(const QPoint& global, const std::vector<MenuEntry>& entries, QWidget* parent) {
    if (entries.empty()) return;
    // The menu lives on the stack just for exec, which runs a nested event loop until the menu
    // closes.
    TimelineMenu menu(entries, parent);
    menu.exec(global);
}

bool TimelineMenus::waveStartEditorShown(const FaderTrack& row) const {
    // Must come first: the search below dereferences `edit`. An id that no longer matches a wave
    // gives false.
    if (!context_.model.state().waves.edit) return false;
    const std::vector<AudioWave>& waves = context_.model.levels().audioWaves;
    const auto wave = std::find_if(waves.begin(), waves.end(),
                                   [&](const AudioWave& entry) { return entry.id == *context_.model.state().waves.edit; });
    return wave != waves.end() && wave->lane == row;
}

void TimelineMenus::setWaveStartEditorShown(bool shown) {
    // Opening is not done here. With no edit under way the call does nothing, so the report from a
    // popup closing after a successful commit announces no second change.
    if (shown || !context_.model.state().waves.edit) return;
    context_.model.state().waves.edit.reset();
    context_.model.touched(TimelineViewModel::Change::waves);
}

void TimelineMenus::showWaveStartEditor(const QWidget& row, const FaderTrack& track) {
    // popup_ turns null by itself when the popup is deleted, so a later call can open a new one.
    if (popup_ || !waveStartEditorShown(track)) return;
    popup_ = new WaveStartPopup(
        QString::fromStdString(context_.model.state().waves.startText),
        {
            .edited = [this](const QString& text) { context_.model.state().waves.startText = text.toStdString(); },
            .commit =
                [this] {
                    context_.lanes->commitWaveStart();
                    // A cleared `edit` means the start was taken; while it is still set, the popup
                    // stays open with the text as typed.
                    if (!context_.model.state().waves.edit && popup_) popup_->close();
                },
            .closed = [this] { setWaveStartEditorShown(false); },
        });
    popup_->showBeside(row);
}

WaveStartPopup* TimelineMenus::waveStartPopup() const { return popup_; }

}  // namespace tickwell
