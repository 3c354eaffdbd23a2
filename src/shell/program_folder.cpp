// The program folder: choosing it, creating it and filling it with the default files.
#include "shell/program_folder.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "model/state/log.h"
#include "platform/text_files.h"

#ifndef QM_SOURCE_RESOURCES_DIR
#define QM_SOURCE_RESOURCES_DIR ""
#endif

namespace fs = std::filesystem;

namespace {

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

std::string WithoutTrailingSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

std::string Absolute(const std::string& path) {
  std::error_code ec;
  const fs::path absolute = fs::absolute(path, ec);
  return WithoutTrailingSlash(ec ? path : absolute.lexically_normal().string());
}

std::string ExecutableFolder() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? "" : exe.parent_path().string();
}

// Copies one default file unless the user already has one by that name.
void CopyMissing(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  if (fs::exists(to, ec)) return;
  fs::create_directories(to.parent_path(), ec);
  if (!ec) fs::copy_file(from, to, fs::copy_options::skip_existing, ec);
  if (ec) {
    Log("Err:Install default file FAILED (" + to.string() + ": " + ec.message() + ")");
  } else {
    Log("Sys:Installed default file (" + to.string() + ")");
  }
}

}  // namespace

std::string ChooseProgramFolder(const std::string& homeOption) {
  if (!homeOption.empty()) return Absolute(homeOption);
  const std::string quillmarkHome = Environment("QUILLMARK_HOME");
  if (!quillmarkHome.empty()) return Absolute(quillmarkHome);
  const std::string dataHome = Environment("XDG_DATA_HOME");
  // The XDG rules ignore a relative XDG_DATA_HOME.
  if (!dataHome.empty() && dataHome.front() == '/') return WithoutTrailingSlash(dataHome) + "/quillmark";
  const std::string home = Environment("HOME");
  if (home.empty()) return "";
  return WithoutTrailingSlash(home) + "/.local/share/quillmark";
}

std::string DefaultResourcesFolder() {
  const std::string exeFolder = ExecutableFolder();
  if (!exeFolder.empty()) {
    const std::string installed = Absolute(exeFolder + "/../share/quillmark/resources");
    if (DirExists(installed)) return installed;
  }
  const std::string sourceTree = QM_SOURCE_RESOURCES_DIR;
  if (!sourceTree.empty() && DirExists(sourceTree)) return sourceTree;
  return "";
}

bool PrepareProgramFolder(const std::string& folder, const std::string& resources, std::string& error) {
  if (folder.empty()) {
    error = "no program folder: give --home DIR or set QUILLMARK_HOME or HOME";
    return false;
  }
  const bool fresh = !DirExists(folder);
  if (!MakeDirs(folder)) {
    error = "cannot create the program folder " + folder;
    return false;
  }
  if (::access(folder.c_str(), W_OK | X_OK) != 0) {
    error = "the program folder " + folder + " is not writable";
    return false;
  }
  if (resources.empty()) {
    Log("Err:Default files not found, the program folder is not filled");
    return true;
  }
  std::error_code ec;
  // Symbolic links are not followed, so that a link in the defaults cannot pull files from elsewhere.
  for (auto it = fs::recursive_directory_iterator(resources, ec); !ec && it != fs::end(it);
       it.increment(ec)) {
    std::error_code entryError;
    if (!fs::is_regular_file(it->symlink_status(entryError))) continue;
    const fs::path relative = it->path().lexically_relative(resources);
    // The icons' sources are built into the desktop program; a program folder needs no copy.
    if (*relative.begin() == "icons") continue;
    CopyMissing(it->path(), fs::path(folder) / relative);
  }
  if (ec) Log("Err:Reading the default files FAILED (" + resources + ": " + ec.message() + ")");
  // A new folder shows the first-run wizard once.
  if (fresh && WriteFileAtomic((fs::path(folder) / FirstRunMarker).string(), "") != TWriteResult::Ok) {
    Log("Err:Write first-run marker FAILED (" + folder + ")");
  }
  return true;
}
