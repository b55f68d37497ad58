/*
 * Orders the scene table in two steps that share no state. sortedIDs turns the cues and a chosen
 * sort into a list of ids, and displayedRows maps such a list back onto the cues as they stand
 * when it is called. Since the list holds ids and not indices, it still fits after rows were
 * added, removed or moved. Text columns compare run by run through compareNaturally, scene numbers
 * directly.
 */
#include "views/scenes/SceneTableOrder.hpp"

#include <QCollator>
#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace tickwell::SceneTableOrder {

namespace {

const QCollator& collator() {
    static const QCollator shared;
    return shared;
}

// The run of characters from `at` that are all digits, or all not.
QStringView run(const QString& text, qsizetype at) {
    // `at` must lie inside the text; the loop in compareNaturally checks that before each call.
    const bool digits = text[at].isDigit();
    qsizetype end = at;
    while (end < text.size() && text[end].isDigit() == digits) ++end;
    return QStringView(text).mid(at, end - at);
}

// Two runs of digits by their value: without leading zeros, the longer is the greater.
int compareNumbers(QStringView a, QStringView b) {
    while (a.size() > 1 && a.front() == u'0') a = a.mid(1);
    while (b.size() > 1 && b.front() == u'0') b = b.mid(1);
    // "007" against "12" becomes "7" against "12", and the length alone decides. Nothing is
    // converted to an integer, so a long run of digits cannot overflow.
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    return a.compare(b);
}

// Runs of digits compare by their value, the text between them by the user's language with case
// ignored.
int compareNaturally(const QString& a, const QString& b) {
    const QString x = a.toCaseFolded();
    const QString y = b.toCaseFolded();
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < x.size() && j < y.size()) {
        const QStringView left = run(x, i);
        const QStringView right = run(y, j);
        i += left.size();
        j += right.size();
        const bool numbers = left.front().isDigit() && right.front().isDigit();
        // A digit run against a text run goes to the collator; only two digit runs compare by
        // value.
        const int order = numbers ? compareNumbers(left, right) : collator().compare(left, right);
        if (order != 0) return order;
    }
    // All shared runs were equal, so the text with something left comes later: "take" against
    // "take2" gives 0 - 1 = -1.
    return (i < x.size()) - (j < y.size());
}

QString sortText(const SceneCue& cue, SortKey key) {
    switch (key) {
        case SortKey::time: return QString::fromStdString(cue.tc.text(false));
        case SortKey::lv1: return QString::fromStdString(cue.sceneName.value_or(""));
        case SortKey::name: return QString::fromStdString(cue.displayName());
        case SortKey::note: return QString::fromStdString(cue.note);
        case SortKey::scene: break;
    }
    return {};
}

}  // namespace

std::optional<Sort> toggled(const std::optional<Sort>& sort, SortKey key) {
    if (sort && sort->key == key) {
        if (sort->ascending) return Sort{key, false};
        return std::nullopt;
    }
    return Sort{key, true};
}

bool textBefore(const QString& a, const QString& b, bool ascending) {
    // Descending swaps the operands and does not negate the result: negated, equal texts would
    // each come before the other, which std::stable_sort does not allow.
    return ascending ? compareNaturally(a, b) < 0 : compareNaturally(b, a) < 0;
}

bool sortsBefore(const SceneCue& a, const SceneCue& b, SortKey key, bool ascending) {
    if (key == SortKey::scene) return ascending ? a.scene < b.scene : b.scene < a.scene;
    return textBefore(sortText(a, key), sortText(b, key), ascending);
}

std::vector<UUID> sortedIDs(const std::vector<SceneCue>& cues, const Sort& sort) {
    std::vector<const SceneCue*> rows;
    rows.reserve(cues.size());
    for (const SceneCue& cue : cues) rows.push_back(&cue);
    // By time, the untimed rows stay behind the timed ones in both directions.
    const auto sorted = sort.key == SortKey::time
                            ? std::stable_partition(rows.begin(), rows.end(), [](const SceneCue* cue) { return cue->hasTime(); })
                            : rows.end();
    // Rows from `sorted` on are the untimed ones and keep the order that the stable partition left
    // them in.
    std::stable_sort(rows.begin(), sorted,
                     [&](const SceneCue* a, const SceneCue* b) { return sortsBefore(*a, *b, sort.key, sort.ascending); });
    std::vector<UUID> ids;
    ids.reserve(rows.size());
    for (const SceneCue* cue : rows) ids.push_back(cue->id);
    return ids;
}

std::vector<std::size_t> displayedRows(const std::vector<SceneCue>& cues, const std::vector<UUID>& sorted) {
    std::vector<std::size_t> shown;
    shown.reserve(cues.size());
    if (sorted.empty()) {
        for (std::size_t i = 0; i < cues.size(); ++i) shown.push_back(i);
        return shown;
    }
    std::unordered_map<UUID, std::size_t> index;
    index.reserve(cues.size());
    // For a repeated id emplace keeps the first index; the later row is then picked up by the last
    // loop.
    for (std::size_t i = 0; i < cues.size(); ++i) index.emplace(cues[i].id, i);
    std::vector<bool> placed(cues.size(), false);
    for (const UUID& id : sorted) {
        const auto found = index.find(id);
        // Skips ids whose row is gone and ids listed twice. With cues A, B, C, D and the list C,
        // X, A, this loop gives 2, 0 and the next one adds 1, 3.
        if (found == index.end() || placed[found->second]) continue;
        placed[found->second] = true;
        shown.push_back(found->second);
    }
    for (std::size_t i = 0; i < cues.size(); ++i) {
        if (!placed[i]) shown.push_back(i);
    }
    return shown;
}

int dragRows(double offset, double rowHeight) {
    // The lower bound of 1 keeps a row height of zero from dividing. An offset of -45 over rows of
    // 30 is -1.5 and moves by -2.
    return static_cast<int>(std::round(offset / std::max(1.0, rowHeight)));
}

}  // namespace tickwell::SceneTableOrder
