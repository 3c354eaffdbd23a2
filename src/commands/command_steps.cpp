// Step helpers shared by the command procedures: prompts, pointer modes, "P", error and log texts.
#include "commands/command_steps.h"

#include <cmath>
#include <cstdio>

#include "model/editor/selection.h"
#include "model/state/state.h"

void ShowPrompt(const std::string& text) {
  MainVars.ComLine2 = text;
  MainVars.Ports.Ui->CommandLineChanged();
}

void AskPoint(const std::string& prompt, TMouseMove move) {
  MainVars.Mouse.NextMove = move;
  MainVars.Mouse.NextDown = mdCoord;
  MainVars.Mouse.OsnapAuto.Search = true;
  ShowPrompt(prompt);
  MainVars.Ports.Ui->Redraw();
}

void AskTyped(const std::string& prompt) {
  MainVars.Mouse.NextMove = mmNone;
  MainVars.Mouse.NextDown = mdNone;
  MainVars.Mouse.OsnapAuto.Search = false;
  ShowPrompt(prompt);
  MainVars.Ports.Ui->Redraw();
}

void AskSelection(const std::string& prompt) {
  MainVars.Mouse.NextMove = mmSel;
  MainVars.Mouse.NextDown = mdSel;
  MainVars.Mouse.OsnapAuto.Search = false;
  ShowPrompt(prompt);
  MainVars.Ports.Ui->Redraw();
}

namespace {

// The command input line shows that what was typed is not a number.
void ReportInvalid() {
  MainVars.ComLine2 += " = INVALID";
  if (MainVars.Ports.Ui) MainVars.Ports.Ui->CommandLineChanged();
}

}  // namespace

bool ParseNumberReported(const std::string& text, Extended& result, bool report) {
  if (ParseNumber(text, result)) return true;
  if (report) ReportInvalid();
  return false;
}

bool ParsePointReported(const std::string& text, const Osy& ref, Osy& point) {
  if (ParsePoint(text, ref, point)) return true;
  if (IsPointForm(text)) ReportInvalid();
  return false;
}

bool SelectPrevious(const std::string& input, const std::string& prompt, const std::string& logLine) {
  if (input != "P") return false;
  if (!logLine.empty()) Log(logLine);
  ApplySelection();
  CountSelection();
  MainVars.ComCnt = 0;
  AskSelection(prompt);
  return true;
}

void WrongPickPoint(const std::string& input) {
  Log("Err:Wrong pickpoint (" + input + ")");
  MainVars.Mouse.OsnapAuto.Search = false;
  MainVars.ComCnt = -1;
}

std::string GeneralNumText(Extended value) {
  if (value == 0) return "0";  // also -0
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.15Lg", value);
  return buf;
}

std::string CoordText(const Osy& p) {
  return " La:" + std::to_string(Glob.LayerDraw) + " X:" + GeneralNumText(p.x) + " Y:" + GeneralNumText(p.y);
}
