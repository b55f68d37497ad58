/*
 * Pins down when two `LanesCanvas` values count as equal, which decides whether a lane is drawn
 * again. Each row of the table edits a fresh `base()` and compares it with another one. Point,
 * mute and scene lists are represented by the revision number, while settings, selections and drag
 * previews are compared themselves. The digest tests fix the numbers that stand for the compound
 * fields.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "views/timeline/lanes/LanesCanvas.hpp"

namespace tickwell {
namespace {

const FaderTrack ch1{0, 0, std::nullopt};
const FaderTrack ch2{0, 1, std::nullopt};

// Two calls have to compare equal, or the rows that expect no redraw would fail. The optional and
// list fields are filled because the edits dereference them, and three preview samples are needed
// to have a middle one.
LanesCanvas base() {
    LanesCanvas canvas;
    canvas.lay = {ch1, 0, 64, 24};
    canvas.viewStart = 3600;
    canvas.span = 30;
    canvas.width = 800;
    canvas.rev = 7;
    canvas.preview = {{1, 0.5}, {2, 0.6}, {3, 0.7}};
    canvas.previewTrack = ch1;
    canvas.paint = LanesCanvas::MutePaint{10, 12, true};
    canvas.pt = ch1;
    canvas.fp = LanesCanvas::AreaPaint{{ch1, ch2}, 5, 9, true, false};
    canvas.selFree = {{ch1, 1, 2, false}};
    canvas.fillEmpty();
    return canvas;
}

// Ids are random, so two lists of the same length still differ in content. The modulo keeps the
// seconds within 0 to 59.
std::shared_ptr<const std::vector<FaderPoint>> points(int n) {
    std::vector<FaderPoint> list;
    for (int i = 0; i < n; ++i) list.emplace_back(UUID::random(), Timecode{1, 0, i % 60, 0}, ch1, -10);
    return std::make_shared<const std::vector<FaderPoint>>(std::move(list));
}

// `redraws` is the expected answer to whether the edited canvas differs from the base.
struct Change {
    std::string name;
    std::function<void(LanesCanvas&)> edit;
    bool redraws;
};

TEST(LanesCanvas, RedrawsExactlyWhenADrawnInputChanges) {
    // Whoever changes points or cues must also raise `rev`, or the lane keeps its old picture. A
    // freehand preview is told apart by an added or moved last sample; moving a middle sample
    // alone goes unnoticed.
    const std::vector<Change> changes = {
        {"points under the same revision", [](LanesCanvas& c) { c.pts = points(5); }, false},
        {"mute cues, waves, scene and marker times", [](LanesCanvas& c) {
             // Three cues and two scene times replace the base's lists, yet the canvases stay
             // equal because `rev` is still 7.
             c.mutes = std::make_shared<const std::vector<MuteCue>>(std::vector<MuteCue>(3));
             c.sceneTimes = std::make_shared<const std::vector<double>>(std::vector<double>{1, 2});
         }, false},
        {"a new revision", [](LanesCanvas& c) { ++c.rev; }, true},
        {"the view's start", [](LanesCanvas& c) { c.viewStart += 0.5; }, true},
        {"the view's width", [](LanesCanvas& c) { c.width = 801; }, true},
        {"the frame rate", [](LanesCanvas& c) { c.f = 30; }, true},
        {"an edit cursor", [](LanesCanvas& c) { c.cursorT = 3601; }, true},
        {"the wave gain", [](LanesCanvas& c) { c.gain = 2; }, true},
        {"one more level shape", [](LanesCanvas& c) {
             // Unlike points, level shapes count without a new revision.
             c.shapes = std::make_shared<const std::vector<LevelTake>>(std::vector<LevelTake>(1));
         }, true},
        {"the selected points", [](LanesCanvas& c) {
             // The selection also counts on its own, so selecting a point redraws the lane though
             // the automation has not changed.
             c.dotsSel = std::make_shared<const std::unordered_set<UUID>>(std::unordered_set<UUID>{UUID::random()});
         }, true},
        {"the mute paint's strip", [](LanesCanvas& c) { c.pt = ch2; }, true},
        {"the drawn strip", [](LanesCanvas& c) { c.previewTrack.reset(); }, true},
        {"a freehand sample added", [](LanesCanvas& c) { c.preview.push_back({4, 0.1}); }, true},
        {"the last freehand sample moved", [](LanesCanvas& c) { c.preview.back().pos = 0.2; }, true},
        {"a middle freehand sample moved", [](LanesCanvas& c) { c.preview[1].pos = 0.9; }, false},
        {"the mute paint's flag only", [](LanesCanvas& c) { c.paint->on = false; }, true},
        {"an area paint that cuts instead of adding", [](LanesCanvas& c) { c.fp->free = false; }, true},
        {"an area paint over one strip fewer", [](LanesCanvas& c) { c.fp->tracks.pop_back(); }, true},
        {"a selected area's start", [](LanesCanvas& c) { c.selFree[0].from = 1.5; }, true},
        {"the lane selected", [](LanesCanvas& c) { c.selected = true; }, true},
        {"the lane's height", [](LanesCanvas& c) { c.lay.h = 80; }, true},
        {"the lane's strip", [](LanesCanvas& c) { c.lay.track.idx = 5; }, true},
        {"a console value of 0 where there was none", [](LanesCanvas& c) { c.console = 0.0; }, true},
        {"the language", [](LanesCanvas& c) { c.estonian = true; }, true},
    };
    for (const Change& change : changes) {
        // A new base for each row keeps the edits from adding up.
        LanesCanvas changed = base();
        change.edit(changed);
        EXPECT_EQ(!(changed == base()), change.redraws) << change.name;
    }
}

// NaN differs from itself, so comparing even the same object must give false. A shortcut that
// compares addresses first would break this.
TEST(LanesCanvas, ANotANumberViewNeverEqualsItself) {
    LanesCanvas a = base();
    a.viewStart = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(a == a);
}

TEST(LanesCanvas, DigestsHoldTheirFewNumbers) {
    // Top, height and strip come first, then the two track numbers, with -1 for the absent third.
    EXPECT_EQ(LanesCanvas::layDigest({FaderTrack{2, 3, std::nullopt}, 0, 64, 24}),
              (std::vector<double>{0, 64, 24, 2, 3, -1}));
    // The track becomes one number, 1 * 1000 + 4 = 1004, followed by the two times and the two
    // flags as 0 or 1.
    EXPECT_EQ(LanesCanvas::fpDigest(LanesCanvas::AreaPaint{{FaderTrack{1, 4, std::nullopt}}, 5, 9, false, true}),
              (std::vector<double>{1004, 5, 9, 0, 1}));
    // No paint gives an empty list, which can't be confused with a paint's numbers.
    EXPECT_TRUE(LanesCanvas::fpDigest(std::nullopt).empty());
    // The times stay in the order given, 3 before 1, and are not sorted.
    EXPECT_EQ(LanesCanvas::paintDigest(LanesCanvas::MutePaint{3, 1, true}), (std::vector<double>{3, 1, 1}));
    // Track 0 * 1000 + 6, start 2 and the flag; the end, 3, is not among the numbers.
    EXPECT_EQ(LanesCanvas::selFreeDigest({{FaderTrack{0, 6, std::nullopt}, 2, 3, true}}),
              (std::vector<std::vector<double>>{{6, 2, 1}}));
}

}  // namespace
}  // namespace tickwell
