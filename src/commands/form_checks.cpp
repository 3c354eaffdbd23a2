// Rows of a dialog's validation table.
#include "commands/form_checks.h"

#include "model/state/state.h"

bool CheckRow(bool passes, const std::string& log, const std::string& text, const std::string& message) {
  if (passes) return true;
  Log("Err:" + log + " (" + text + ")");
  MainVars.Ports.Dialogs->Message(message);
  return false;
}

bool CheckAbove(const std::string& text, Extended bound, const char* wrongLog, const char* wrongMsg,
                const char* lowLog, const char* lowMsg) {
  Extended value = 0;
  if (!CheckRow(ParseNumber(text, value), wrongLog, text, wrongMsg)) return false;
  return CheckRow(value > bound, lowLog, text, lowMsg);
}
