#pragma once

#include <QWidget>

#include "faders/FaderPoint.hpp"

namespace tickwell {

class CommitField;
class FaderAutomation;
class FaderChoiceButton;
class Prompts;
class RowCommits;
class SymbolButton;

// One fader point of the point table: its time, its strip, its level (or pan) and a delete
// button. Every edit goes at once to the fader area's point operations; the row keeps only the
// copy of the point it shows, which the table replaces when the points change. Main thread.
class FaderRow : public QWidget {
    Q_OBJECT

public:
    // The widths the table's column header repeats.
    static constexpr int timeWidth = 120;
    static constexpr int levelWidth = 90;
    static constexpr int deleteWidth = 28;
    static constexpr int spacing = 10;

    FaderRow(FaderAutomation& faders, RowCommits& rowCommits, Prompts& prompts, const FaderPoint& point, QWidget* parent = nullptr);

    const FaderPoint& point() const { return point_; }
    // Shows another state of the same point (fields being edited keep the typed text).
    void setPoint(const FaderPoint& point);
    // The last recorded point, while automation is on: a light red row.
    void setMarked(bool marked);
    bool isMarked() const { return marked_; }

    CommitField& timeField() { return *time_; }
    CommitField& levelField() { return *level_; }
    FaderChoiceButton& stripButton() { return *strip_; }
    SymbolButton& deleteButton() { return *delete_; }

    // The time field's text for a point, and the level field's (pan text for a pan point).
    static QString timeText(const FaderPoint& point);
    static QString levelText(const FaderPoint& point);
    // Reads a typed level the way the point's kind needs; none when it is no level.
    static std::optional<double> parseLevel(const FaderPoint& point, const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    FaderAutomation& faders_;
    RowCommits& rowCommits_;
    Prompts& prompts_;
    FaderPoint point_;
    bool marked_ = false;
    CommitField* time_;
    FaderChoiceButton* strip_;
    CommitField* level_;
    SymbolButton* delete_;
};

}  // namespace tickwell
