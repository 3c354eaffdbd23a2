// Key presses in the shortcut notation of the command table ("Ctrl+Z", "F2", "PgUp", "Shift+F9").
#pragma once
#include <QString>

class QKeyEvent;

// The key with its Ctrl, Alt and Shift modifiers in Qt's portable notation, which the core's shortcut
// reader accepts; empty for a bare modifier key.
QString KeyText(const QKeyEvent& event);
