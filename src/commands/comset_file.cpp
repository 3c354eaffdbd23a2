// Reading and rewriting ComSet.cfg, the user's settings of the command table.
#include "commands/comset_file.h"

#include <unordered_map>
#include <vector>

#include "commands/command_table.h"
#include "commands/menu_layout.h"
#include "model/state/state.h"
#include "platform/text_files.h"

namespace {

// The shipped file is a few kilobytes; anything near this size is not a command table.
constexpr size_t MaxComSetBytes = size_t(1) << 20;
// SplitFields splits at no more than four "=", so a line yields at most five fields and the
// shortcut field keeps any further "=": "PRINT=Tisk=TISK=TRUE=Ctrl+=" gives PRINT, Tisk, TISK,
// TRUE and "Ctrl+=".
constexpr int MaxFields = 5;

// Strips only spaces and tabs from both ends; a line of blanks gives the empty string.
std::string TrimBlanks(const std::string& s) {
  const size_t first = s.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  const size_t last = s.find_last_not_of(" \t");
  return s.substr(first, last - first + 1);
}

// With no space, find returns npos and substr keeps the whole string.
std::string CutAtSpace(const std::string& s) {
  return s.substr(0, s.find(' '));
}

std::string Replace(std::string s, char from, char to) {
  for (char& c : s) {
    if (c == from) c = to;
  }
  return s;
}

// Key, menu name, alias, repeat flag, shortcut: split at "=", the fifth field keeps any further "=".
std::vector<std::string> SplitFields(const std::string& entry) {
  // There is always at least one field: a text without "=" comes back whole as a single field.
  std::vector<std::string> fields;
  size_t start = 0;
  while (static_cast<int>(fields.size()) < MaxFields - 1) {
    const size_t eq = entry.find('=', start);
    if (eq == std::string::npos) break;
    fields.push_back(entry.substr(start, eq - start));
    start = eq + 1;
  }
  fields.push_back(entry.substr(start));
  return fields;
}

// One line after STARTCOM; false when it names no entry or says nothing.
bool ApplyEntryLine(const std::string& line, const std::unordered_map<std::string, int>& rows) {
  // Everything from the first blank on is dropped, so a menu name cannot hold a space; the file
  // writes it with "_" instead.
  const std::string entry = CutAtSpace(TrimBlanks(line));
  const size_t eq = entry.find('=');
  // "PRINT" and "PRINT=" are refused here, but "PRINT==X" passes with an empty menu name.
  if (eq == std::string::npos || eq + 1 == entry.size()) return false;
  const std::vector<std::string> f = SplitFields(entry);
  // The key is upper-cased before the look-up, so "print=..." matches the row whose Orig is
  // "PRINT".
  const auto row = rows.find(UpCaseText(f[0]));
  if (row == rows.end()) return false;
  TPrikaz& p = MainVars.Prikaz[row->second];
  p.MenuName = Replace(f[1], '_', ' ');
  // A three-field line is the short form: its alias is meant to be typed, so it is upper-cased.
  p.User = f.size() < 3 ? "" : f.size() == 3 ? UpCaseText(f[2]) : f[2];
  // A line of fewer than five fields clears the shortcut.
  p.Short = f.size() == 5 ? f[4] : "";
  // The file can only clear RBtnRep; "TRUE" or a missing field leaves the value set by
  // SetComTableDefaults.
  if (f.size() >= 4 && UpCaseText(f[3]) == "FALSE") p.RBtnRep = false;
  return true;
}

void ApplyComSetLines(const std::vector<std::string>& lines) {
  size_t i = 0;
  while (i < lines.size() && CutAtSpace(UpCaseText(TrimBlanks(lines[i]))) != "STARTCOM") ++i;
  // With no STARTCOM, nothing is applied, yet LoadComSet still goes on to the menu texts and
  // returns true.
  if (i == lines.size()) {
    Log("Err:ComSet.cfg has no STARTCOM line");
    return;
  }
  std::unordered_map<std::string, int> rows;
  // emplace keeps the first row for a repeated Orig, matching the table-order rule of the
  // look-ups.
  for (int no = 1; no <= ComTableSize; ++no) rows.emplace(MainVars.Prikaz[no].Orig, no);
  int skipped = 0;
  for (++i; i < lines.size(); ++i) {
    // Blank lines are not counted as skipped; unknown keys and lines without a value are.
    if (!ApplyEntryLine(lines[i], rows) && !TrimBlanks(lines[i]).empty()) ++skipped;
  }
  if (skipped > 0) Log("Err:ComSet.cfg: " + std::to_string(skipped) + " lines skipped");
}

// True means the file is missing, after logging and showing the message, so the caller stops.
bool ReportMissing(const std::string& path, const char* logLine) {
  if (FileExists(path)) return false;
  Log(logLine);
  MainVars.Ports.Dialogs->Message("Error:Comset.cfg not found");
  return true;
}

}  // namespace

std::string ComSetPath() {
  return Glob.ProgramDir + "/ComSet.cfg";
}

bool LoadComSet(const std::string& path) {
  Log("Sys:Load Comset.cfg");
  if (ReportMissing(path, "Err:FAILED Load ComSet.cfg, file not found")) return false;
  std::vector<std::string> lines;
  std::string error;
  if (!ReadTextLines(path, lines, MaxComSetBytes, &error)) {
    Log("Err:FAILED Load ComSet.cfg, " + error);
    return false;
  }
  ApplyComSetLines(lines);
  // Runs after the lines are applied, so the menu shows the captions just read.
  ApplyMenuTexts(true);
  return true;
}

bool SaveComSet(const std::string& path) {
  Log("Sys:Save Comset.cfg");
  if (ReportMissing(path, "Err:FAILED Save ComSet.cfg, file not found")) return false;
  // Only built-in rows are written. Every line has at least four fields, so on reloading the alias
  // is taken as written rather than upper-cased.
  std::vector<std::string> lines = {"STARTCOM"};
  for (int no = 1; no <= BuiltInComCount; ++no) {
    const TPrikaz& p = MainVars.Prikaz[no];
    std::string line =
        p.Orig + "=" + Replace(p.MenuName, ' ', '_') + "=" + p.User + "=" + (p.RBtnRep ? "TRUE" : "FALSE");
    if (!p.Short.empty()) line += "=" + p.Short;
    lines.push_back(line);
  }
  std::string error;
  // Any failure is logged, and false is returned.
  if (!WriteTextLinesAtomic(path, lines, &error)) {
    Log("Err:FAILED Save ComSet.cfg, " + error);
    return false;
  }
  return true;
}
