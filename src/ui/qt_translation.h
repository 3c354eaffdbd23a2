// Qt's own texts (file dialogs, standard buttons) in the program's language.
#pragma once
#include <string>

class QCoreApplication;

// Loads Qt's "qtbase" translation for language ("cs") from Qt's translations folder and installs it
// in app for the rest of the run. False, with an "Err:" log line, when the translation is missing
// (Qt's texts then stay English).
bool InstallQtTranslation(QCoreApplication& app, const std::string& language);
