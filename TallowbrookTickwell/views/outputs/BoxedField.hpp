#pragma once

#include <QString>
#include <functional>
#include <string>

class QLineEdit;

// The address, port and OSC-address fields of the output cards: boxed, monospaced, storing
// every keystroke, with the whole text selected on focus and Return ending the edit.
namespace tickwell::BoxedField {

// `store` gets the text after each edit by the user.
QLineEdit* make(const QString& placeholder, std::function<void(std::string)> store);

// Shows the model's `text`, `bad` as a red outline, and the field usable or not; idempotent.
void show(QLineEdit& field, const std::string& text, bool bad, bool enabled);

}  // namespace tickwell::BoxedField
