#pragma once

#include <QDialog>
#include <vector>

#include "app/controller/Prompts.hpp"

class QCheckBox;
class QLineEdit;

namespace tickwell {

// The modal alert behind the Controller's prompts: an icon by the alert's style, the message in
// bold, the informative text, the accessory check boxes and text fields, the "do not ask again"
// box, and the buttons with the first one as the default. Escape answers with the alert's dismiss
// button, else the button titled "Cancel" ("Katkesta"), or the only button when there is one.
// Main thread.
class AlertDialog : public QDialog {
    Q_OBJECT

public:
    explicit AlertDialog(const Prompts::Alert& alert, QWidget* parent = nullptr);

    // The answer as the dialog stands now (the button last pressed, the first before any).
    Prompts::Answer answer() const;

    QPushButton& button(std::size_t index) { return *buttons_.at(index); }
    QLineEdit& field(std::size_t index) { return *fields_.at(index); }
    QCheckBox& check(std::size_t index) { return *checks_.at(index); }

protected:
    void reject() override;

private:
    std::vector<QPushButton*> buttons_;
    std::vector<QCheckBox*> checks_;
    std::vector<QLineEdit*> fields_;
    QCheckBox* suppression_ = nullptr;
    std::size_t pressed_ = 0;
    std::optional<std::size_t> cancel_;
};

}  // namespace tickwell
