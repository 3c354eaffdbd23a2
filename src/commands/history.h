// The ring of the last 100 command-line lines, shown by HISTORY.
#pragma once
#include <string>

// Stores line in MainVars.ArrList[IndexList]; IndexList advances, wrapping from 100 to 1.
void AddHistory(const std::string& line);
// The stored lines oldest first, empty slots skipped, one per line ("\n" between).
std::string HistoryText();
