// Qt's own texts in the program's language, from the translations Debian ships with Qt.
#include "ui/qt_translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include "model/state/log.h"

bool InstallQtTranslation(QCoreApplication& app, const std::string& language) {
  // Owned by the application: the translation stays installed for the whole run.
  auto* translator = new QTranslator(&app);
  const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  if (!translator->load("qtbase_" + QString::fromStdString(language), folder)) {
    Log("Err:Qt translation qtbase_" + language + " not found in " + folder.toStdString());
    delete translator;
    return false;
  }
  app.installTranslator(translator);
  return true;
}
