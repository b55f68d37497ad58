/*
 * Types a new time over an old one in three places: a scene row, the start cell of an LTC file and
 * the output offset. A round first puts 01:00:25:00 back through the model and drains events so
 * that the field shows it, then retypes the field at one of the listed paces. Afterwards both the
 * stored value and the field's text are compared, since either could be wrong alone. The fixture
 * holds the window in which the view is opened.
 */
#include <gtest/gtest.h>

#include <memory>

#include "KeyTyping.hpp"
#include "WindowTesting.hpp"
#include "app/LTCFileMaker.hpp"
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

using testkit::paces;

// A time typed over the whole selected text of a time-code field is the typed time, whatever its
// first digit and however fast it is typed: every show time before 10:00 begins with the "0"
// that the selection also begins with.
struct RetypedTimes : testkit::WindowTest {
    // Created in open(), because the views need the controller, which a test sets up first with
    // started().
    std::unique_ptr<testkit::Host> host;

    void open(QWidget* content, QSize size) {
        host = std::make_unique<testkit::Host>(content);
        ASSERT_TRUE(host->open(size));
        testkit::drainEvents();
    }
};

TEST_F(RetypedTimes, InASceneRowsTimeCell) {
    started(false);
    const UUID id = UUID::random();
    const SceneCue row(id, {1, 0, 25, 0}, 1, "");
    auto* table = new SceneTable(ScenesView::tableAreas(*controller));
    controller->scenes().setCues({row});
    open(table, {1200, 400});
    for (const testkit::Pace& pace : paces) {
        SCOPED_TRACE(pace.name);
        // The same id is used again, so table->row(id) finds the row in every round while its time
        // goes back to 01:00:25:00.
        controller->scenes().setCues({row});
        testkit::drainEvents();
        // Stops the test if the old time is not showing, as retyping would then prove nothing.
        ASSERT_EQ(table->row(id)->timeField().text(), QStringLiteral("01:00:25:00"));
        // The eight digits are read in pairs: 01 00 26 00 becomes 01:00:26:00.
        testkit::retypeAndReturn(table->row(id)->timeField(), QStringLiteral("01002600"), pace);
        ASSERT_EQ(controller->scenes().sceneTableState().cues.size(), 1u);
        EXPECT_EQ(controller->scenes().sceneTableState().cues[0].tc, (Timecode{1, 0, 26, 0}));
        EXPECT_EQ(table->row(id)->timeField().text(), QStringLiteral("01:00:26:00"));
    }
}

TEST_F(RetypedTimes, InTheLTCFilesStartCell) {
    started(false);
    // The folder, the settings and the maker each serve the next one, so they are declared in this
    // order and destroyed in reverse.
    testkit::TempDir settingsDir;
    UserDefaults settings{settingsDir / "ltc.json"};
    LTCFileMaker maker{settings};
    auto* tab = new LTCFileView(controller->scenes(), controller->rowCommits(), controller->prompts(), maker, FrameRate::allCases);
    open(tab, {980, 640});
    // Walks a copy, because removeRow changes the list that is being emptied. The single row added
    // afterwards is then the one at index 0.
    for (const LTCFileRow& row : std::vector(maker.rows())) maker.removeRow(row.id);
    maker.addRow();
    testkit::drainEvents();
    for (const testkit::Pace& pace : paces) {
        SCOPED_TRACE(pace.name);
        maker.setField(maker.rows().at(0).id, LTCFileMaker::Column::start, "01:00:25:00");
        testkit::drainEvents();
        LTCFileCell& start = tab->rows().rowViews().at(0)->cell(LTCFileMaker::Column::start);
        ASSERT_EQ(start.text(), QStringLiteral("01:00:25:00"));
        testkit::retypeAndReturn(start, QStringLiteral("01002600"), pace);
        // Keys all read at once reach the list as typed, digits only; that start reads the same.
        const std::string stored = maker.rows().at(0).start;
        EXPECT_EQ(Timecode::parse(stored), (Timecode{1, 0, 26, 0})) << stored;
        // With a pause between keys the stored text must have its colons. Without one, 01002600
        // passes too, since only the parsed time is compared.
        if (pace.pause) {
            EXPECT_EQ(stored, "01:00:26:00");
        }
        EXPECT_EQ(start.text().toStdString(), stored);
    }
}

TEST_F(RetypedTimes, InTheOutputsOffsetField) {
    started(true);
    auto* tab = new OutputsTab(controller->inputsOutputs(), FrameRate::allCases);
    open(tab, {980, 700});
    QLineEdit& offset = tab->outputTimeCard().offsetField();
    const struct {
        const char* keys;
        const char* stored;
    } typings[] = {{"01002600", "01:00:26:00"}, {"0002", "00:00:00:02"}};
    for (const auto& typing : typings) {
        for (const testkit::Pace& pace : paces) {
            SCOPED_TRACE(std::string(pace.name) + ", " + typing.keys);
            // Needed before every typing: the round before left its own result in the field, which
            // could otherwise pass for this one's.
            controller->inputsOutputs().setOffsetText("01:00:25:00");
            testkit::drainEvents();
            ASSERT_EQ(offset.text(), QStringLiteral("01:00:25:00"));
            testkit::retypeAndReturn(offset, QString::fromLatin1(typing.keys), pace);
            EXPECT_EQ(controller->outputState().offsetText, typing.stored);
            EXPECT_EQ(offset.text().toStdString(), typing.stored);
        }
    }
}

}  // namespace
}  // namespace tickwell
