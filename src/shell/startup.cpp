// Start-up and shutdown: the order in which the editor comes up and goes down.
#include "shell/startup.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <system_error>

#include "cam/op_regen.h"
#include "cam/op_sections.h"
#include "cam/tool_defaults.h"
#include "cam/tool_library.h"
#include "cam/tool_sections.h"
#include "commands/auto_save.h"
#include "commands/com_contour.h"
#include "commands/com_pocket.h"
#include "commands/com_surface.h"
#include "commands/com_file.h"
#include "commands/command_table.h"
#include "commands/comset_file.h"
#include "commands/dispatcher.h"
#include "document/kdf_sections.h"
#include "commands/file_history.h"
#include "commands/first_run_dialog.h"
#include "commands/new_file_dialog.h"
#include "commands/settings_file.h"
#include "model/editor/undo.h"
#include "model/records/pline_builder.h"
#include "model/records/record_lists.h"
#include "model/state/state.h"
#include "platform/text_files.h"
#include "shell/plugin_loader.h"
#include "shell/program_folder.h"
#include "text/font_table.h"
#include "text/text_entity.h"
#include "view/zoom.h"

#ifndef QM_VERSION
// Builds that do not define the version get "0", so ProgramVersion then reads "0 (build dev)" when
// the build identifier is missing too.
#define QM_VERSION "0"
#endif
#ifndef QM_BUILD_ID
#define QM_BUILD_ID "dev"
#endif

namespace {

// "Style" holds one short line; anything longer is not a style name.
constexpr size_t MaxStyleBytes = 4096;
// A first line of "Style" that is longer than 64 bytes after trimming is refused as a style name,
// and the default look stays.
constexpr size_t MaxStyleName = 64;
constexpr const char* VersionNewsFile = "vernews.txt";
// The version news file is read only up to 1 MiB; a larger file fails ReadTextLines, is logged and
// is still removed.
constexpr size_t MaxVersionNewsBytes = size_t(1) << 20;

// Joins the four uname fields with blanks for the "Sys:Os version=" log line, or gives "unknown"
// when uname fails.
std::string OsVersionText() {
  utsname names{};
  if (uname(&names) != 0) return "unknown";
  return std::string(names.sysname) + " " + names.release + " " + names.version + " " + names.machine;
}

// The working folder, or an empty string when getcwd fails, for example on a path that does not
// fit the 4096-byte buffer.
std::string CurrentFolder() {
  char path[4096];
  return getcwd(path, sizeof path) ? path : "";
}

// Strips blanks and tabs at both ends only; "  Dark\t" gives first=2 and last=5, so substr(2, 4)
// is "Dark". An all-blank line gives "".
std::string Trimmed(const std::string& s) {
  const size_t first = s.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

// Compares the last four characters case-insensitively: "Part.KDF" is true, while "kdf" is false
// because it is shorter than four.
bool EndsWithKdf(const std::string& name) {
  if (name.size() < 4) return false;
  std::string ext = name.substr(name.size() - 4);
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext == ".kdf";
}

// A fresh run: no records, no command state; the host's ports and the log echo stay.
void ResetRunState() {
  // The ports are copied out before TMainVars{} wipes them and are put back afterwards, so the
  // host's dialogs and window survive the reset.
  const TPorts ports = MainVars.Ports;
  ArenaReset();
  MainVars = TMainVars{};
  MainVars.Ports = ports;
  Glob.ProgramDir.clear();
  Glob.LogRing.Entries.clear();
  Glob.LogRing.WriteIndex = 0;
  Glob.LogRing.FlushMode = false;
}

// The first line of "Style" names the look of the program; a missing file keeps the default.
void ReadStyleFile() {
  // The name is taken from the file's first line only; later lines are ignored.
  const std::string path = ProgramFilePath(Glob.ProgramDir, "Style");
  if (!FileExists(path)) return;
  std::vector<std::string> lines;
  std::string error;
  if (!ReadTextLines(path, lines, MaxStyleBytes, &error)) {
    Log("Err:Load Style FAILED (" + path + ": " + error + ")");
    return;
  }
  const std::string style = lines.empty() ? "" : Trimmed(lines.front());
  // An empty first line, an empty file or an over-long name is logged, and Glob.GuiStyle keeps its
  // earlier value.
  if (style.empty() || style.size() > MaxStyleName) {
    Log("Err:Load Style FAILED, no style name in " + path);
    return;
  }
  Glob.GuiStyle = style;
}

// The drawing file's sections that the subsystems keep, one line each.
void RegisterDrawingSections() {
  // Each subsystem's section is registered with its writer and reader; StartUp calls this before
  // the settings and again after the tool library comes up.
  RegisterSetupSection();
  RegisterKdfSection(TKdfSection::Tools, WriteToolsSection, ReadToolsSection);
  RegisterKdfSection(TKdfSection::CamOpList, WriteCamOpListSection, ReadCamOpListSection);
  RegisterKdfSection(TKdfSection::Tech, WriteTechSection, ReadTechSection);
  RegisterKdfSection(TKdfSection::Plunges, WritePlungesSection, ReadPlungesSection);
  RegisterKdfSection(TKdfSection::Outs, WriteOutsSection, ReadOutsSection);
}

}  // namespace

std::string ProgramVersion() {
  return std::string(QM_VERSION) + " (build " + QM_BUILD_ID + ")";
}

// The order matters: the run state is reset first, the program folder must exist before any file
// in it is read, fonts must be loaded before the text style reads slot 0, and the library tools
// come before the CAM operations panel.
bool StartUp(const std::string& homeOption, std::string& error) {
  ResetRunState();
  SetLogSize(DefaultLogSize);
  Log("FirstEntry");

  // homeOption chooses the folder; if it cannot be prepared, start-up stops here and returns false
  // with the reason in error.
  Glob.ProgramDir = ChooseProgramFolder(homeOption);
  if (!PrepareProgramFolder(Glob.ProgramDir, DefaultResourcesFolder(), error)) {
    Log("Err:Program folder FAILED, " + error);
    return false;
  }
  Log("Quillmark " + ProgramVersion() + " START");
  Log("Sys:Os version=" + OsVersionText());

  SetComTableDefaults();
  LoadComSet();
  RegisterDrawingSections();

  Log("Sys:Init Params");
  SetGlobDefaults(Glob);
  // Both dialog folders start at the working folder before LoadLastFolder runs.
  Glob.IniDirOpenSave = CurrentFolder();
  Glob.IniDirImport = Glob.IniDirOpenSave;
  LoadLastFolder();
  ResetCommandState();

  LoadFonts();
  InstallTextHooks();
  // Uses the name in FontTable[0], so it depends on LoadFonts having just filled the table.
  Glob.TextStyle = DefaultTextStyle(Glob.FontTable[0].Name);
  Glob.DimTextStyle = Glob.TextStyle;

  // Failure is only logged; start-up goes on without the builder.
  if (!InitPlineBuilder()) Log("Err:Init polyline builder FAILED, out of record memory");

  // The library comes up with the library window: materials, library tools and their file, then the
  // layer tools, which copy the first material.
  InitMaterial();
  InitToolLib();
  FileToToolLib(ProgramFilePath(Glob.ProgramDir, ToolLibFileName));
  InitToolType();
  InitTool();
  RegisterDrawingSections();

  Log("Sys:Init Layer panel");
  // MainVars.Ports.Ui must already be set by the host, since ResetRunState kept the ports from
  // before the call.
  MainVars.Ports.Ui->RefreshLayerPanel();
  Log("Sys:Init CamOps");
  // The generators are registered before CamOpsToPanel, which fills the operations panel from
  // MainVars.CamOps.
  MainVars.CamOps = ProgramCamOps();
  RegisterContourGenerator();
  RegisterPocketGenerator();
  RegisterSurfaceGenerator();
  CamOpsToPanel();

  ReadStyleFile();
  return true;
}

// For example, "part.kdf" opens that drawing and skips the wizards; "debug" sets DebugRun and
// skips the file history; "mydebug" sets DebugRun but still reads the history.
void FirstShow(const std::string& parameter, bool offerRecovery) {
  // The language file (LoadLanguage) comes here once its subsystem exists.
  InitToolType();
  FileToToolType(ProgramFilePath(Glob.ProgramDir, ToolTypeFileName));
  FileToGlobalCfg(DefaultCfgPath());
  ApplyFont(Glob.ProgramFont, Glob.ProgramFontSize);
  // DebugRun is set when the parameter contains "debug" anywhere, unless it names a .kdf file.
  Glob.DebugRun = !EndsWithKdf(parameter) && parameter.find("debug") != std::string::npos;
  if (EndsWithKdf(parameter)) {
    OpenDrawingFile(parameter);
  } else {
    if (parameter != "debug") {
      FileToFileHist(FileHistPath());
      MainVars.FileHistRead = true;
    }
    const std::string marker = ProgramFilePath(Glob.ProgramDir, FirstRunMarker);
    // The marker is removed before the wizard runs; the error_code form means a failed removal
    // throws nothing, and the wizard runs either way.
    if (FileExists(marker)) {
      std::error_code ec;
      std::filesystem::remove(marker, ec);
      RunFirstRunWizard();
    }
    if (Glob.ShowNewFileDg) RunNewFileDialog();
    if (offerRecovery) OfferRecovery();
    // The limits are framed only when no drawing was opened; an opened drawing keeps its own view.
    ComZoomLim();
  }
  // The layer panel is refreshed again so that it shows what the drawing or the wizards changed.
  MainVars.Ports.Ui->RefreshLayerPanel();
  MainVars.Ports.Ui->ApplyPanels();
  LoadPlugIn();
  Log("Sys:System init End");
}

void ShowVersionNews() {
  const std::string path = ProgramFilePath(Glob.ProgramDir, VersionNewsFile);
  if (!FileExists(path)) return;
  std::vector<std::string> lines;
  std::string error;
  // Each line gets its own "\n", so the shown text always ends with a line end.
  if (ReadTextLines(path, lines, MaxVersionNewsBytes, &error)) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    MainVars.Ports.Dialogs->ShowText("Quillmark " QM_VERSION, text);
  } else {
    Log("Err:Load version news FAILED (" + path + ": " + error + ")");
  }
  // Shown once: even unreadable news are not offered again.
  std::error_code ec;
  // The file is removed whether or not it could be read.
  if (!std::filesystem::remove(path, ec)) Log("Err:Remove version news FAILED (" + path + ")");
}

// The plug-in is released before the drawing it may use is freed, the library files are written
// after the records are gone, and the log is saved last so that "Quillmark END" is in it.
bool ShutDown() {
  ReleasePlugIn();
  ClearUndo();
  FreeList(MainVars.DataStart, MainVars.DataEnd);
  FreeList(MainVars.SaveStart, MainVars.SaveEnd);
  FreeList(MainVars.AreaStart, MainVars.AreaEnd);
  FreeList(MainVars.ViewStart, MainVars.ViewEnd);
  ArenaFree(MainVars.AdrBasePline);
  // Both builder addresses are zeroed after the buffer is freed, so nothing still points at it.
  MainVars.AdrBasePline = 0;
  MainVars.AdrPline = 0;
  FontFreeMem();
  ToolLibToFile(ProgramFilePath(Glob.ProgramDir, ToolLibFileName));
  ToolTypeToFile(ProgramFilePath(Glob.ProgramDir, ToolTypeFileName));
  // FileHistRead tells SaveFileHist whether the history was read at start-up.
  SaveFileHist(MainVars.FileHistRead);
  RemoveRecoveryFile();
  Log("Quillmark END");
  return SaveLog();
}
