/*
 * Makes and updates the text fields of the output cards, with user edits going out through a
 * callback and model text coming in through show().
 */
#include "views/outputs/BoxedField.hpp"

#include <QLineEdit>

#include "views/common/AppStyle.hpp"
#include "views/common/Fonts.hpp"
#include "views/common/SelectAllHelper.hpp"

namespace tickwell::BoxedField {

QLineEdit* make(const QString& placeholder, std::function<void(std::string)> store) {
    auto* field = new QLineEdit;
    field->setFont(Fonts::mono(13));
    field->setPlaceholderText(placeholder);
    selectAllOnFocus(*field);
    // textEdited is not emitted by setText(), so show() never calls back into the store.
    QObject::connect(field, &QLineEdit::textEdited, field, [store = std::move(store)](const QString& text) { store(text.toStdString()); });
    QObject::connect(field, &QLineEdit::returnPressed, field, [field] { field->clearFocus(); });
    return field;
}

void show(QLineEdit& field, const std::string& text, bool bad, bool enabled) {
    // Setting equal text again would move the cursor to the end, which would disturb someone
    // typing in the middle.
    if (const QString shown = QString::fromStdString(text); field.text() != shown) {
        field.setText(shown);
        // A text the field is not being typed into reads from its start.
        if (!field.hasFocus()) field.setCursorPosition(0);
    }
    AppStyle::markBad(field, bad);
    if (field.isEnabled() != enabled) field.setEnabled(enabled);
}

}  // namespace tickwell::BoxedField
