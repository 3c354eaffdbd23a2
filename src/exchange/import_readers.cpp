// IMPORT's readers: drawings, DXF, SVG, HPGL, EPS and AI, G-code, drill files, and the refusal of
// PCB files.
#include "exchange/import_readers.h"

#include <array>

#include "document/kdf_reader.h"
#include "exchange/dxf_reader.h"
#include "exchange/eps_reader.h"
#include "exchange/hpgl_reader.h"
#include "exchange/nc_import.h"
#include "exchange/svg_reader.h"
#include "model/records/records.h"
#include "model/state/log.h"
#include "model/state/state.h"
#include "platform/text_files.h"

namespace {

const char* KindName(uint8_t kind) {
  switch (kind) {
    case KindPoint: return "POINT";
    case KindPline: return "POLYLINE";
    case KindGroup: return "GROUP";
    case KindText: return "TEXT";
    case KindSpace: return "3D POLYLINE";
    default: return "OTHER";
  }
}

// A drawing's records, and with Tools its tool layers' sections; never its settings or its
// operation list, whose links name another drawing's operations.
bool ReadKdfImport(const TImportRequest& request, Osy& min, Osy& max, TImportReport& report) {
  const Adr lastBefore = MainVars.DataEnd;
  TKdfReadFlags flags;
  flags.Tools = flags.Tech = flags.Plunges = flags.Outs = request.Tools;
  max = Osy{-1e6L, -1e6L};
  min = Osy{1e6L, 1e6L};
  const TKdfLoadResult result = LoadDrawing(request.Path, flags, max, min);
  if (result.Outcome == TKdfLoad::Unreadable) {
    MainVars.Ports.Dialogs->Message("Vstupní soubor není dostupný !");
    return false;
  }
  if (result.Outcome == TKdfLoad::NotADrawing) {
    MainVars.Ports.Dialogs->Message("Soubor není výkres, chybí v něm oddíl OBJECTS.");
    return false;
  }
  for (Adr r = lastBefore == 0 ? MainVars.DataStart : RecNext(lastBefore); r != 0; r = RecNext(r)) {
    TImportKind& kind = ReportKind(report, KindName(RecKind(r)));
    kind.Read++;
    kind.Made++;
  }
  if (result.Records.Problems > 0) ReportCount(report.Dropped, "KDF: lines not read", result.Records.Problems);
  if (result.Records.EndedEarly) ReportCount(report.Dropped, "KDF: file cut short");
  if (result.Records.OutOfMemory) ReportCount(report.Dropped, "KDF: record memory exhausted");
  return true;
}

bool ReadDxfImport(const TImportRequest& request, Osy& min, Osy& max, TImportReport& report) {
  return ImportDxf(request.Path, min, max, report) == TDxfOutcome::Imported;
}

bool ReadSvgImport(const TImportRequest& request, Osy& min, Osy& max, TImportReport& report) {
  return ImportSvg(request.Path, min, max, report) == TSvgOutcome::Imported;
}

// The dialog's steps per mm were checked when it closed.
bool ReadHpglImport(const TImportRequest& request, Osy& min, Osy& max, TImportReport& report) {
  THpglScale scale;
  scale.StepsX = request.StepsX;
  scale.StepsY = request.StepsY;
  const THpglOutcome outcome = LoadHpgl(request.Path, scale, min, max, report);
  return outcome == THpglOutcome::Imported || outcome == THpglOutcome::Stopped;
}

bool ReadEpsImport(const TImportRequest& request, Osy& min, Osy& max, TImportReport& report) {
  return ImportEps(request.Path, request.CurvesToArcs, min, max, report);
}

bool ReadNcImport(const TImportRequest& request, Osy& min, Osy& max, TImportReport& report) {
  return ImportNc(request.Path, min, max, report);
}

bool ReadDrlImport(const TImportRequest& request, Osy& min, Osy& max, TImportReport& report) {
  return ImportDrl(request.Path, min, max, report);
}

// No PCB format is known to read: the file is refused with a reason.
bool ReadPcbImport(const TImportRequest& request, Osy& /*min*/, Osy& /*max*/, TImportReport& /*report*/) {
  if (!FileExists(request.Path)) {
    Log("Err:FAILEd Load formica file, file not found:" + request.Path);
    MainVars.Ports.Dialogs->Message("Vstupní soubor není dostupný !");
    return false;
  }
  Log("Err:PCB import not supported (" + request.Path + ")");
  MainVars.Ports.Dialogs->Message("Import souborů PCB není podporován");
  return false;
}

constexpr std::array<TImportReader, 12> Readers = {{
    {".kdf", TImportDialog::PlacementWithTools, TImportPlacement::AsChosen, ReadKdfImport},
    {".dxf", TImportDialog::Placement, TImportPlacement::AsChosen, ReadDxfImport},
    {".pcb", TImportDialog::None, TImportPlacement::LowerLeft, ReadPcbImport},
    {".svg", TImportDialog::Placement, TImportPlacement::AsChosen, ReadSvgImport},
    {".svgz", TImportDialog::Placement, TImportPlacement::AsChosen, ReadSvgImport},
    {".plt", TImportDialog::Hpgl, TImportPlacement::AsChosen, ReadHpglImport},
    {".eps", TImportDialog::Eps, TImportPlacement::LowerLeft, ReadEpsImport},
    {".prn", TImportDialog::Eps, TImportPlacement::LowerLeft, ReadEpsImport},
    {".ai", TImportDialog::Eps, TImportPlacement::LowerLeft, ReadEpsImport},
    {".nc", TImportDialog::None, TImportPlacement::FileOrigin, ReadNcImport},
    {".gnc", TImportDialog::None, TImportPlacement::FileOrigin, ReadNcImport},
    {".drl", TImportDialog::None, TImportPlacement::FileOrigin, ReadDrlImport},
}};

}  // namespace

const TImportReader* FindImportReader(const std::string& extension) {
  for (const TImportReader& r : Readers)
    if (extension == r.Extension) return &r;
  return nullptr;
}
