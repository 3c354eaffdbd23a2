// Rows of a dialog's validation table: a failing row logs "Err:" + what + " (" + text + ")" and
// shows its message.
#pragma once
#include <string>

#include "model/geom/geometry.h"

bool CheckRow(bool passes, const std::string& log, const std::string& text, const std::string& message);

// Two rows: the text must parse (wrongLog, wrongMsg), then exceed bound (lowLog, lowMsg).
bool CheckAbove(const std::string& text, Extended bound, const char* wrongLog, const char* wrongMsg,
                const char* lowLog, const char* lowMsg);
