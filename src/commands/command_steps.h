// What every command procedure does at its steps: prompts, pointer modes, error and log texts.
#pragma once
#include <string>

#include "model/geom/geometry.h"
#include "model/state/main_vars.h"

// A command procedure: reads MainVars.ComCnt and MainVars.Command and returns after each step.
using TComProc = void (*)();

// Shows text in the input line (the prompt, nothing typed yet).
void ShowPrompt(const std::string& text);
// A step that asks for a point: prompt, pointer move (mmCross or a rubber band), left click types
// coordinates, object snap searching; redraw.
void AskPoint(const std::string& prompt, TMouseMove move = mmCross);
// A step that asks for typed input: no pointer input, object snap off; the prompt shown (a value
// after it stands as if typed, ready to be confirmed or edited); redraw.
void AskTyped(const std::string& prompt);
// A step that asks for a selection: the selection prompt, pick box, selection window, no object snap;
// redraw.
void AskSelection(const std::string& prompt);

// At a selection prompt: true when input is "P". Then logLine is written (none when empty), the
// records marked by the last SaveSelection are marked again, and the command is back at its
// selection step (ComCnt 0) with the prompt shown again. False for any other input (the selection
// step ends).
bool SelectPrevious(const std::string& input, const std::string& prompt,
                    const std::string& logLine = "Usr:Select previous");

// The geometry's number and point parsers as the commands and plug-ins use them: a wrong number
// shows in the command input line as " = INVALID" appended to MainVars.ComLine2 (for a number only
// when report is set; for a point when the text has a point's form). The procedure table hands
// these to plug-ins as ParseNumber and ParsePoint.
bool ParseNumberReported(const std::string& text, Extended& result, bool report);
bool ParsePointReported(const std::string& text, const Osy& ref, Osy& point);

// An input that is not a point: "Err:Wrong pickpoint (" + input + ")", object snap search off,
// the command ends (ComCnt -1). The caller writes its end line.
void WrongPickPoint(const std::string& input);

// A number in the shortest general form of log lines: "10", "2.5", "-3", "0.333333333333333".
std::string GeneralNumText(Extended value);
// " La:" + Glob.LayerDraw + " X:" + x + " Y:" + y, the coordinates of a log line.
std::string CoordText(const Osy& p);
