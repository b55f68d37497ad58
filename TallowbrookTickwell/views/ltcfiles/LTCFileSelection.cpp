/*
 * Works out which rows are selected after clicks, marquee drags and list changes. Selected rows
 * are held as ids, so they survive a reordering, while positions are looked up in the list passed
 * to each call. A drag needs `beginMarquee` first: it stores the base that each `marquee` call
 * starts from again. Nothing here signals a change; callers do that.
 */
#include "views/ltcfiles/LTCFileSelection.hpp"

#include <algorithm>

namespace tickwell {

namespace {

std::optional<std::size_t> indexOf(const std::vector<UUID>& rows, const std::optional<UUID>& id) {
    if (!id) return std::nullopt;
    const auto found = std::find(rows.begin(), rows.end(), *id);
    if (found == rows.end()) return std::nullopt;
    return static_cast<std::size_t>(found - rows.begin());
}

}  // namespace

// With rows 32 high, height 70 gives row 2. Negative heights are turned away before the cast to an
// unsigned index.
std::optional<std::size_t> LTCFileSelection::rowAt(double y, double rowHeight, std::size_t rows) {
    if (rows == 0 || rowHeight <= 0 || y < 0) return std::nullopt;
    const auto i = static_cast<std::size_t>(y / rowHeight);
    if (i >= rows) return std::nullopt;
    return i;
}

void LTCFileSelection::click(const std::vector<UUID>& rows, std::optional<std::size_t> hit, bool shift, bool command) {
    if (!hit) {
        // With a modifier held, a click that misses the rows keeps the selection.
        if (!shift && !command) reset();
        return;
    }
    const UUID r = rows.at(*hit);
    // The anchor stays put here, so later Shift-clicks pivot on it: with the anchor at row 1,
    // Shift-clicking row 4 selects 1 to 4, and then row 2 selects 1 to 2. Shift without an anchor,
    // or on the anchor itself, falls through to the cases below.
    if (shift && anchor_ && *anchor_ != r) {
        std::set<UUID> next = command ? selection_ : std::set<UUID>{};
        // A range needs the anchor's row; an anchor whose row is gone adds the clicked row alone.
        const std::optional<std::size_t> from = indexOf(rows, anchor_);
        const std::size_t lo = from ? std::min(*from, *hit) : *hit;
        const std::size_t hi = from ? std::max(*from, *hit) : *hit;
        for (std::size_t i = lo; i <= hi; ++i) next.insert(rows[i]);
        selection_ = std::move(next);
    } else if (command) {
        if (!selection_.erase(r)) selection_.insert(r);
        // The clicked row becomes the anchor even when this click deselected it.
        anchor_ = r;
    } else {
        selection_ = {r};
        anchor_ = r;
    }
}

void LTCFileSelection::beginMarquee(bool command) { dragBase_ = command ? selection_ : std::set<UUID>{}; }

void LTCFileSelection::marquee(const std::vector<UUID>& rows, double top, double bottom, double rowHeight) {
    // Starting from the base each time lets a shrinking marquee release rows it had covered.
    selection_ = dragBase_;
    const double total = static_cast<double>(rows.size()) * rowHeight;
    if (rows.empty() || rowHeight <= 0 || bottom < 0 || top >= total) return;
    // Five rows of 32 make 160: a marquee from 40 to 70 takes rows 1 and 2, and one that reaches
    // below 160 is cut to 159, row 4.
    const auto first = static_cast<std::size_t>(std::max(top, 0.0) / rowHeight);
    const std::size_t last = std::min(rows.size() - 1, static_cast<std::size_t>(std::min(bottom, total - 1) / rowHeight));
    for (std::size_t i = first; i <= last && last >= first; ++i) selection_.insert(rows[i]);
}

void LTCFileSelection::selectAll(const std::vector<UUID>& rows) { selection_ = {rows.begin(), rows.end()}; }

void LTCFileSelection::reset() {
    selection_.clear();
    anchor_.reset();
}

void LTCFileSelection::keepExisting(const std::vector<UUID>& rows) {
    // The anchor may now name a row that is gone; `click` copes with that.
    std::erase_if(selection_, [&](const UUID& id) { return std::find(rows.begin(), rows.end(), id) == rows.end(); });
}

}  // namespace tickwell
