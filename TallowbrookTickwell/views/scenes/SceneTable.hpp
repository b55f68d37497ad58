#pragma once

#include <QWidget>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "support/UUID.hpp"
#include "views/scenes/CueField.hpp"
#include "views/scenes/SceneTableOrder.hpp"

class QKeyEvent;
class QLabel;

namespace tickwell {

class ColumnLines;
class CueRow;
class InputsOutputs;
class LazyRows;
class Prompts;
class RowCommits;
class ScenesAndConsole;
class SceneTableFooter;
class SceneTableHeader;
class SceneTableToolbar;
class ShowFiles;
class UserDefaults;

// The scene table: toolbar, column header, the rows (made only while in view, kept by
// "<show generation>-<row id>" so a row being edited survives every update), and the line under
// them. The note column takes what the other columns leave; in a view too narrow for them the
// header and rows scroll sideways together. It owns the table's view state: the sort (a snapshot of the order when a column was
// chosen), the drag of a row by its handle, the focused text cell (a row commits when the focus
// leaves one of its cells), and following the console's live row unless the engineer is busy
// in the table. While it is shown, Ctrl+Z outside text fields brings deleted rows back.
// Main thread.
class SceneTable : public QWidget {
    Q_OBJECT

public:
    using Clock = std::chrono::steady_clock;

    // What the table reads and calls: the scenes area first; the time code for "add current",
    // the show's session line, the fields being typed, the prompts and the views' own settings.
    struct Areas {
        ScenesAndConsole& scenes;
        InputsOutputs& io;
        const ShowFiles& showFiles;
        RowCommits& rowCommits;
        Prompts& prompts;
        UserDefaults& viewSettings;
    };

    explicit SceneTable(Areas areas, QWidget* parent = nullptr);
    ~SceneTable() override;

    // Shows the scenes area's state: rows, toolbar, header and the line under the rows.
    void refresh();

    // --- Order ---
    void headerClicked(SceneTableOrder::SortKey key);
    const std::optional<SceneTableOrder::Sort>& sort() const { return sort_; }
    // The ids of the rows in the order shown.
    std::vector<UUID> displayedIDs() const;
    bool followHintShown() const;

    // --- Rows ---
    // The row's widget while it is made (in view, or holding the focus).
    CueRow* row(const UUID& id) const;
    LazyRows& rows() { return *rows_; }
    // The row's cell gets the focus; the row is scrolled into view first.
    void focusCell(const UUID& id, int column);
    const std::optional<CueField>& focus() const { return focus_; }
    int tableWidth() const { return tableWidth_; }

    // --- Dragging by the handle ---
    void dragChanged(const UUID& id, double offset);
    void dragEnded(const UUID& id, double offset);
    // Where the drop line stands while a row is dragged: the gap before row k (0: the top).
    std::optional<int> dropGap() const;
    QWidget& dropLine() { return *dropLine_; }

    // --- The live row ---
    // Scrolls the row into the middle unless it is in view, a cell is being edited, a row
    // dragged, or the engineer scrolled within the last 10 s.
    void followLiveRow(const std::optional<UUID>& id);
    // The engineer scrolled at `at` (the scroll bar reports it too).
    void userScrolled(Clock::time_point at) { userScrolledAt_ = at; }

    // --- Ctrl+Z ---
    // Brings the deleted rows back and answers true when the key is Ctrl+Z alone, no dialog is
    // open, no text is being edited, rows were deleted and scenes are not armed.
    bool undoKey(const QKeyEvent& event);

    SceneTableToolbar& toolbar() { return *toolbar_; }
    SceneTableHeader& header() { return *header_; }
    SceneTableFooter& footer() { return *footer_; }
    QLabel& emptyText() { return *empty_; }
    QLabel& followHint() { return *hint_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    std::string keyOf(const UUID& id) const;
    void refreshRows();
    // The width the rows are laid out at: the view's, or the narrowest that fits the columns.
    int measuredWidth() const;
    void measure();
    void placeHeader();
    void placeOverlays();
    void focusChanged(QWidget* now);
    void showFollowHint();
    void scrolled(int value);

    ScenesAndConsole& scenes_;
    RowCommits& rowCommits_;
    Prompts& prompts_;
    SceneTableToolbar* toolbar_;
    SceneTableHeader* header_;
    QWidget* headerStrip_;
    QLabel* hint_;
    QWidget* rule_;
    QLabel* empty_;
    LazyRows* rows_;
    ColumnLines* lines_;
    QWidget* dropLine_;
    SceneTableFooter* footer_;

    std::int64_t generation_;
    bool estonian_;
    std::optional<SceneTableOrder::Sort> sort_;
    std::vector<UUID> sortedIDs_;
    std::vector<std::size_t> displayed_;  // indices into the area's rows
    std::optional<UUID> draggedRow_;
    double dragOffset_ = 0;
    std::optional<CueField> focus_;
    std::optional<UUID> liveRow_;
    int tableWidth_ = 800;
    int scrollValue_ = 0;
    Clock::time_point userScrolledAt_{};
    Clock::time_point autoScrolledAt_{};
    bool undoInstalled_ = false;
    bool refreshing_ = false;
    bool again_ = false;
};

}  // namespace tickwell
