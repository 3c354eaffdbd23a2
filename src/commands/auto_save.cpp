// Auto-save to the Recovery folder and the offer to restore at start-up.
#include "commands/auto_save.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "commands/com_file.h"
#include "document/kdf_writer.h"
#include "model/state/log.h"
#include "model/state/state.h"
#include "platform/text_files.h"

namespace fs = std::filesystem;

namespace {

std::string RecoveryFolder() {
  return ProgramFilePath(Glob.ProgramDir, "\\Recovery");
}

void RemoveFile(const std::string& path) {
  std::error_code ec;
  if (!fs::remove(path, ec) && ec) Log("Err:Remove recovery file FAILED (" + path + ": " + ec.message() + ")");
}

}  // namespace

std::string RecoveryPath(const std::string& name) {
  return RecoveryFolder() + "/" + (name.empty() ? UnnamedDrawing : name) + ".kdf";
}

bool AutoSaveDrawing() {
  if (MainVars.FileSaved || Glob.ProgramDir.empty()) return false;
  const std::string path = RecoveryPath(Glob.JmSouboru);
  std::string error;
  if (!MakeDirs(RecoveryFolder()) ||
      WriteFileAtomic(path, DrawingFileText(true, false), {}, &error) != TWriteResult::Ok) {
    Log("Err:AutoSave FAILED (" + path + (error.empty() ? "" : ": " + error) + ")");
    return false;
  }
  // A drawing renamed since the last auto-save leaves no file under its old name.
  if (!MainVars.RecoveryFile.empty() && MainVars.RecoveryFile != path) RemoveFile(MainVars.RecoveryFile);
  MainVars.RecoveryFile = path;
  Log("Sys:AutoSave (" + path + ")");
  return true;
}

void RemoveRecoveryFile() {
  if (MainVars.RecoveryFile.empty()) return;
  RemoveFile(MainVars.RecoveryFile);
  MainVars.RecoveryFile.clear();
}

void AutoSaveForExit() {
  AutoSaveDrawing();
  MainVars.RecoveryFile.clear();
}

void OfferRecovery() {
  std::vector<fs::path> files;
  std::error_code ec;
  for (const fs::directory_entry& entry : fs::directory_iterator(RecoveryFolder(), ec)) {
    std::error_code typeError;
    if (entry.is_regular_file(typeError) && entry.path().extension() == ".kdf") files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  for (const fs::path& file : files) {
    const std::string name = file.stem().string();
    if (!MainVars.Ports.Dialogs->Question("Obnovit neuložený výkres " + name + "?")) {
      Log("Usr:No");
      RemoveFile(file.string());
      continue;
    }
    Log("Usr:Yes");
    OpenRecoveryFile(file.string(), name == UnnamedDrawing ? "" : name);
    MainVars.RecoveryFile = file.string();
    return;
  }
}
