#pragma once

#include <QLineEdit>

#include "app/LTCFileMaker.hpp"
#include "support/UUID.hpp"

namespace tickwell {

// One editable cell of the LTC Files table. Every edit goes to the maker at once (a start cell
// is typed as time code and completed when the focus leaves it); while the cell has the focus,
// the maker's value replaces its text only when no key typed since is still on its way to the
// maker, so fast typing loses nothing. Return ends editing, Tab and
// Shift+Tab move to the row below or above and leave the table at its ends, the arrow keys
// move without leaving. Outlined red while `setInvalid(true)`, in the program's field look. Main thread.
class LTCFileCell : public QLineEdit {
    Q_OBJECT

public:
    LTCFileCell(LTCFileMaker& maker, UUID row, LTCFileMaker::Column column, QWidget* parent = nullptr);

    UUID row() const { return row_; }
    LTCFileMaker::Column column() const { return column_; }
    bool invalid() const { return invalid_; }
    void setInvalid(bool invalid);
    // Shows the maker's value unless it is already shown or keys typed into the cell have not
    // reached the maker yet.
    void refresh();

Q_SIGNALS:
    // Focus the cell of the same column `step` rows away; `mayLeave`: leave the table when there
    // is no such row.
    void moveFocus(int step, bool mayLeave);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    LTCFileMaker& m_;
    UUID row_;
    LTCFileMaker::Column column_;
    bool invalid_ = false;
    QString handed_;  // the text last exchanged with the maker, either way

    // Writes `value` to the maker.
    void hand(const QString& value);
};

}  // namespace tickwell
