// EXPORT and EXPORTSEL: the drawing written for a machine or as DXF, with PostDg and DxfOutDg.
#include "commands/com_export.h"

#include <filesystem>

#include "commands/drawing_steps.h"
#include "commands/edit_steps.h"
#include "commands/form_fields.h"
#include "commands/hpgl_dialogs.h"
#include "exchange/dxf_export.h"
#include "exchange/nc_export.h"
#include "model/editor/selection.h"
#include "model/records/records.h"
#include "model/state/log.h"
#include "model/state/state.h"
#include "platform/text_files.h"

namespace {

// Every dialog of the export goes through the host held in MainVars.Ports, which is dereferenced
// without a check.
TDialogHost& Dialogs() {
  return *MainVars.Ports.Dialogs;
}

// Strips spaces and tabs from both ends, and all-blank text gives "". For example, "  isel\t" has
// first=2 and last=5, so substr(2, 4) gives "isel".
std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The file dialog starts at the drawing's name with the program's extension.
std::string ProposedName() {
  // With no drawing file the dialog proposes no name; otherwise "/a/b.kdf" is proposed as
  // "/a/b.nc".
  if (Glob.DrawingPath.empty()) return "";
  return std::filesystem::path(Glob.DrawingPath).replace_extension(".nc").string();
}

// The chosen target as written: absolute, so that the report and the log name it whole.
std::string TargetPath(const std::string& chosen) {
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(chosen, error);
  // When the path cannot be made absolute, the text as chosen is used unchanged.
  return error ? chosen : absolute.lexically_normal().string();
}

// The post of that name, or nullptr when the folder has none that reads well (said to the user).
const TPost* UsablePost(const std::vector<TPost>& posts, const std::string& name) {
  // Names must match exactly, and the first post with that name is taken.
  for (const TPost& p : posts)
    if (p.Name == name) return &p;
  Log("Err:Export refused: no usable post " + name + " in " + PostFolder(Glob.ProgramDir));
  Dialogs().Message("Postprocesor " + name + " není k dispozici, neuloženo");
  return nullptr;
}

// PostDg with its log lines; the chosen post, or nullptr when the dialog was cancelled or named no
// usable post. The choice is kept for the next export.
const TPost* AskPost(const std::vector<TPost>& posts) {
  TDialogForm form = PostDgForm(posts, Glob.Dialogs.ExportPost);
  Log("Sys:PostDg Open");
  if (!Dialogs().ShowForm(form)) {
    Log("Usr:cancel");
    return nullptr;
  }
  Log("Usr:ok");
  std::string name;
  // If several EditPost fields came back, the last one wins; with none, the name stays empty and
  // UsablePost refuses it.
  for (const TFormField& field : form.Fields)
    if (field.Control == "EditPost") name = Trimmed(field.Value);
  Log("Sys:PostDg Close (Post:" + name + ")");
  const TPost* post = UsablePost(posts, name);
  // Only a usable post is remembered, so a mistyped name never replaces the last good choice.
  if (post != nullptr) Glob.Dialogs.ExportPost = post->Name;
  return post;
}

// DxfOutDg with its log lines; its choices are kept for the next export of the run.
bool AskDxfOptions(TDxfOptions& options) {
  TDialogFields& d = Glob.Dialogs;
  TDialogForm form = DxfOutDgForm(d.DxfOutBlocks, d.DxfOutTexts);
  Log("Sys:DxfOutDg Open");
  if (!Dialogs().ShowForm(form)) {
    Log("Usr:cancel");
    return false;
  }
  Log("Usr:ok");
  // The choices are stored in Glob before the export runs, so they are offered again next time
  // even if writing then fails.
  ApplyDxfOutDg(form, d.DxfOutBlocks, d.DxfOutTexts);
  Log(std::string("Sys:DxfOutDg Close (Blocks:") + (d.DxfOutBlocks ? "true" : "false") +
      " Texts:" + (d.DxfOutTexts ? "TEXT" : "outlines") + ")");
  options.Blocks = d.DxfOutBlocks;
  options.TextEntities = d.DxfOutTexts;
  return true;
}

void ShowReport(const TExportResult& result) {
  std::string text;
  // Every report line ends in CRLF, the last one included.
  for (const std::string& line : result.Report) text += line + "\r\n";
  Dialogs().ShowText("Export", text);
}

void Export(bool selectedOnly) {
  std::string chosen = ProposedName();
  if (!Dialogs().SaveFile("Export", ExportFileFilter, chosen)) {
    Log("Usr:cancel");
    return;
  }
  // The kind is judged from the extension after ".plt" has been added, and an unknown one ends the
  // export before the overwrite question is asked.
  if (!std::filesystem::path(chosen).has_extension()) chosen += ".plt";
  const std::string path = TargetPath(chosen);
  TExportKind kind;
  if (!ExportKindOf(path, kind)) {
    Log("Err:Wrong extension (" + std::filesystem::path(path).extension().string() + ")");
    Dialogs().Message("Chybná přípona pro export, neuloženo.");
    return;
  }
  if (FileExists(path)) {
    if (!Dialogs().Question("Přepsat soubor ?")) {
      Log("Usr:No");
      return;
    }
    Log("Usr:Yes");
  }
  TExportResult result;
  // A plot file has its own options dialog; a failure shows its message, and success shows no
  // report.
  if (kind == TExportKind::Hpgl) {
    if (!RunHpOutDialog()) return;
    if (!SaveHpgl(MainVars.DataStart, path, HpOutOptions(selectedOnly), result)) Dialogs().Message(result.Message);
    return;
  }
  if (kind == TExportKind::Dxf) {
    TDxfOptions options;
    options.SelectedOnly = selectedOnly;
    if (!AskDxfOptions(options)) return;
    if (ExportDxf(MainVars.DataStart, options, path, result)) ShowReport(result);
    else Dialogs().Message(result.Message);
    return;
  }
  // Any other kind is an NC program. The posts are read from the program folder on each export,
  // Isel NCP always takes "isel", and the other G-code kinds ask PostDg.
  const std::vector<TPost> posts = LoadPosts(Glob.ProgramDir);
  const TPost* post = kind == TExportKind::IselNcp ? UsablePost(posts, "isel") : AskPost(posts);
  if (post == nullptr) return;
  // The job points at Glob's tool table and parameters and writes to the absolute path.
  TNcJob job;
  job.First = MainVars.DataStart;
  job.SelectedOnly = selectedOnly;
  job.Tools = &Glob.Tool;
  job.Par = &Glob.SpolParObr;
  job.Post = post;
  job.FileName = path;
  if (!ExportNc(job, result)) {
    Dialogs().Message(result.Message);
    return;
  }
  ShowReport(result);
}


}  // namespace

TDialogForm PostDgForm(const std::vector<TPost>& posts, const std::string& current) {
  std::string names;
  // Names are joined by newlines with none before the first, so posts a and b give "a\nb".
  for (const TPost& p : posts) names += (names.empty() ? "" : "\n") + p.Name;
  return TDialogForm{"PostDg", {{"EditPost", current}, {"ListPosts", names}}};
}

const std::vector<TControlMeaning>& PostDgMeanings() {
  // Built on the first call and returned by reference on every later call.
  static const std::vector<TControlMeaning> meanings = {
      {"EditPost", "\"Postprocesor\": the post (POST/<name>.post) the G-code is written for; initially the one "
                   "of the last export (settings key ExportPost, first \"grbl\")"},
      {"ListPosts", "read-only: the posts of the program folder that read well, one a line"},
  };
  return meanings;
}

TDialogForm DxfOutDgForm(bool blocks, bool texts) {
  return TDialogForm{"DxfOutDg", {{"ChBoxBlocks", FormFlag(blocks)}, {"ChBoxTexts", FormFlag(texts)}}};
}

void ApplyDxfOutDg(const TDialogForm& form, bool& blocks, bool& texts) {
  for (const TFormField& field : form.Fields) {
    // A box is checked only when its trimmed value reads "TRUE" after UpCaseText; any other value,
    // empty included, unchecks it. Fields other than the two are ignored.
    const bool on = UpCaseText(Trimmed(field.Value)) == "TRUE";
    if (field.Control == "ChBoxBlocks") blocks = on;
    if (field.Control == "ChBoxTexts") texts = on;
  }
}

const std::vector<TControlMeaning>& DxfOutDgMeanings() {
  static const std::vector<TControlMeaning> meanings = {
      {"ChBoxBlocks", "\"Skupiny jako bloky (BLOCK/INSERT)\" (initially unchecked): otherwise the members of groups are "
                      "written flattened, each on its own layer"},
      {"ChBoxTexts", "\"Texty jako entity TEXT\" (initially unchecked): otherwise texts are written as their strokes or "
                     "outlines (polylines)"},
  };
  return meanings;
}

void ComExport() {
  // -1 makes EXPORT a one-step command.
  MainVars.ComCnt = -1;
  Log("Sys:ComExport Start");
  Export(false);
  Log("Sys:ComExport End");
}

// The selection first, as the edits ask for it; the drawing is not changed.
void ComExportSel() {
  // Step 0 starts the selection, and later steps return until SelectionEnded reports it done; only
  // then are the selected records exported.
  if (MainVars.ComCnt == 0) {
    StartSelection("Sys:ComExportSel Start");
    return;
  }
  if (!SelectionEnded()) return;
  EndDrawingStep();
  Export(true);
  // The selection is cleared whether or not the export wrote a file.
  DeselectAll(MainVars.DataStart, MainVars.DataEnd);
  MainVars.Ports.Ui->Redraw();
  Log("Sys:ComExportSel End");
}
