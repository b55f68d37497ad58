#pragma once

#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "scenes/SceneCue.hpp"
#include "views/scenes/CueField.hpp"

class QGraphicsOpacityEffect;
class QHBoxLayout;
class QKeyEvent;
class QLineEdit;
class QVBoxLayout;

namespace tickwell {

class BoxButton;
class CellButton;
class CommitField;
class Prompts;
class RowCommits;
class ScenesAndConsole;
class LV1SceneButton;
class SceneMark;
class StatusDot;

// One row of the scene table: its time (with the extra times and their delays), scene number,
// console scene, own name and note, and the buttons that send and delete it.
//
// The time and scene number are typed into texts of the row's own and reach the table only on a
// commit: Return, the table's focus leaving the cell (the table calls commit()), Tab past the
// last or first row, the row going away, or the row commits committing every pending edit (the
// row is registered under "<generation>-<id>" while it is shown). The note and own name go to the
// table with every keystroke. Every edit is dropped once another show was loaded: the row keeps
// the show generation it was made under. Main thread.
class CueRow : public QWidget {
    Q_OBJECT

public:
    // Geometry shared with the table's header.
    static constexpr int leadingPadding = 12;
    static constexpr int trailingPadding = 24;
    static constexpr int spacing = 10;
    static constexpr int liveWidth = 12;
    static constexpr int timeWidth = 176;
    static constexpr int delayWidth = 54;
    static constexpr int sceneWidth = 60;
    static constexpr int buttonsWidth = 128;
    // One line of the time column, and the row's padding above and below.
    static constexpr int lineHeight = 26;
    static constexpr int lineSpacing = 4;
    static constexpr int verticalPadding = 4;
    // A row of one line.
    static constexpr int oneLineHeight = lineHeight + 2 * verticalPadding;

    // What the table does for the row.
    struct Table {
        // The focus goes to `column` of the row `id`.
        std::function<void(const UUID& id, int column)> focusCell;
        // The row's drag handle moved by `dy` points since the press, and was let go there.
        std::function<void(const UUID& id, double dy)> dragChanged;
        std::function<void(const UUID& id, double dy)> dragEnded;
    };

    // Where the row stands and how the table shows it.
    struct Place {
        std::optional<UUID> prev;
        std::optional<UUID> next;
        int lv1Width = 150;
        int nameWidth = 130;
        bool handle = false;   // it can be dragged
        bool dragged = false;  // it is being dragged
        friend bool operator==(const Place&, const Place&) = default;
    };

    CueRow(ScenesAndConsole& scenes, RowCommits& rowCommits, Prompts& prompts, Table table, const SceneCue& cue,
           std::int64_t generation, QWidget* parent = nullptr);
    ~CueRow() override;

    // The height of a row for `cue`: one line, and one more per extra time shown.
    static int height(const SceneCue& cue);
    // The key under which the row's commit is registered, and that the table knows it by.
    static std::string key(std::int64_t generation, const UUID& id);

    const UUID& id() const { return cue_.id; }
    const SceneCue& cue() const { return cue_; }
    // The table drew the row anew: its stored value, place and the area's state.
    void setRow(const SceneCue& cue, const Place& place);
    // Stores the typed time and scene number, then shows what the table holds.
    void commit();
    // The row becomes the row of `cue` in the show of `generation`; setRow() follows.
    void rebind(const SceneCue& cue, std::int64_t generation);

    // The text cell of `column`, and the column of one of the row's text cells.
    QLineEdit& cell(int column);
    std::optional<int> columnOf(const QWidget* widget) const;
    // A cell of the row has the keyboard focus.
    bool hasCellFocus() const;

    // For tests and the table.
    QLineEdit& timeField() { return *cells_[CueField::time]; }
    QLineEdit& sceneField() { return *cells_[CueField::scene]; }
    QLineEdit& noteField() { return *cells_[CueField::note]; }
    QLineEdit& nameField() { return *cells_[CueField::name]; }
    LV1SceneButton& lv1Button() { return *lv1_; }
    BoxButton& sendButton() { return *send_; }
    BoxButton& deleteButton() { return *delete_; }
    CellButton& disclosure() { return *disclosure_; }
    CellButton& addTimeButton() { return *addTime_; }
    CellButton& countButton() { return *count_; }
    CommitField& delayField(std::size_t line) { return *delays_.at(line); }
    std::size_t extraLines() const { return extras_.size(); }
    CommitField& extraField(std::size_t line) { return *extras_.at(line)->field; }
    CellButton& extraAddButton(std::size_t line) { return *extras_.at(line)->add; }
    CellButton& extraRemoveButton(std::size_t line) { return *extras_.at(line)->remove; }
    QWidget* dragHandle() { return handle_; }
    QString sceneMark() const;
    // The console's scenes the row can choose (up to 128, ascending), as the menu lists them.
    std::vector<std::pair<std::int64_t, QString>> lv1MenuItems() const;
    // The menu's choice: the number, the console's name for it, no own name.
    void chooseScene(std::int64_t scene);
    bool isLive() const { return live_; }
    double cellsOpacity() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // The widgets of one extra time, which read the time they stand for from `id`.
    struct ExtraLine {
        UUID id;
        QWidget* line = nullptr;
        CommitField* field = nullptr;
        CellButton* add = nullptr;
        CellButton* remove = nullptr;
        CommitField* delay = nullptr;
    };

    bool current() const;
    const SceneCue* stored() const;
    void retitle();
    // Shown: the row's commit is registered; hidden or gone: it commits and is unregistered.
    void appear();
    void disappear();
    QString sceneText(const SceneCue& cue) const;
    void loadTexts();
    void loadTime(const SceneCue& cue);
    QHBoxLayout* buildMainTimeLine();
    void connectTimeField();
    std::string delayKey(const std::optional<UUID>& time) const;
    // The delay of the main time, or of the extra time `extra` stands for.
    CommitField* makeDelayField(const ExtraLine* extra);
    void timeChanged();
    void sceneChanged();
    void submit(QLineEdit& field);
    bool keyPressed(int column, const QKeyEvent& event);
    void addTimeAfterMain();
    void openLV1Menu();
    // The parts of update().
    void updateTimeColumn();
    // The lines of the times shown go: deleted, or kept hidden for the next row this widget shows.
    void removeExtraLines(bool keepForNextRow);
    void rebuildExtras();
    std::unique_ptr<ExtraLine> makeExtraLine(const UUID& id);
    // Puts `line` at place `index` among the extra times, standing for the time `id`.
    void placeExtraLine(ExtraLine& line, std::size_t index, const UUID& id);
    void updateSceneCell();
    void updateLV1Cell();
    void updateLook();

    ScenesAndConsole& scenes_;
    RowCommits& rowCommits_;
    Prompts& prompts_;
    Table table_;
    SceneCue cue_;
    std::int64_t generation_;
    Place place_;
    bool placed_ = false;  // place_ has been applied
    bool live_ = false;
    bool planned_ = false;
    bool registered_ = false;

    QWidget* cellsBox_;
    QGraphicsOpacityEffect* dim_;
    QGraphicsOpacityEffect* dragFade_;
    QWidget* handle_;
    StatusDot* dot_;
    std::array<QLineEdit*, 4> cells_{};
    CellButton* disclosure_ = nullptr;
    CellButton* addTime_ = nullptr;
    CellButton* count_ = nullptr;
    QVBoxLayout* timeLines_;
    QVBoxLayout* delayLines_;
    std::vector<std::unique_ptr<ExtraLine>> extras_;  // the extra times shown, in order
    // Lines a row shown before left, hidden: making a line's widgets costs more than showing them
    // again, and rows scroll in and out of view all the time.
    std::vector<std::unique_ptr<ExtraLine>> spareExtras_;
    std::vector<CommitField*> delays_;  // the main time's first
    SceneMark* sceneMark_;
    LV1SceneButton* lv1_;
    QWidget* lv1Cell_;
    QWidget* nameCell_;
    BoxButton* send_;
    BoxButton* delete_;
};

}  // namespace tickwell
