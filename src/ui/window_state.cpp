// Window.ini: the main window's and the HISTORY window's geometry, the icon bar's look.
#include "ui/window_state.h"

#include <QMainWindow>
#include <QSettings>
#include <QString>

#include "model/state/state.h"
#include "ui/icon_bar.h"

namespace {

constexpr char MainGeometryKey[] = "MainWindow/Geometry";
constexpr char IconTextKey[] = "MainWindow/IconBarText";
constexpr char HistoryGeometryKey[] = "History/Geometry";

QSettings WindowIni() {
  return QSettings(QString::fromStdString(Glob.ProgramDir + "/Window.ini"), QSettings::IniFormat);
}

}  // namespace

bool RestoreWindowState(QMainWindow& window, TIconBar& icons) {
  if (Glob.ProgramDir.empty()) return false;
  QSettings ini = WindowIni();
  icons.SetTextOnly(ini.value(IconTextKey, false).toBool());
  const QByteArray geometry = ini.value(MainGeometryKey).toByteArray();
  return !geometry.isEmpty() && window.restoreGeometry(geometry);
}

void SaveWindowState(const QMainWindow& window, const TIconBar& icons) {
  if (Glob.ProgramDir.empty()) return;
  QSettings ini = WindowIni();
  ini.setValue(MainGeometryKey, window.saveGeometry());
  ini.setValue(IconTextKey, icons.TextOnly());
}

QByteArray HistoryGeometry() {
  if (Glob.ProgramDir.empty()) return {};
  return WindowIni().value(HistoryGeometryKey).toByteArray();
}

void SaveHistoryGeometry(const QByteArray& geometry) {
  if (Glob.ProgramDir.empty()) return;
  WindowIni().setValue(HistoryGeometryKey, geometry);
}
