#pragma once

#include <QWidget>
#include <functional>

#include "views/common/StatusPair.hpp"

class QCheckBox;

namespace tickwell {

class StatusLine;

// The first line of an output card: the output's on/off check box, and at the far end its
// status as a dot and a word. Main thread.
class OutputHeader : public QWidget {
    Q_OBJECT

public:
    // `toggled` runs with the new state when the user clicks the check box.
    explicit OutputHeader(std::function<void(bool)> toggled, QWidget* parent = nullptr);

    // Idempotent.
    void setState(const QString& label, bool on, bool enabled, const StatusPair& status);

    QCheckBox& checkBox() { return *check_; }
    StatusLine& status() { return *status_; }

private:
    QCheckBox* check_;
    StatusLine* status_;
};

}  // namespace tickwell
