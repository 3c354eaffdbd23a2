// The HPGL input and output dialogs as form models.
#include "commands/hpgl_dialogs.h"

#include "commands/form_fields.h"
#include "model/state/log.h"
#include "model/state/state.h"

namespace {

// Steps per mm: a number above 0 (they divide).
bool ReadSteps(const std::string& text, Extended& steps) {
  Extended v = 0;
  if (!ParseNumber(text, v) || !(v > 0) || !std::isfinite(v)) return false;
  steps = v;
  return true;
}

std::string CellName(int file, int pen) { return std::string("Cell") + char('A' + file) + std::to_string(pen + 1); }

bool Wrong(const std::string& line) {
  Log(line);
  MainVars.Ports.Dialogs->Message(line.substr(4));
  return false;
}

}  // namespace

TDialogForm HpInDgForm() {
  const TDialogFields& d = Glob.Dialogs;
  return TDialogForm{"HpInDg",
                     {{"EditScX", d.HpImpX},
                      {"EditScY", d.HpImpY},
                      {"EditPosX", NumText(Glob.Dest.x)},
                      {"EditPosY", NumText(Glob.Dest.y)},
                      {"RBtnZeroHpCoord", FormFlag(d.HpInZero)},
                      {"RBtnLeftBottom", FormFlag(!d.HpInZero)}}};
}

bool HpInScale(THpglScale& scale) {
  return ReadSteps(Glob.Dialogs.HpImpX, scale.StepsX) && ReadSteps(Glob.Dialogs.HpImpY, scale.StepsY);
}

bool RunHpInDialog() {
  TDialogForm form = HpInDgForm();
  Log("Sys:HpglInDg Open");
  const bool ok = MainVars.Ports.Dialogs->ShowForm(form);
  TDialogFields& d = Glob.Dialogs;
  const auto text = [&](const char* control) {
    const std::string* v = FormValue(form, control);
    return v ? *v : std::string();
  };
  bool valid = ok;
  if (ok) {
    Log("Usr:ok");
    // The radio button that became TRUE is the new choice (the other may still read TRUE).
    if (d.HpInZero ? TrueText(text("RBtnLeftBottom")) : TrueText(text("RBtnZeroHpCoord"))) d.HpInZero = !d.HpInZero;
    Extended steps = 0;
    Osy dest;
    if (!ReadSteps(text("EditScX"), steps)) valid = Wrong("Err:Wrong scale X (" + text("EditScX") + ")");
    else if (!ReadSteps(text("EditScY"), steps)) valid = Wrong("Err:Wrong scale Y (" + text("EditScY") + ")");
    else if (!ParseNumber(text("EditPosX"), dest.x) || !CoordinateInRange({dest.x, 0}))
      valid = Wrong("Err:Wrong pos X (" + text("EditPosX") + ")");
    else if (!ParseNumber(text("EditPosY"), dest.y) || !CoordinateInRange({0, dest.y}))
      valid = Wrong("Err:Wrong pos Y (" + text("EditPosY") + ")");
    if (valid) {
      d.HpImpX = text("EditScX");
      d.HpImpY = text("EditScY");
      Glob.Dest = dest;
    }
  } else {
    Log("Usr:cancel");
  }
  Log("Sys:HpglInDg Close (ScaleX:" + d.HpImpX + " ScaleY:" + d.HpImpY + " PosX:" + NumText(Glob.Dest.x) +
      " PosY;" + NumText(Glob.Dest.y) + " Origin:" + (d.HpInZero ? "0,0" : "Down-left"));
  return valid;
}

const std::vector<TControlMeaning>& HpInDgMeanings() {
  static const std::vector<TControlMeaning> meanings = {
      {"EditScX", "\"Měřítko (kroků / mm)\" X: plotter units per millimetre, a number above 0 (settings key HpImpX)"},
      {"EditScY", "\"Měřítko (kroků / mm)\" Y: the same for y (settings key HpImpY)"},
      {"EditPosX", "\"Poloha (mm)\" X: the destination point's x"},
      {"EditPosY", "\"Poloha (mm)\" Y: the destination point's y"},
      {"RBtnZeroHpCoord", "\"0,0 HPGL souřadnic\" (TRUE when first opened, then the last choice): the file's origin "
                          "goes to the destination point"},
      {"RBtnLeftBottom", "\"Levý,spodní roh\": the lower-left corner of what was read goes to the destination point"},
  };
  return meanings;
}

TDialogForm HpOutDgForm() {
  const TDialogFields& d = Glob.Dialogs;
  TDialogForm form{"HpOutDg",
                   {{"EditStepX", d.HpExpX},
                    {"EditStepY", d.HpExpY},
                    {"ChBoxExplodeArc", FormFlag(d.HpOutChords)},
                    {"ChBoxInfoToPlt", FormFlag(d.HpOutStepInfo)},
                    {"ChBoxOnlyOne", FormFlag(d.HpOutOneFile)}}};
  for (int file = 0; file < 8; ++file)
    for (int pen = 0; pen < 8; ++pen) form.Fields.push_back({CellName(file, pen), d.HpOutPens[size_t(file * 8 + pen)]});
  form.Fields.push_back({"BtnDelTab", "FALSE"});
  form.Fields.push_back({"BtnFillTab", "FALSE"});
  return form;
}

void ApplyHpOutDg(const TDialogForm& form, const std::vector<std::string>& answered) {
  TDialogFields& d = Glob.Dialogs;
  const auto apply = [&](const std::string& control, const std::string& value) {
    if (control == "EditStepX") d.HpExpX = value;
    else if (control == "EditStepY") d.HpExpY = value;
    else if (control == "ChBoxExplodeArc") d.HpOutChords = TrueText(value);
    else if (control == "ChBoxInfoToPlt") d.HpOutStepInfo = TrueText(value);
    else if (control == "ChBoxOnlyOne") d.HpOutOneFile = TrueText(value);
    else if (control == "BtnDelTab" && TrueText(value)) {
      Log("Usr:Delete table");
      d.HpOutPens.fill("");
    } else if (control == "BtnFillTab" && TrueText(value)) {
      Log("Usr:AutoFill table");
      for (size_t i = 0; i < d.HpOutPens.size(); ++i) d.HpOutPens[i] = "T" + std::to_string(i + 1);
    } else if (control.size() == 6 && control.starts_with("Cell") && control[4] >= 'A' && control[4] <= 'H' &&
               control[5] >= '1' && control[5] <= '8') {
      d.HpOutPens[size_t((control[4] - 'A') * 8 + (control[5] - '1'))] = value;
    }
  };
  if (answered.empty()) {
    for (const TFormField& field : form.Fields) apply(field.Control, field.Value);
    return;
  }
  for (const std::string& control : answered)
    if (const std::string* v = FormValue(form, control)) apply(control, *v);
}

bool RunHpOutDialog() {
  TDialogForm form = HpOutDgForm();
  Log("Sys:HpglOutDg Open");
  const bool ok = MainVars.Ports.Dialogs->ShowForm(form);
  if (ok) {
    Log("Usr:ok");
    ApplyHpOutDg(form, MainVars.Ports.Dialogs->AnsweredControls());
  } else {
    Log("Usr:cancel");
  }
  const TDialogFields& d = Glob.Dialogs;
  Log(std::string("Sys:HpglOutDg Close (") + (d.HpOutStepInfo ? "StepInfo:true" : "StepInfo:false") +
      (d.HpOutChords ? " Arcs:lines" : " Arcs:Arc") + (d.HpOutOneFile ? " OneFile:true" : " OneFile:false") +
      " Steps/mm X:" + d.HpExpX + " Steps/mm Y:" + d.HpExpY);
  return ok;
}

THpglOptions HpOutOptions(bool selectedOnly) {
  const TDialogFields& d = Glob.Dialogs;
  THpglOptions options;
  options.StepsX = d.HpExpX;
  options.StepsY = d.HpExpY;
  options.Chords = d.HpOutChords;
  options.StepInfo = d.HpOutStepInfo;
  options.OneFile = d.HpOutOneFile;
  options.Pens = d.HpOutPens;
  options.SelectedOnly = selectedOnly;
  return options;
}

const std::vector<TControlMeaning>& HpOutDgMeanings() {
  static const std::vector<TControlMeaning> meanings = {
      {"EditStepX", "\"Kroků na mm\" X (\"80.000\"): plotter steps per millimetre, a number above 0 (settings key "
                    "HpExpX)"},
      {"EditStepY", "\"Kroků na mm\" Y: the same for y (settings key HpExpY); unequal steps write arcs as chords"},
      {"ChBoxExplodeArc", "\"Oblouky do čárek (Odchylka sečny = 1/2 kroku)\": arcs written as chords"},
      {"ChBoxInfoToPlt", "step information (NX, NY, KX, KY, ES) at the start of each file"},
      {"ChBoxOnlyOne", "\"Jen File_A, nepřidávat písmeno do názvu\" (checked): only the first file written, under "
                       "the given name"},
      {"CellA1", "the pen grid CellA1 .. CellH8 (letter the file \"File_\" A..H, number the pen \"SP\" 1..8): the "
                 "layer \"T1\"..\"T64\" the pen draws, or empty; File_A starts with T1..T8"},
      {"BtnDelTab", "\"Vymazat tabulku\": TRUE presses it (all cells emptied), in the order the answer lists it"},
      {"BtnFillTab", "\"Vyplnit tabulku\": TRUE presses it (File_A T1..T8 .. File_H T57..T64)"},
  };
  return meanings;
}
