#pragma once

#include <QString>
#include <cstddef>
#include <optional>
#include <vector>

#include "scenes/SceneCue.hpp"
#include "support/UUID.hpp"

// The order in which the scene table shows its rows: a sort is a snapshot of the order at the
// moment a column was chosen, so later edits never move a row under the engineer's hands.
namespace tickwell::SceneTableOrder {

enum class SortKey { time, scene, lv1, name, note };

struct Sort {
    SortKey key = SortKey::time;
    bool ascending = true;
    friend bool operator==(const Sort&, const Sort&) = default;
};

// The sort after a click on the column of `key`: ascending, then descending, then none.
std::optional<Sort> toggled(const std::optional<Sort>& sort, SortKey key);

// Text order as people read it: case ignored, runs of digits by their value ("Song 2" before
// "Song 10"). Descending compares the other way round, so equal texts stay in table order in both
// directions.
bool textBefore(const QString& a, const QString& b, bool ascending);
bool sortsBefore(const SceneCue& a, const SceneCue& b, SortKey key, bool ascending);

// The ids of `cues` in the order of `sort`, stable; by time, untimed rows follow in table order.
std::vector<UUID> sortedIDs(const std::vector<SceneCue>& cues, const Sort& sort);

// The indices into `cues` of the rows to show: the captured order first (rows gone since are
// left out), then rows not in it, in table order. Empty `sorted`: the table's own order.
std::vector<std::size_t> displayedRows(const std::vector<SceneCue>& cues, const std::vector<UUID>& sorted);

// Whole rows a drag of `offset` points moves by, for rows `rowHeight` high (at least 1), halves
// away from zero.
int dragRows(double offset, double rowHeight);

}  // namespace tickwell::SceneTableOrder
