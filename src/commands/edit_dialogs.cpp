// The array, align and info dialogs' form models.
#include "commands/edit_dialogs.h"

#include <array>

#include "commands/command_steps.h"
#include "commands/form_fields.h"
#include "model/records/records.h"
#include "model/state/state.h"

// Index i is the value of TEditDialogValues::AlignChoice for that button, so AlignDgForm and
// ApplyAlignDg, which both walk all nine by index, stay in step only while this order holds.
const char* const AlignButtons[9] = {"TopLeft",    "TopCenter",    "TopRight",   "MiddleLeft", "MiddleCenter",
                                     "MiddleRight", "BottomLeft", "BottomCenter", "BottomRight"};

namespace {

// Shows form with the dialog's Open, ok/cancel and Close lines; apply takes an OK's values.
template <class FApply, class FClose>
bool RunForm(TDialogForm form, const std::string& logName, const char* cancelLine, FApply apply, FClose closeLine) {
  // The close line is built only after apply has run, so after OK it reports the values just taken
  // from the form, and after cancel the unchanged ones.
  Log("Sys:" + logName + " Open");
  const bool ok = MainVars.Ports.Dialogs->ShowForm(form);
  if (ok) {
    apply(form);
    Log("Usr:ok");
  } else {
    Log(cancelLine);
  }
  Log(closeLine());
  return ok;
}

}  // namespace

TDialogForm ArrRectDgForm() {
  const TEditDialogValues& v = MainVars.EditDialogs;
  return TDialogForm{"ArrRectDg",
                     {{"EditColCount", v.ColCount}, {"EditColDist", v.ColDist}, {"EditRowCount", v.RowCount},
                      {"EditRowDist", v.RowDist}}};
}

TDialogForm ArrPolarDgForm() {
  const TEditDialogValues& v = MainVars.EditDialogs;
  return TDialogForm{"ArrPolarDg", {{"EditCount", v.PolarCount}, {"EditAngle", v.PolarAngle}}};
}

TDialogForm AlignDgForm() {
  const TEditDialogValues& v = MainVars.EditDialogs;
  TDialogForm form{"AlignDg", {}};
  // Only the button whose index equals AlignChoice is set, so the form offers exactly one TRUE
  // radio button when AlignChoice is 0..8, and none otherwise.
  for (int i = 0; i < 9; ++i) form.Fields.push_back({AlignButtons[i], FormFlag(v.AlignChoice == i)});
  form.Fields.push_back({"ChBoxAddEnvelope", FormFlag(v.AddEnvelope)});
  return form;
}

void ApplyArrRectDg(const TDialogForm& form) {
  TEditDialogValues& v = MainVars.EditDialogs;
  TakeFormValue(form, "EditColCount", v.ColCount);
  TakeFormValue(form, "EditColDist", v.ColDist);
  TakeFormValue(form, "EditRowCount", v.RowCount);
  TakeFormValue(form, "EditRowDist", v.RowDist);
}

void ApplyArrPolarDg(const TDialogForm& form) {
  TEditDialogValues& v = MainVars.EditDialogs;
  TakeFormValue(form, "EditCount", v.PolarCount);
  TakeFormValue(form, "EditAngle", v.PolarAngle);
}

void ApplyAlignDg(const TDialogForm& form) {
  TEditDialogValues& v = MainVars.EditDialogs;
  for (int i = 0; i < 9; ++i) {
    // The current choice is skipped because its button may still read TRUE in the answered form.
    // For example, with choice 6 (BottomLeft) and both BottomLeft and TopRight TRUE, the choice
    // becomes 2. If no other button is TRUE, the choice stays as it was.
    if (i != v.AlignChoice && FormTrue(form, AlignButtons[i])) {
      v.AlignChoice = i;
      Log(std::string("Usr:") + AlignButtons[i]);
      break;
    }
  }
  v.AddEnvelope = FormTrue(form, "ChBoxAddEnvelope");
}

bool RunArrRectDialog() {
  return RunForm(ArrRectDgForm(), "RectArrayDg", "Usr:cancel ", ApplyArrRectDg, [] {
    const TEditDialogValues& v = MainVars.EditDialogs;
    return "Sys:RectArrayDg Close (H.Dist:" + v.ColDist + " V.Dist:" + v.RowDist + " H.Cnt:" + v.ColCount +
           " V.Cnt:" + v.RowCount;
  });
}

bool RunArrPolarDialog() {
  return RunForm(ArrPolarDgForm(), "PolarArrayDg", "Usr:cancel", ApplyArrPolarDg, [] {
    const TEditDialogValues& v = MainVars.EditDialogs;
    return "Sys:PolarArrayDg Close (Cnt:" + v.PolarCount + ", Ang:" + v.PolarAngle;
  });
}

bool RunAlignDialog() {
  return RunForm(AlignDgForm(), "AlignDg", "Usr:cancel", ApplyAlignDg, [] { return std::string("Sys:AlignDg Close"); });
}

namespace {

constexpr int InfoKindColumns = 5;  // point, polyline, group, text, 3D polyline
constexpr int FirstToolRow = 6;

// The row of StrGridCnt that counts a layer: 65..68 in rows 2..5, T1..T64 in rows 6..69.
int InfoRowOfLayer(uint8_t layer) {
  // For example, layer 65 goes to row 2, layer 1 to row 6 and layer 64 to row 69. Any other layer
  // gives -1, and CountGrid then leaves that record uncounted.
  if (layer >= 65 && layer <= LayerCount) return layer - 63;
  if (layer >= 1 && layer <= 64) return FirstToolRow + layer - 1;
  return -1;
}

std::vector<std::vector<std::string>> CountGrid() {
  // There are 70 rows: row 0 holds the headers, row 1 the group total, rows 2..5 the named layers
  // and rows 6..69 T1..T64. Column 0 holds the row name and columns 1..5 the five kinds.
  std::vector<std::vector<std::string>> rows(70, std::vector<std::string>(InfoKindColumns + 1));
  rows[0] = {"Hlad.\\Obj.", "Bod", "Polyline", "Skupina", "Text", "3D polyline"};
  for (int layer = 65; layer <= LayerCount; ++layer) rows[layer - 63][0] = Glob.TabLayer[layer].Name;
  for (int t = 1; t <= 64; ++t) rows[FirstToolRow + t - 1][0] = "T" + std::to_string(t);
  // The record's kind value serves directly as the column index. The range check below keeps it
  // inside 1..InfoKindColumns only so far as KindPoint..KindSpace fits those columns.
  std::array<std::array<int, InfoKindColumns + 1>, 70> counts{};
  for (Adr rec = MainVars.DataStart; rec != 0; rec = RecNext(rec)) {
    if (!RecSelected(rec)) continue;
    const uint8_t kind = RecKind(rec);
    if (kind < KindPoint || kind > KindSpace) continue;
    // Groups have no layer of their own that counts: only their total.
    const int row = kind == KindGroup ? 1 : InfoRowOfLayer(RecLayer(rec));
    if (row >= 0) ++counts[row][kind];
  }
  for (int r = 1; r < 70; ++r) {
    for (int c = 1; c <= InfoKindColumns; ++c) {
      // A zero count stays an empty string, so the grid shows a blank cell rather than "0".
      if (counts[r][c] != 0) rows[r][c] = std::to_string(counts[r][c]);
    }
  }
  return rows;
}

std::vector<std::vector<std::string>> SizeGrid() {
  // SelEnv1 is read as the lower-left corner and SelEnv3 as the upper-right, as they stand, since
  // nothing here recomputes them. For example, a=(10,20) and b=(30,50) give a centre of (20,35)
  // and a size of (20,30).
  const Osy& a = MainVars.SelEnv1;
  const Osy& b = MainVars.SelEnv3;
  auto row = [](const char* name, Extended x, Extended y) {
    return std::vector<std::string>{name, NumText(x), NumText(y)};
  };
  return {{"", "X [mm]", "Y [mm]"},
          row("Levý spodní", a.x, a.y),
          row("Střed", (a.x + b.x) / 2, (a.y + b.y) / 2),
          row("Pravý horní", b.x, b.y),
          row("Rozměr", b.x - a.x, b.y - a.y)};
}

}  // namespace

std::vector<TDialogGrid> InfoDgGrids() {
  return {{"StrGridCnt", CountGrid()}, {"StrGridSize", SizeGrid()}};
}

const std::vector<TControlMeaning>& ArrRectDgMeanings() {
  // The table is a function-local static, built on the first call and handed out by reference for
  // the rest of the run.
  static const std::vector<TControlMeaning> meanings = {
      {"EditColCount", "\"Počet sloupců\": columns, rounded, at least 1"},
      {"EditColDist", "\"Rozteč sloupců\": the step along x"},
      {"EditRowCount", "\"Počet řádků\": rows, rounded, at least 1"},
      {"EditRowDist", "\"Rozteč řádků\": the step along y"},
  };
  return meanings;
}

const std::vector<TControlMeaning>& ArrPolarDgMeanings() {
  static const std::vector<TControlMeaning> meanings = {
      {"EditCount", "\"Počet elementů\": elements including the original, rounded"},
      {"EditAngle", "\"Přírůstek úhlu\": degrees between elements, counter-clockwise when positive"},
  };
  return meanings;
}

const std::vector<TControlMeaning>& AlignDgMeanings() {
  static const std::vector<TControlMeaning> meanings = {
      {"TopLeft", "the envelope's corner or middle put onto the picked point: TopLeft, TopCenter, TopRight, "
                  "MiddleLeft, MiddleCenter, MiddleRight, BottomLeft (initially), BottomCenter, BottomRight; "
                  "the button set TRUE is chosen"},
      {"ChBoxAddEnvelope", "\"Přidat obálku vybraných objektů\": the envelope rectangle is added and moved along"},
  };
  return meanings;
}

// Both grids are described as read-only because InfoDgGrids only fills them and no Apply function
// here reads them back.
const std::vector<TControlMeaning>& InfoDgMeanings() {
  static const std::vector<TControlMeaning> meanings = {
      {"StrGridCnt", "read-only: selected records by layer (rows) and kind (columns); groups only in total"},
      {"StrGridSize", "read-only: the selection envelope's lower-left corner, centre, upper-right corner and size"},
  };
  return meanings;
}
