#pragma once

#include <QComboBox>
#include <QStyleOptionComboBox>
#include <QString>
#include <QVariant>
#include <vector>

namespace tickwell {

// A picker of one value among entries given whole by its owner, who includes an entry for a
// chosen value that is no longer offered ("Not connected"), so the closed picker still shows it.
// Values are QVariants: a null one stands for "none". Setting the same entries and value again
// changes nothing, so an open popup survives the model's frequent refreshes. Only a choice made
// by the user is reported. A choice longer than the closed picker ends in "…". Main thread.
class ChoiceBox : public QComboBox {
    Q_OBJECT

public:
    struct Entry {
        QString text;
        QVariant value;

        friend bool operator==(const Entry&, const Entry&) = default;
    };

    explicit ChoiceBox(QWidget* parent = nullptr);

    // Shows `entries` with the one of `current` selected (none when no entry has it).
    void setChoices(std::vector<Entry> entries, const QVariant& current);

    const std::vector<Entry>& entries() const { return entries_; }
    QVariant currentValue() const;
    // The choice as the closed picker shows it.
    QString shownText() const;

Q_SIGNALS:
    // The user chose the entry of `value`.
    void picked(const QVariant& value);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString elided(const QStyleOptionComboBox& option) const;

    std::vector<Entry> entries_;
};

}  // namespace tickwell
