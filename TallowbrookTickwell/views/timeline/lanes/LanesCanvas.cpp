/*
 * Decides whether a lane must be painted again and replaces its null lists with empty ones. The
 * equality starts with the cheap revision check and stops at the first difference; paints,
 * selected areas and the lane's band are first reduced to digests, plain vectors of numbers. It
 * also copes with lists that are still null, so it does not depend on fillEmpty() having run.
 */
#include "views/timeline/lanes/LanesCanvas.hpp"

#include <algorithm>

namespace tickwell {

namespace {

template <class T>
void fill(LanesCanvas::Shared<T>& list) {
    // One empty list per type serves every canvas, so filling allocates only once.
    static const auto empty = std::make_shared<const T>();
    if (!list) list = empty;
}

double flag(bool on) { return on ? 1 : 0; }

// Null and empty count as the same selection; equal pointers, the usual case while the selection
// stays, skip the comparison of contents.
bool sameSets(const LanesCanvas::Shared<std::unordered_set<UUID>>& a,
              const LanesCanvas::Shared<std::unordered_set<UUID>>& b) {
    if (a == b) return true;
    const bool aEmpty = !a || a->empty();
    const bool bEmpty = !b || b->empty();
    if (aEmpty || bEmpty) return aEmpty == bEmpty;
    return *a == *b;
}

std::size_t sizeOf(const LanesCanvas::Shared<std::vector<LevelTake>>& takes) { return takes ? takes->size() : 0; }

}  // namespace

void LanesCanvas::fillEmpty() {
    fill(pts);
    fill(recLine);
    fill(laneWaves);
    fill(inputs);
    fill(shapes);
    fill(dotsSel);
    fill(mutes);
    fill(setup);
    fill(sceneTimes);
    fill(markerLines);
}

bool operator==(const LanesCanvas& a, const LanesCanvas& b) {
    if (a.rev != b.rev) return false;
    // Plain numeric equality: a NaN equals nothing.
    if (!(a.viewStart == b.viewStart && a.span == b.span && a.width == b.width)) return false;
    if (a.f != b.f) return false;
    if (a.cursorT.has_value() != b.cursorT.has_value() || (a.cursorT && !(*a.cursorT == *b.cursorT))) return false;
    if (!(a.gain == b.gain)) return false;
    if (sizeOf(a.shapes) != sizeOf(b.shapes) || sizeOf(a.inputs) != sizeOf(b.inputs)) return false;
    if (!sameSets(a.dotsSel, b.dotsSel)) return false;
    if (a.pt != b.pt) return false;
    if (a.previewTrack != b.previewTrack) return false;
    // A freehand line is compared by its length and newest sample, so one that grows from 8 to 9
    // samples differs without walking it.
    if (a.preview.size() != b.preview.size()) return false;
    if (!a.preview.empty() && !(a.preview.back() == b.preview.back())) return false;
    if (LanesCanvas::paintDigest(a.paint) != LanesCanvas::paintDigest(b.paint)) return false;
    if (LanesCanvas::fpDigest(a.fp) != LanesCanvas::fpDigest(b.fp)) return false;
    if (LanesCanvas::selFreeDigest(a.selFree) != LanesCanvas::selFreeDigest(b.selFree)) return false;
    if (a.selected != b.selected) return false;
    if (LanesCanvas::layDigest(a.lay) != LanesCanvas::layDigest(b.lay)) return false;
    if (a.console.has_value() != b.console.has_value() || (a.console && !(*a.console == *b.console))) return false;
    return a.estonian == b.estonian;
}

// An absent aux is written as -1, so every digest has six numbers.
std::vector<double> LanesCanvas::layDigest(const LaneBand& lay) {
    return {lay.top,
            lay.h,
            lay.strip,
            static_cast<double>(lay.track.type),
            static_cast<double>(lay.track.idx),
            lay.track.aux ? static_cast<double>(*lay.track.aux) : -1.0};
}

// No paint gives an empty digest and a paint at least four numbers, so starting or ending one
// always shows. Type 2 with idx 5 becomes 2005; the codes stay apart while idx is 0 to 999.
std::vector<double> LanesCanvas::fpDigest(const std::optional<AreaPaint>& fp) {
    if (!fp) return {};
    std::vector<double> digest;
    digest.reserve(fp->tracks.size() + 4);
    for (const FaderTrack& track : fp->tracks) digest.push_back(static_cast<double>(track.type * 1000 + track.idx));
    digest.insert(digest.end(), {fp->from, fp->to, flag(fp->free), flag(fp->mute)});
    return digest;
}

std::vector<double> LanesCanvas::paintDigest(const std::optional<MutePaint>& paint) {
    if (!paint) return {};
    return {paint->from, paint->to, flag(paint->on)};
}

std::vector<std::vector<double>> LanesCanvas::selFreeDigest(const std::vector<SelectedArea>& selFree) {
    std::vector<std::vector<double>> digest;
    digest.reserve(selFree.size());
    for (const SelectedArea& area : selFree) {
        digest.push_back({static_cast<double>(area.track.idx), area.from, flag(area.mute)});
    }
    return digest;
}

}  // namespace tickwell
