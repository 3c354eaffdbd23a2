// NEW, OPEN, SAVE and SAVEAS: the drawing's file, its name in the title, and the offer to save.
#include "commands/com_file.h"

#include <cctype>
#include <filesystem>
#include <system_error>

#include "cam/op_list.h"
#include "cam/op_regen.h"
#include "cam/op_sections.h"
#include "commands/auto_save.h"
#include "commands/command_procs.h"
#include "commands/new_file_dialog.h"
#include "commands/file_history.h"
#include "document/kdf_reader.h"
#include "document/kdf_writer.h"
#include "model/editor/layers.h"
#include "model/editor/selection.h"
#include "model/records/record_lists.h"
#include "model/state/state.h"
#include "platform/text_files.h"
#include "view/zoom.h"

namespace {

constexpr const char* KdfExtension = ".kdf";
// The last folder of the open and save dialogs, as one UTF-8 line (any path the system allows).
constexpr const char* LastFolderFileName = "LastDir";
constexpr size_t MaxLastFolderBytes = 65536;

TDialogHost& Dialogs() {
  return *MainVars.Ports.Dialogs;
}

// The file name's extension with its dot ("" when the name has none); the folders do not count.
std::string Extension(const std::string& path) {
  const std::string name = std::filesystem::path(path).filename().string();
  const size_t dot = name.find_last_of('.');
  return dot == std::string::npos || dot == 0 ? "" : name.substr(dot);
}

bool IsKdfExtension(const std::string& extension) {
  std::string lower = extension;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower == KdfExtension;
}

// A chosen path as the drawing keeps it: absolute, and with ".kdf" when it has no extension.
std::string DrawingFilePath(const std::string& chosen) {
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(chosen, error);
  std::string path = error ? chosen : absolute.lexically_normal().string();
  if (Extension(path).empty()) path += KdfExtension;
  return path;
}

std::string FolderOf(const std::string& path) {
  return std::filesystem::path(path).parent_path().string();
}

// The drawing belongs to the file at path from now on; an empty path: to no file.
void NameDrawing(const std::string& path) {
  Glob.DrawingPath = path;
  Glob.JmSouboru = path.empty() ? "" : std::filesystem::path(path).stem().string();
  MainVars.Ports.Ui->SetTitle(Glob.JmSouboru);
}

// A drawing read only in part belongs to no file: SAVE asks for a name as SAVEAS does, proposing
// "<name>-obnoveno.kdf" beside the original, so that nothing writes over the original (or its
// backup) unless the user chooses its name in SAVEAS.
void NameRecoveredDrawing(const std::string& path) {
  Glob.DrawingPath.clear();
  Glob.JmSouboru = std::filesystem::path(path).stem().string() + "-obnoveno";
  Glob.IniDirOpenSave = FolderOf(path);
  MainVars.Ports.Ui->SetTitle(Glob.JmSouboru);
}

// What part of a drawing file was not read, for the message.
std::string NotReadText(const TKdfReadReport& report) {
  std::string text;
  const auto add = [&](const std::string& part) { text += (text.empty() ? "" : "; ") + part; };
  if (report.OutOfMemory) add("došla paměť pro záznamy, zbytek souboru nebyl přečten");
  if (report.EndedEarly) add("soubor končí dřív, než se uzavře oddíl záznamů");
  if (report.Problems > 0) add("chybné řádky: " + std::to_string(report.Problems) + " (podrobnosti v logu)");
  return text;
}

// Where the open and save dialogs start: the current drawing's folder, else the last folder used,
// with the drawing's file name for saving.
std::string DialogStart(bool withName) {
  const std::string folder = Glob.DrawingPath.empty() ? Glob.IniDirOpenSave : FolderOf(Glob.DrawingPath);
  std::string start = folder.empty() ? "" : folder + "/";
  if (withName && !Glob.JmSouboru.empty()) start += Glob.JmSouboru + KdfExtension;
  return start;
}

std::string LastFolderFile() {
  return ProgramFilePath(Glob.ProgramDir, LastFolderFileName);
}

// The folder of a chosen drawing file becomes the last folder used, kept for the next start too.
// A failed write only costs the next start its folder, so it is logged and nothing more.
void RememberFolder(const std::string& folder) {
  if (folder == Glob.IniDirOpenSave) return;
  Glob.IniDirOpenSave = folder;
  if (Glob.ProgramDir.empty()) return;
  if (WriteFileAtomic(LastFolderFile(), folder + "\n") != TWriteResult::Ok) {
    Log("Err:Save last folder FAILED (" + LastFolderFile() + ")");
  }
}

// An empty, unnamed drawing with no operations, shown as such.
void ClearDrawing() {
  FreeList(MainVars.DataStart, MainVars.DataEnd);
  // The operation list goes with the drawing.
  Glob.OpLinks.clear();
  ResetOpList(MainVars.OpList);
  Glob.OpCamOp = false;
  CamOpsToPanel();
  NameDrawing("");
  MainVars.FileSaved = true;
  RecalcLayerUse();
  MainVars.Ports.Ui->RefreshStatusBar();
  MainVars.Ports.Ui->Redraw();
}

// Writes the whole drawing to path; the drawing counts as saved, and belongs to path, only when
// the file was written.
bool SaveTo(const std::string& path) {
  switch (SaveDrawing(path, true, false)) {
    case TKdfSaveResult::Saved:
      NameDrawing(path);
      MainVars.FileSaved = true;
      AddToFileHist(path);
      RemoveRecoveryFile();
      return true;
    case TKdfSaveResult::NoSpace:
      Dialogs().Message("Na cílovém disku není dost místa, neuloženo");
      return false;
    case TKdfSaveResult::Failed:
      Dialogs().Message("Soubor se nepodarilo zapsat");
      return false;
  }
  return false;
}

// SAVEAS's dialog flow: the file, its extension, the overwrite question, then the save.
bool SaveAsChosenFile() {
  std::string chosen = DialogStart(true);
  if (!Dialogs().SaveFile("Uložit jako", KdfFileFilter, chosen)) {
    Log("Usr:cancel");
    return false;
  }
  const std::string path = DrawingFilePath(chosen);
  const std::string extension = Extension(path);
  if (!IsKdfExtension(extension)) {
    Log("Err:Wrong extension (" + extension + ")");
    Dialogs().Message("Chybná přípona pro uložení, neuloženo.");
    return false;
  }
  if (FileExists(path)) {
    if (!Dialogs().Question("Přepsat soubor ?")) {
      Log("Usr:No");
      return false;
    }
    Log("Usr:Yes");
  }
  RememberFolder(FolderOf(path));
  return SaveTo(path);
}

bool RunSaveAs() {
  Log("Sys:ComSaveAs Start");
  const bool saved = SaveAsChosenFile();
  Log("Sys:ComSaveAs End");
  return saved;
}

bool RunSave() {
  Log("Sys:ComSave Start");
  const bool saved = Glob.DrawingPath.empty() ? SaveAsChosenFile() : SaveTo(Glob.DrawingPath);
  Log("Sys:ComSave End");
  return saved;
}

// OPEN after its dialog: the drawing goes, then the chosen file is checked and read.
void OpenChosenFile(const std::string& chosen) {
  const std::string path = DrawingFilePath(chosen);
  RememberFolder(FolderOf(path));
  const std::string extension = Extension(path);
  if (!IsKdfExtension(extension)) {
    ClearDrawing();
    Log("Err:Wrong extension (" + extension + ")");
    ComZoomLim();
    return;
  }
  OpenDrawingFile(path);
}

// The drawing replaced by the records of the file at path (and its settings when settings is on),
// zoomed to them. False, with the message shown and the drawing left empty, when it cannot be read.
bool LoadDrawingRecords(const std::string& path, bool settings, TKdfReadReport& report) {
  ClearDrawing();
  TKdfReadFlags flags;
  flags.Tools = flags.Tech = flags.Plunges = flags.Outs = flags.Ops = true;
  flags.Setup = settings;
  Osy max{-1000000, -1000000}, min{1000000, 1000000};
  const TKdfLoadResult loaded = LoadDrawing(path, flags, max, min);
  if (loaded.Outcome != TKdfLoad::Read) {
    ComZoomLim();
    Dialogs().Message(loaded.Outcome == TKdfLoad::NotADrawing ? "Soubor není výkres, chybí v něm oddíl OBJECTS."
                                                               : "Vstupní soubor není dostupný !");
    return false;
  }
  AdoptOpLinks();
  CamOpsToPanel();
  FindDirAll(MainVars.DataStart, MainVars.DataEnd);
  ComZoomObj();
  report = loaded.Records;
  return true;
}

}  // namespace

void LoadLastFolder() {
  std::string bytes;
  if (!ReadFileBytes(LastFolderFile(), bytes, MaxLastFolderBytes)) return;
  const std::string folder = bytes.substr(0, bytes.find_first_of("\r\n"));
  if (!folder.empty() && IsValidUtf8(folder) && DirExists(folder)) Glob.IniDirOpenSave = folder;
}

bool OpenDrawingFile(const std::string& chosen) {
  const std::string path = DrawingFilePath(chosen);
  TKdfReadReport report;
  if (!LoadDrawingRecords(path, Glob.ReadKdfCfg, report)) return false;
  AddToFileHist(path);
  if (report.Whole()) {
    NameDrawing(path);
    MainVars.FileSaved = true;
  } else {
    NameRecoveredDrawing(path);
    MainVars.FileSaved = false;
    Log("Err:Drawing not read whole, it does not replace " + path + " unless saved there with SAVEAS");
  }
  RecalcLayerUse();
  MainVars.Ports.Ui->Redraw();
  if (!report.Whole()) {
    Dialogs().Message("Výkres nebyl načten celý: " + NotReadText(report) + ". Původní soubor zůstane beze změny.");
  }
  return true;
}

bool OpenRecoveryFile(const std::string& path, const std::string& name) {
  TKdfReadReport report;
  if (!LoadDrawingRecords(path, false, report)) return false;
  Glob.DrawingPath.clear();
  Glob.JmSouboru = name;
  MainVars.Ports.Ui->SetTitle(name);
  MainVars.FileSaved = false;
  RecalcLayerUse();
  MainVars.Ports.Ui->Redraw();
  return true;
}

bool OfferToSave() {
  if (MainVars.FileSaved) return true;
  switch (Dialogs().SaveQuestion("Uložit soubor ?")) {
    case TSaveAnswer::Cancel:
      Log("Usr:cancel");
      return false;
    case TSaveAnswer::NotAnswered:
      Log("Usr:No (nothing queued)");
      return true;
    case TSaveAnswer::No:
      Log("Usr:No");
      return true;
    case TSaveAnswer::Yes:
      break;
  }
  Log("Usr:Yes");
  const bool saved = Glob.DrawingPath.empty() ? RunSaveAs() : RunSave();
  if (!saved) Log("Err:Drawing not saved, it stays open");
  return saved;
}

void ComNew() {
  Log("Sys:ComNew Start");
  MainVars.ComCnt = -1;
  if (OfferToSave()) {
    ClearDrawing();
    if (Glob.ShowNewFileDg) RunNewFileDialog();
    ComZoomObj();
  }
  Log("Sys:ComNew End");
}

void ComOpen() {
  Log("Sys:ComOpen Start");
  MainVars.ComCnt = -1;
  if (OfferToSave()) {
    std::string chosen = DialogStart(false);
    if (Dialogs().OpenFile("Otevřít", KdfFileFilter, chosen)) {
      OpenChosenFile(chosen);
    } else {
      Log("Usr:cancel");
    }
  }
  Log("Sys:ComOpen End");
}

void ComSave() {
  MainVars.ComCnt = -1;
  RunSave();
}

void ComSaveAs() {
  MainVars.ComCnt = -1;
  RunSaveAs();
}
