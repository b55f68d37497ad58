/*
 * Types times into cleared time fields in three places: the scene table, the LTC file list and the
 * output offset. Each test opens the real view in a window and hands a shared typing helper two
 * callbacks: one puts a known time back and returns the field, the other reads the time that
 * reached the model or the settings. Checking there rather than in the field covers the commit as
 * well as the typing.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "KeyTyping.hpp"
#include "WindowTesting.hpp"
#include "app/LTCFileMaker.hpp"
#include "support/Json.hpp"
#include "views/common/CommitField.hpp"
#include "views/ltcfiles/LTCFileCell.hpp"
#include "views/ltcfiles/LTCFileRowView.hpp"
#include "views/ltcfiles/LTCFileRows.hpp"
#include "views/ltcfiles/LTCFileView.hpp"
#include "views/outputs/OutputTimeCard.hpp"
#include "views/outputs/OutputsTab.hpp"
#include "views/scenes/CueRow.hpp"
#include "views/scenes/SceneTable.hpp"
#include "views/scenes/ScenesView.hpp"

namespace tickwell {
namespace {

// A time typed into a time field that was cleared first (Backspace down to the empty mask, or all
// selected and deleted) is the typed time, however fast it is typed: typing starts afresh at the
// field's start instead of pushing every digit through one pair.
struct ClearedTimes : testkit::WindowTest {
    std::unique_ptr<testkit::Host> host;

    // A failed ASSERT returns from this function only; the calling test carries on.
    void open(QWidget* content, QSize size) {
        host = std::make_unique<testkit::Host>(content);
        ASSERT_TRUE(host->open(size));
        testkit::drainEvents();
    }

    // The scene table as the settings store holds it.
    std::vector<SceneCue> storedCues() const {
        // Nothing stored under the key gives an empty list, which the callers tell apart by its
        // size.
        const std::optional<nlohmann::json> stored = store.json("sceneCues");
        return stored ? Json::as<std::vector<SceneCue>>(*stored) : std::vector<SceneCue>{};
    }
};

CueTime extraTime(Timecode tc) { return CueTime{.id = UUID::random(), .tc = tc, .delay = std::nullopt, .noTime = std::nullopt}; }

TEST_F(ClearedTimes, InASceneRowsTimeAndExtraTimeCells) {
    started(false);
    const UUID id = UUID::random();
    SceneCue row(id, {1, 0, 25, 0}, 1, "");
    row.moreTimes = std::vector{extraTime({1, 0, 25, 0})};
    auto* table = new SceneTable(ScenesView::tableAreas(*controller));
    controller->scenes().setCues({row});
    open(table, {1200, 400});
    // Both cells run through the same steps; only the field to type into and the time to read back
    // differ. The field is fetched by a call, not kept as a reference, so that a row rebuilt in
    // between leaves nothing dangling.
    const struct {
        const char* name;
        std::function<QLineEdit&()> field;
        std::function<Timecode(const SceneCue&)> time;
    } cells[] = {
        {"main time", [&]() -> QLineEdit& { return table->row(id)->timeField(); }, [](const SceneCue& cue) { return cue.tc; }},
        {"extra time", [&]() -> QLineEdit& { return table->row(id)->extraField(0); },
         [](const SceneCue& cue) { return cue.extraTimes()[0].tc; }},
    };
    for (const auto& cell : cells) {
        SCOPED_TRACE(cell.name);
        testkit::typeIntoClearedField(
            [&]() -> QLineEdit& {
                // Restores the row, so that a time typed earlier cannot pass for the result of the
                // next attempt.
                controller->scenes().setCues({row});
                testkit::drainEvents();
                return cell.field();
            },
            [&]() -> std::optional<Timecode> {
                const std::vector<SceneCue> stored = storedCues();
                // Guards the index below, and also rejects typing that added or dropped a row or
                // an extra time.
                if (stored.size() != 1 || stored[0].extraTimes().size() != 1) return std::nullopt;
                return cell.time(stored[0]);
            });
    }
}

TEST_F(ClearedTimes, InTheLTCFilesStartCell) {
    started(false);
    // Declared before the settings and the maker, so the folder is removed only after both are
    // gone.
    testkit::TempDir settingsDir;
    UserDefaults settings{settingsDir / "ltc.json"};
    LTCFileMaker maker{settings};
    auto* tab = new LTCFileView(controller->scenes(), controller->rowCommits(), controller->prompts(), maker, FrameRate::allCases);
    open(tab, {980, 640});
    // Loops over a copy, because removeRow changes the list being walked. With the old rows gone,
    // the one added next is row 0 in both the maker and the view.
    for (const LTCFileRow& row : std::vector(maker.rows())) maker.removeRow(row.id);
    maker.addRow();
    testkit::drainEvents();
    testkit::typeIntoClearedField(
        [&]() -> QLineEdit& {
            // The id is looked up at each call instead of being kept from the start.
            maker.setField(maker.rows().at(0).id, LTCFileMaker::Column::start, "01:00:25:00");
            testkit::drainEvents();
            return tab->rows().rowViews().at(0)->cell(LTCFileMaker::Column::start);
        },
        [&] { return Timecode::parse(maker.rows().at(0).start); });
}

TEST_F(ClearedTimes, InTheOutputsOffsetField) {
    started(false);
    auto* tab = new OutputsTab(controller->inputsOutputs(), FrameRate::allCases);
    open(tab, {980, 700});
    testkit::typeIntoClearedField(
        [&]() -> QLineEdit& {
            controller->inputsOutputs().setOffsetText("01:00:25:00");
            // Lets the view take over the new offset before its field is handed out.
            testkit::drainEvents();
            return tab->outputTimeCard().offsetField();
        },
        [&] { return Timecode::parse(store.text("offsetText").value_or("")); });
}

}  // namespace
}  // namespace tickwell
