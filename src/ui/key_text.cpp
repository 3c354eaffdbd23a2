// Key presses in the shortcut notation of the command table.
#include "ui/key_text.h"

#include <QKeyEvent>
#include <QKeySequence>

QString KeyText(const QKeyEvent& event) {
  switch (event.key()) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_Meta:
    case Qt::Key_AltGr:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_unknown:
      return {};
    default:
      break;
  }
  // Keypad and Meta play no part in the command table's shortcuts.
  const Qt::KeyboardModifiers modifiers =
      event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
  return QKeySequence(QKeyCombination(modifiers, Qt::Key(event.key()))).toString(QKeySequence::PortableText);
}
