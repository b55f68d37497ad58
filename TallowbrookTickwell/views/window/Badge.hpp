#pragma once

#include <QString>
#include <QWidget>

class QLabel;

namespace tickwell {

class StatusDot;

// A state shown in the window's header: an amber dot, followed by a short label while the
// header has room for it, with a tooltip that says it in full.
class Badge : public QWidget {
    Q_OBJECT

public:
    explicit Badge(QWidget* parent = nullptr);

    // Idempotent: unchanged texts are not set again.
    void setTexts(const QString& label, const QString& tooltip);
    void setLabelShown(bool shown);
    bool labelShown() const;
    QString label() const;

Q_SIGNALS:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    StatusDot* dot_;
    QLabel* label_;
};

}  // namespace tickwell
