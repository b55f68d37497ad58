/*
 * Spreads a pasted block down one column, a value per row. The text is first cut into values, then
 * each is checked against the column, and only then is the user asked about replacing. The two
 * lists stay parallel, so line i always belongs to row start + i, even when lines before it are
 * skipped. The list is built as a copy and put in place by one setRows() call, so it is saved
 * once.
 */
#include <string>
#include <vector>

#include "app/LTCFileMaker.hpp"
#include "platform/LanguageFlag.hpp"
#include "time/Timecode.hpp"

namespace tickwell {

namespace {

// One value per line, whatever its line ends: the text before the line's first tab (the first
// cell of a spreadsheet row), trimmed. Empty lines at the end count for nothing.
std::vector<std::string> pastedValues(std::string_view text) {
    // Brings CR LF and a lone CR down to one LF, so "a\r\nb\rc" becomes "a\nb\nc". Without the
    // skip, each CR LF would leave an empty line between two values.
    std::string unified;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            unified += '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            unified += text[i];
        }
    }
    std::vector<std::string> values;
    for (std::size_t from = 0;;) {
        const std::size_t end = unified.find('\n', from);
        const std::string_view line = std::string_view(unified).substr(from, end == std::string::npos ? std::string::npos : end - from);
        // Without a tab, find() gives npos and the whole line is kept. Empty lines in the middle
        // stay as empty values, so the lines after them still meet their own rows.
        values.push_back(LTCFileMaker::trimmed(line.substr(0, line.find('\t'))));
        if (end == std::string::npos) break;
        from = end + 1;
    }
    while (!values.empty() && values.back().empty()) values.pop_back();
    return values;
}

// The value as the column stores it, or nothing when it does not belong in the column.
std::optional<std::string> taken(const std::string& value, LTCFileMaker::Column column) {
    // A start is stored in the form Timecode writes, while a name or length stays as pasted. An
    // empty value fits no column, so an empty line never clears a cell.
    switch (column) {
        case LTCFileMaker::Column::name:
            if (value.empty()) return std::nullopt;
            return value;
        case LTCFileMaker::Column::start:
            if (const auto tc = Timecode::parse(value)) return tc->text(false);
            return std::nullopt;
        case LTCFileMaker::Column::length:
            if (LTCFileMaker::lengthSeconds(value)) return value;
            return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace

std::string LTCFileMaker::trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    // `first` exists here, so the last match does too. For "\t5:00 " they are 1 and 4, which gives
    // 4 characters.
    return std::string(text.substr(first, text.find_last_not_of(" \t") - first + 1));
}

void LTCFileMaker::pasteColumn(const std::string& text, Column column, const UUID& from) {
    const std::vector<std::string> values = pastedValues(text);
    if (values.empty() || !indexOf(from)) return;
    std::vector<std::optional<std::string>> fitting;
    for (const std::string& value : values) fitting.push_back(taken(value, column));

    std::size_t replacements = 0;
    // Counts only values that would be lost: empty cells, equal values and lines that will be
    // skipped do not ask. Lines beyond the last row meet no old value, so the loop stops there.
    for (std::size_t i = 0, at = *indexOf(from); i < fitting.size() && at + i < rows_.size(); ++i) {
        const std::string current = trimmed(rows_[at + i].*member(column));
        if (fitting[i] && !current.empty() && current != *fitting[i]) ++replacements;
    }
    const std::string m = std::to_string(values.size());
    if (replacements > 0) {
        const std::string n = std::to_string(replacements);
        const std::vector<std::string> buttons{localized<std::string>("Replace", "Asenda"), localized<std::string>("Cancel", "Katkesta")};
        if (!prompts_.ask || prompts_.ask(localized("Replace " + n + " existing value(s)?", "Kas asendan " + n + " olemasolevat väärtust?"),
                                          localized(m + " lines are pasted from the selected row down.",
                                                    m + " rida kleebitakse valitud reast allapoole."),
                                          buttons) != 0) {
            return;
        }
    }
    // Has to come before the row is looked up and rows_ is copied, since the committed edit may
    // change the list.
    endEditing();
    // The question's modal loop may have changed the list meanwhile.
    const auto start = indexOf(from);
    if (!start) return;

    std::vector<LTCFileRow> rows = rows_;
    const std::string length = rows.empty() ? "5:00" : rows.back().length;
    std::size_t added = 0;
    // With 3 rows and 4 values pasted from the last one (index 2), 2 + 4 = 6 rows are needed, so
    // Song 4 to Song 6 are added. They take the last row's length and an empty start, which must
    // be filled before files can be created. Skipped lines get their row as well.
    while (rows.size() < *start + values.size()) {
        rows.push_back({UUID::random(), localized<std::string>("Song ", "Lugu ") + std::to_string(rows.size() + 1), "", length});
        ++added;
    }
    std::size_t skipped = 0;
    for (std::size_t i = 0; i < fitting.size(); ++i) {
        if (fitting[i]) {
            rows[*start + i].*member(column) = *fitting[i];
        } else {
            // The row keeps its old value, and the line still uses up its place.
            ++skipped;
        }
    }
    results_.clear();
    changes_.mark(static_cast<unsigned>(Group::run));
    setRows(std::move(rows));

    // Five lines with two new rows and one unfit value read "4 row(s) pasted, 2 new, 1 skipped
    // (empty or not valid)."
    const std::string k = std::to_string(values.size() - skipped);
    std::string notice = localized(k + " row(s) pasted", "Kleebiti " + k + " rida");
    if (added > 0) notice += ", " + std::to_string(added) + localized<std::string>(" new", " uut");
    if (skipped > 0) notice += ", " + std::to_string(skipped) + localized<std::string>(" skipped (empty or not valid)", " jäi vahele (tühi või vigane)");
    setNotice(notice + ".");
}

}  // namespace tickwell
