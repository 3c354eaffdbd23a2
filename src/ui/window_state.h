// The window's place and the user's view preferences, kept between runs in the program folder's
// "Window.ini" (Qt's settings format, written whole through a scratch file, so two programs running
// at once never leave a mixed file: the last one to close wins).
#pragma once
#include <QByteArray>

class QMainWindow;
class TIconBar;

// Puts the window where it was at the last close (size, position, maximised or not) and the icon
// bar in the look it had. False, with the window untouched, when nothing was kept.
bool RestoreWindowState(QMainWindow& window, TIconBar& icons);
void SaveWindowState(const QMainWindow& window, const TIconBar& icons);

// The HISTORY window's geometry: empty when none was kept.
QByteArray HistoryGeometry();
void SaveHistoryGeometry(const QByteArray& geometry);
