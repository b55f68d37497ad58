/*
 * Builds a modal dialog from an alert description and turns its widgets back into an answer. The
 * constructor stacks the optional parts top to bottom and keeps pointers to the check boxes,
 * fields and buttons in the alert's order, which answer() relies on. A button press stores its
 * index and accepts; Escape and closing go through reject(), which needs a cancel index chosen in
 * the constructor.
 */
#include "shell/AlertDialog.hpp"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "views/common/Fonts.hpp"
#include "views/common/TextColor.hpp"
#include "views/common/Palette.hpp"

namespace tickwell {

namespace {

QStyle::StandardPixmap icon(Prompts::Alert::Style style) {
    switch (style) {
        case Prompts::Alert::Style::warning: return QStyle::SP_MessageBoxWarning;
        case Prompts::Alert::Style::critical: return QStyle::SP_MessageBoxCritical;
        case Prompts::Alert::Style::informational: break;
    }
    // Stands after the switch so that a value outside the enum also gets an icon.
    return QStyle::SP_MessageBoxInformation;
}

// Compares the whole title, case included, in both interface languages.
bool isCancel(const std::string& title) { return title == "Cancel" || title == "Katkesta"; }

}  // namespace

AlertDialog::AlertDialog(const Prompts::Alert& alert, QWidget* parent) : QDialog(parent) {
    setModal(true);
    setWindowTitle(QStringLiteral("Tallowbrook Tickwell"));

    auto* sign = new QLabel;
    sign->setPixmap(style()->standardIcon(icon(alert.style)).pixmap(48, 48));
    sign->setAlignment(Qt::AlignTop);

    auto* body = new QVBoxLayout;
    body->setSpacing(10);
    auto* message = new QLabel(QString::fromStdString(alert.message));
    message->setFont(Fonts::text(13, QFont::DemiBold));
    message->setWordWrap(true);
    body->addWidget(message);
    if (!alert.information.empty()) {
        auto* information = new QLabel(QString::fromStdString(alert.information));
        information->setWordWrap(true);
        information->setMinimumWidth(300);
        body->addWidget(information);
    }
    for (const Prompts::CheckBox& check : alert.checks) {
        auto* box = new QCheckBox(QString::fromStdString(check.title));
        box->setChecked(check.checked);
        checks_.push_back(box);
        body->addWidget(box);
    }
    if (!alert.fields.empty()) {
        auto* grid = new QGridLayout;
        grid->setHorizontalSpacing(8);
        grid->setVerticalSpacing(8);
        for (const Prompts::Field& field : alert.fields) {
            // rowCount() grows with each row added, so every field lands below the one before.
            const int row = grid->rowCount();
            auto* edit = new QLineEdit(QString::fromStdString(field.text));
            edit->setPlaceholderText(QString::fromStdString(field.placeholder));
            if (field.monospaced) edit->setFont(Fonts::mono(13));
            if (field.width > 0) edit->setFixedWidth(field.width);
            fields_.push_back(edit);
            if (field.label.empty()) {
                // Without a label the field spans both columns, starting where the labels do.
                grid->addWidget(edit, row, 0, 1, 2, Qt::AlignLeft);
            } else {
                auto* label = new QLabel(QString::fromStdString(field.label));
                grid->addWidget(label, row, 0);
                grid->addWidget(edit, row, 1, Qt::AlignLeft);
            }
        }
        body->addLayout(grid);
    }
    if (alert.suppression) {
        suppression_ = new QCheckBox(QString::fromStdString(*alert.suppression));
        body->addWidget(suppression_);
    }

    // The first button, the default, stands rightmost; the others to its left in their order.
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    // An alert without buttons gets "OK", so titles is never empty and buttons_.front() below is
    // valid.
    const std::vector<std::string> titles = alert.buttons.empty() ? std::vector<std::string>{"OK"} : alert.buttons;
    for (std::size_t i = 0; i < titles.size(); ++i) {
        auto* button = new QPushButton(QString::fromStdString(titles[i]));
        // The index is captured by value because the loop variable is gone by the time of a click.
        connect(button, &QPushButton::clicked, this, [this, i] {
            pressed_ = i;
            accept();
        });
        buttons_.push_back(button);
        // The first matching title wins when several match.
        if (isCancel(titles[i]) && !cancel_) cancel_ = i;
        // Position 0 is the stretch, so each new button goes in just right of it and pushes the
        // earlier ones right: A, B, C end up as C, B, A.
        buttons->insertWidget(1, button);
    }
    buttons_.front()->setDefault(true);
    // Overrides a button found by its title; an index past the last button is ignored, leaving
    // that choice in place.
    if (alert.dismissButton && *alert.dismissButton < titles.size()) cancel_ = alert.dismissButton;
    if (!cancel_ && titles.size() == 1) cancel_ = 0;
    body->addLayout(buttons);

    auto* whole = new QHBoxLayout(this);
    whole->setContentsMargins(20, 20, 20, 16);
    whole->setSpacing(16);
    whole->addWidget(sign, 0, Qt::AlignTop);
    whole->addLayout(body, 1);

    // With fields present, typing goes straight into the first one.
    if (!fields_.empty()) fields_.front()->setFocus();
}

Prompts::Answer AlertDialog::answer() const {
    Prompts::Answer answer;
    answer.button = pressed_;
    // The box exists only when the alert offered suppression; without it the answer is false.
    answer.suppressed = suppression_ != nullptr && suppression_->isChecked();
    for (const QCheckBox* box : checks_) answer.checks.push_back(box->isChecked());
    for (const QLineEdit* edit : fields_) answer.fields.push_back(edit->text().toStdString());
    return answer;
}

void AlertDialog::reject() {
    // Escape and the window's close button answer only where a button means "no".
    if (!cancel_) return;
    // Set before the dialog closes, so answer() reports the dismissing button and not the initial
    // 0.
    pressed_ = *cancel_;
    QDialog::reject();
}

}  // namespace tickwell
