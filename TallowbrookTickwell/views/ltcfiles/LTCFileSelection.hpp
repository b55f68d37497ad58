#pragma once

#include <optional>
#include <set>
#include <vector>

#include "support/UUID.hpp"

namespace tickwell {

// Which rows of the LTC Files table are selected, and the anchor of Shift-click ranges. Rows are
// given as their ids in list order; heights are in row-stack coordinates (0 is the top of the
// first row). Main thread.
class LTCFileSelection {
public:
    const std::set<UUID>& ids() const { return selection_; }
    const std::optional<UUID>& anchor() const { return anchor_; }
    bool empty() const { return selection_.empty(); }

    // The row index at height `y`; none above the first row, below the last or without rows.
    static std::optional<std::size_t> rowAt(double y, double rowHeight, std::size_t rows);

    // A click at row `hit` (none: the empty area below the rows) with these modifiers held.
    void click(const std::vector<UUID>& rows, std::optional<std::size_t> hit, bool shift, bool command);
    // A marquee drag begins: it adds to the current selection when Command is held.
    void beginMarquee(bool command);
    // The marquee spans heights `top` … `bottom`: the base together with the rows it touches.
    void marquee(const std::vector<UUID>& rows, double top, double bottom, double rowHeight);
    void selectAll(const std::vector<UUID>& rows);
    // Empties the selection; the anchor stays.
    void clear() { selection_.clear(); }
    // Empties the selection and drops the anchor, after the selected rows were removed.
    void reset();
    void remove(const UUID& id) { selection_.erase(id); }
    // Keeps only ids that are still rows.
    void keepExisting(const std::vector<UUID>& rows);

private:
    std::set<UUID> selection_;
    std::optional<UUID> anchor_;
    std::set<UUID> dragBase_;
};

}  // namespace tickwell
