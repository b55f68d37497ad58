#pragma once

#include <QWidget>
#include <functional>
#include <optional>
#include <unordered_set>
#include <vector>

#include "faders/FaderTrack.hpp"

class QLineEdit;
class QScrollArea;

namespace tickwell {

class FaderAutomation;
class FaderChoiceRows;
class TabButton;

// A searchable list of the console's strips (or, switched over, their pans and sends), grouped
// by strip kind, from which one is chosen. Built anew from the fader area whenever the console's
// strips or names change, so new names show at once. Main thread.
class FaderChoiceList : public QWidget {
    Q_OBJECT

public:
    using Choose = std::function<void(const FaderTrack&)>;

    // `current`: the entry shown as selected; `allowSends`: the switch to pans and sends is
    // offered; `exclude`: entries left out; `hidden`: entries tagged "hidden".
    FaderChoiceList(FaderAutomation& faders, std::optional<FaderTrack> current, bool allowSends,
                    std::unordered_set<FaderTrack> exclude, std::unordered_set<FaderTrack> hidden, Choose choose,
                    QWidget* parent = nullptr);

    QLineEdit& search() { return *search_; }
    FaderChoiceRows& rows() { return *rows_; }
    bool showsSends() const { return sends_; }
    void setSends(bool sends);

    // The entries as listed now, section by section.
    std::vector<FaderTrack> entries() const;

private:
    void refresh();

    FaderAutomation& faders_;
    std::optional<FaderTrack> current_;
    std::unordered_set<FaderTrack> exclude_;
    std::unordered_set<FaderTrack> hidden_;
    bool sends_ = false;
    TabButton* fadersButton_ = nullptr;
    TabButton* sendsButton_ = nullptr;
    QLineEdit* search_;
    QScrollArea* scroll_;
    FaderChoiceRows* rows_;
};

// The painted rows of the list: section headers, entries and the empty text. Only what is
// exposed is drawn, so a list of a thousand sends costs only the rows in view.
class FaderChoiceRows : public QWidget {
    Q_OBJECT

public:
    struct Item {
        enum class Kind { header, entry, empty };
        Kind kind = Kind::entry;
        QString text;
        FaderTrack track;
        bool current = false;
        bool hidden = false;
        int top = 0;
        int height = 0;
    };

    explicit FaderChoiceRows(FaderChoiceList::Choose choose, QWidget* parent = nullptr);

    void setItems(std::vector<Item> items);
    const std::vector<Item>& items() const { return items_; }
    // The entry row that holds `y`, if any.
    const Item* entryAt(int y) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    FaderChoiceList::Choose choose_;
    std::vector<Item> items_;
    int height_ = 0;
};

}  // namespace tickwell
