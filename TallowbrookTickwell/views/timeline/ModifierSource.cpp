/*
 * Supplies the default reader, which asks the window system for the keys held at the moment of the
 * call, not those of the last delivered event.
 */
#include "views/timeline/ModifierSource.hpp"

#include <QGuiApplication>

namespace tickwell {

ModifierSource::ModifierSource()
    : reader_([] {
          const Qt::KeyboardModifiers held = QGuiApplication::queryKeyboardModifiers();
          return ModifierKeys{.ctrl = held.testFlag(Qt::ControlModifier),
                              .alt = held.testFlag(Qt::AltModifier),
                              .shift = held.testFlag(Qt::ShiftModifier)};
      }) {}

}  // namespace tickwell
