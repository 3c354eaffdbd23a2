// The history ring of command-line lines and the HISTORY command that shows it.
#include "commands/command_procs.h"
#include "commands/history.h"
#include "model/state/state.h"

namespace {

// IndexList is reachable by a plug-in; a value out of 1..100 restarts the ring.
int HistoryIndex() {
  if (MainVars.IndexList < 1 || MainVars.IndexList > HistorySize) MainVars.IndexList = 1;
  return MainVars.IndexList;
}

}  // namespace

void AddHistory(const std::string& line) {
  HistoryIndex();
  MainVars.ArrList[MainVars.IndexList] = line;
  MainVars.IndexList = MainVars.IndexList % HistorySize + 1;
}

std::string HistoryText() {
  std::string text;
  const int next = HistoryIndex();
  // Oldest first: from the slot to be written next round to the last one written.
  for (int n = 0; n < HistorySize; ++n) {
    const std::string& line = MainVars.ArrList[(next - 1 + n) % HistorySize + 1];
    if (line.empty()) continue;
    if (!text.empty()) text += '\n';
    text += line;
  }
  return text;
}

void ComHistory() {
  Log("Sys:ComHistory Start");
  Log("Sys:HistDg Open");
  MainVars.Ports.Dialogs->ShowText("Historie", HistoryText());
  Log("Sys:HistDg Close");
  MainVars.ComCnt = -1;
  Log("Sys:ComHistory End");
}
