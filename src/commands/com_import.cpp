// IMPORT: a file of another program (or another drawing) read into the open drawing and placed.
#include <algorithm>
#include <filesystem>
#include <string>

#include "commands/command_procs.h"
#include "commands/eps_dialog.h"
#include "commands/hpgl_dialogs.h"
#include "commands/import_dialog.h"
#include "exchange/import_readers.h"
#include "model/editor/edit_transforms.h"
#include "model/editor/layers.h"
#include "model/entities/entity_common.h"
#include "model/entities/pline.h"
#include "model/entities/space.h"
#include "model/records/records.h"
#include "model/state/log.h"
#include "model/state/state.h"
#include "view/zoom.h"

namespace {

// Entries are numbered from 1 in this order: all usable files, KDF, DXF, HPGL, PostScript, AI,
// OpenOffice Draw, Gcode, DRL, PCB, SVG. FilterExtension and FlipFilter both depend on that
// numbering.
constexpr const char* ImportFilter =
    "Všechny použitelné soubory|*.kdf;*.dxf;*.plt;*.eps;*.ai;*.prn;*.nc;*.gnc;*.drl;*.pcb;*.svg;*.svgz|"
    "Kestra Data Formát              (*.KDF)|*.kdf|"
    "AutoCAD                               (*.DXF)|*.dxf|"
    "HPGL                                    (*.PLT)|*.plt|"
    "PostScript                              (*.EPS, *.PRN)|*.eps;*.prn|"
    "AdobeIllustrator                      (*.AI)|*.ai|"
    "OpenOffice Draw                   (*.EPS)|*.eps|"
    "Gcode (průmět do roviny XY) (*.NC)|*.nc;*.gnc|"
    "Vrtací data                             (*.DRL)|*.drl|"
    "Formica                                 (*.PCB)|*.pcb|"
    "SVG (*.svg)|*.svg;*.svgz";
// The filter entry whose files are drawn upside down.
constexpr int FlipFilter = 7;

// The extension a name without one gets from the chosen filter entry.
std::string FilterExtension(int filter) {
  // The array is indexed by the filter entry number, so index 0 is never read. Entry 4 (HPGL)
  // gives ".plt" and entry 7 (OpenOffice Draw) gives ".eps". Any number outside 1..11 falls back
  // to ".kdf".
  static const char* const byFilter[] = {".kdf", ".kdf", ".kdf", ".dxf", ".plt", ".eps",
                                         ".ai",  ".eps", ".nc",  ".drl", ".pcb", ".svg"};
  return filter >= 1 && filter <= 11 ? byFilter[filter] : ".kdf";
}

// Only A to Z are lowered and every other byte passes through unchanged, so "PLAN.DXF" yields
// ".dxf" for the reader lookup.
std::string LowerText(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return s;
}

// The records after lastBefore in the drawing list.
template <class F>
void ForEachNew(Adr lastBefore, F f) {
  // A lastBefore of 0 means the drawing was empty before the import, so the walk starts at the
  // list head.
  for (Adr r = lastBefore == 0 ? MainVars.DataStart : RecNext(lastBefore); r != 0;) {
    // The successor is read before f runs, so f can relink r without cutting the walk short.
    const Adr next = RecNext(r);
    f(r);
    r = next;
  }
}

void TransformNew(Adr lastBefore, const TEditTransform& t) {
  ForEachNew(lastBefore, [&](Adr r) { TransformRecord(r, t, false, MainVars.DataStart, MainVars.DataEnd); });
}

// Direction marks of the new polylines only: the drawing before may be large.
void FindDirNew(Adr lastBefore) {
  ForEachDeep(lastBefore == 0 ? MainVars.DataStart : RecNext(lastBefore), [](Adr rec) {
    if (RecKind(rec) == KindPline) EnPline.FindDir(rec);
    else if (RecKind(rec) == KindSpace) EnSpace.FindDir(rec);
    return true;
  });
}

void ShowReport(const TImportReport& report) {
  LogImportReport(report);
  // The report is always logged, but the dialog opens only when ReportWorthShowing allows it; each
  // report line ends with a newline.
  if (!ReportWorthShowing(report)) return;
  std::string text;
  for (const std::string& line : ImportReportLines(report)) text += line + "\n";
  MainVars.Ports.Dialogs->ShowText("Import", text);
}

// The reader's dialog, when it has one; false when the import stops there.
bool AskReaderDialog(TImportDialog dialog) {
  switch (dialog) {
    case TImportDialog::None: return true;
    case TImportDialog::Placement: return RunDxfInDialog(false);
    case TImportDialog::PlacementWithTools: return RunDxfInDialog(true);
    case TImportDialog::Hpgl: return RunHpInDialog();
    case TImportDialog::Eps: return RunEpsInDialog();
  }
  // Reached only for a value outside the listed cases, and the import then stops.
  return false;
}

void RunImport() {
  // This is the last record before reading. Everything the reader adds comes after it, so an
  // unchanged DataEnd afterwards means nothing was added.
  const Adr lastBefore = MainVars.DataEnd;
  std::string path = Glob.IniDirImport.empty() ? "" : Glob.IniDirImport + "/";
  int filter = 1;
  if (!MainVars.Ports.Dialogs->OpenFileFiltered("Import", ImportFilter, path, filter)) {
    Log("Usr:cancel");
    return;
  }
  std::filesystem::path chosen(path);
  // The folder is remembered before the type check, so the next dialog opens there even if this
  // file is refused.
  Glob.IniDirImport = chosen.parent_path().string();
  // A name typed without an extension takes the chosen entry's one: "plan" picked under the HPGL
  // entry becomes "plan.plt".
  if (!chosen.has_extension()) chosen += FilterExtension(filter);
  path = chosen.string();
  const TImportReader* reader = FindImportReader(LowerText(chosen.extension().string()));
  if (reader == nullptr) {
    Log("Err:Import of this file type not supported (" + path + ")");
    return;
  }
  if (!AskReaderDialog(reader->Dialog)) return;
  // Readers that keep the file's own coordinates are placed from 0,0.
  if (reader->Placement == TImportPlacement::FileOrigin) Glob.Dest = Osy{0, 0};
  TImportRequest request{path, reader->Dialog == TImportDialog::PlacementWithTools && Glob.DxfInTools};
  if (reader->Dialog == TImportDialog::Hpgl) {
    THpglScale scale;
    HpInScale(scale);
    request.StepsX = scale.StepsX;
    request.StepsY = scale.StepsY;
  }
  request.CurvesToArcs = Glob.Dialogs.EpsToArcs;
  TImportReport report;
  // The bounds start inverted so the reader can widen them to the extent of what it read.
  Osy min{1e6L, 1e6L}, max{-1e6L, -1e6L};
  const bool read = reader->Read(request, min, max, report);
  if (read) ShowReport(report);
  if (MainVars.DataEnd == lastBefore) {
    Log("Err:nothing imported");
    return;
  }
  // The new records are mirrored about the horizontal line through the middle height, so the
  // extent stays where it is. With min.y 0 and max.y 10 the axis is y 5, and a point at y 2 goes
  // to y 8.
  if (filter == FlipFilter) {
    const Extended midY = (min.y + max.y) / 2;
    TransformNew(lastBefore, TEditTransform{TEditOp::Mirror, {min.x, midY}, {max.x, midY}, 0});
  }
  // HPGL files follow their own dialog's zero setting; every other type follows the DXF one.
  const bool chosenZero = reader->Dialog == TImportDialog::Hpgl ? Glob.Dialogs.HpInZero : Glob.DxfInZero;
  const bool fromOrigin = reader->Placement == TImportPlacement::FileOrigin ||
                          (reader->Placement == TImportPlacement::AsChosen && chosenZero);
  // Otherwise the lowest corner of the read extent lands on Dest: Dest (100,50) with min (20,10)
  // gives a shift of (80,40).
  const Osy shift = fromOrigin ? Glob.Dest : Osy{Glob.Dest.x - min.x, Glob.Dest.y - min.y};
  // A zero shift skips the pass over the new records.
  if (shift.x != 0 || shift.y != 0) TransformNew(lastBefore, TEditTransform{TEditOp::Move, shift, {}, 0});
  FindDirNew(lastBefore);
  MainVars.FileSaved = false;
  ComZoomObj();
  LayerUseAppended(lastBefore);
}

}  // namespace

void ComImport() {
  Log("Sys:ComImport Start");
  // This is a one-step command, so the count is ended before any dialog. ComImport logs the end
  // line whichever way RunImport returns.
  MainVars.ComCnt = -1;
  RunImport();
  Log("Sys:ComImport End");
}
