// The plug-in loader. Only one library is ever run: the first, in byte order of the names, of the
// program folder's "*.so" files whose upper-cased name contains "USER". It is checked as the file
// it is opened as and loaded through that open descriptor, so a file swapped in after the checks
// is never the one loaded.
#include "shell/plugin_loader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "commands/procedure_table.h"
#include "model/state/state.h"
#include "platform/null_canvas.h"
#include "platform/shared_library.h"
#include "platform/text_files.h"
#include "shell/program_folder.h"

namespace {

// The drawing window is painted only in its paint event: what a plug-in draws through the canvas
// it was given becomes a redraw request.
class TRedrawRequestCanvas : public TNullCanvas {
 public:
  void EndFrame() override { Request(); }
  void FillRect(int, int, int, int, uint32_t) override { Request(); }
  void Line(TPixelPt, TPixelPt) override { Request(); }
  void Polyline(const TPixelPt*, int) override { Request(); }
  void PolylineF(const TPixelF*, int) override { Request(); }
  void Ellipse(TPixelPt, double, double, bool) override { Request(); }
  void Arc(TPixelPt, double, double, double) override { Request(); }
  void Text(TPixelPt, const std::string&) override { Request(); }

 private:
  static void Request() { MainVars.Ports.Ui->Redraw(); }
};

bool IsCandidateName(const std::string& name) {
  if (name.size() < 3 || name.compare(name.size() - 3, 3, ".so") != 0) return false;
  std::string upper = name;
  std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
  return upper.find("USER") != std::string::npos;
}

// The candidates' names, directly in the folder, in byte order.
std::vector<std::string> CandidateNames(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (IsCandidateName(name)) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

bool OwnedSafely(const struct stat& st) {
  return (st.st_uid == geteuid() || st.st_uid == 0) && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// Why a file of the given lstat result is not a library the program may run; empty when it may.
std::string FileRefusal(const struct stat& st) {
  if (S_ISLNK(st.st_mode)) return "a symbolic link";
  if (!S_ISREG(st.st_mode)) return "not a regular file";
  if (st.st_uid != geteuid() && st.st_uid != 0) return "owned by another user";
  if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0) return "writable by group or others";
  return "";
}

// Opens the library file for loading after its checks: the descriptor of exactly the file checked.
int OpenChecked(const std::string& path, struct stat& st, std::string& reason) {
  struct stat link {};
  if (lstat(path.c_str(), &link) != 0) {
    reason = std::strerror(errno);
    return -1;
  }
  reason = FileRefusal(link);
  if (!reason.empty()) return -1;
  // No blocking on a FIFO or device swapped in since, no following a link swapped in since.
  const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    reason = errno == ELOOP ? "a symbolic link" : std::strerror(errno);
    return -1;
  }
  if (fstat(fd, &st) != 0 || st.st_dev != link.st_dev || st.st_ino != link.st_ino) {
    reason = "replaced while being checked";
  } else {
    reason = FileRefusal(st);
  }
  if (reason.empty()) return fd;
  close(fd);
  return -1;
}

std::string MarkerText(const std::string& path, const struct stat& st) {
  std::ostringstream text;
  text << path << "\n" << st.st_size << "\n" << st.st_mtim.tv_sec << "." << st.st_mtim.tv_nsec << "\n";
  return text.str();
}

std::string ReadMarker(const std::string& markerPath) {
  std::ifstream in(markerPath, std::ios::binary);
  std::string text(4096, '\0');
  in.read(text.data(), std::streamsize(text.size()));
  text.resize(size_t(in.gcount()));
  return text;
}

bool WriteMarker(const std::string& markerPath, const std::string& text) {
  std::ofstream out(markerPath, std::ios::binary | std::ios::trunc);
  out << text;
  out.flush();
  return bool(out);
}

void RemoveMarker(const std::string& markerPath) {
  std::error_code ec;
  std::filesystem::remove(markerPath, ec);
}

struct TRefusals {
  std::vector<std::string> Lines;
  void Add(const std::string& path, const std::string& reason) {
    Log("Err:Plug-in not loaded (" + path + "): " + reason);
    Lines.push_back(path + ": " + reason);
  }
};

// Calls an export; false (logged) when an exception escaped it.
template <class F>
bool CallExport(const std::string& path, const char* name, F call, TRefusals& refusals) {
  try {
    call();
    return true;
  } catch (const std::exception& e) {
    refusals.Add(path, std::string(name) + " failed: " + e.what());
  } catch (...) {
    refusals.Add(path, std::string(name) + " failed");
  }
  return false;
}

// Loads the checked library through its descriptor and hands the program over; the library is
// kept until shutdown on success.
void LoadChecked(const std::string& path, int fd, TRefusals& refusals) {
  TSharedLibrary library;
  std::string error;
  const bool opened = OpenSharedLibrary("/proc/self/fd/" + std::to_string(fd), library, error);
  close(fd);
  if (!opened) {
    refusals.Add(path, "loading failed: " + error);
    return;
  }
  const auto* version = static_cast<const uint64_t*>(LibrarySymbol(library, QM_PLUGIN_VERSION_SYMBOL));
  if (version == nullptr || *version != QmInterfaceVersion) {
    CloseSharedLibrary(library);
    refusals.Add(path, version == nullptr ? "no interface version exported"
                                          : "built for another interface version");
    return;
  }
  std::string exports = QM_PLUGIN_VERSION_SYMBOL;
  auto loadFunctions = reinterpret_cast<TLoadFunctionAdr>(LibrarySymbol(library, "LoadFunctionAdr"));
  auto loadVars = reinterpret_cast<TLoadVarAdr>(LibrarySymbol(library, "LoadVarAdr"));
  auto userCmd = reinterpret_cast<TUserCmd>(LibrarySymbol(library, "UserCmd"));
  if (loadFunctions != nullptr) {
    exports += " LoadFunctionAdr";
    const TProcTables& t = ProcTables();
    const bool ok = CallExport(path, "LoadFunctionAdr", [&] {
      loadFunctions(t.Global.data(), t.Point.data(), t.Pline.data(), t.Main.data(), t.Space.data(), t.Text.data(),
                    t.Group.data());
    }, refusals);
    if (!ok) return CloseSharedLibrary(library);
  }
  if (loadVars != nullptr) {
    exports += " LoadVarAdr";
    static TRedrawRequestCanvas canvas;  // stateless: it only forwards to the UI host
    const bool ok = CallExport(path, "LoadVarAdr", [&] { loadVars(&MainVars, &Glob, &canvas, &MainVars.ComLine2); },
                               refusals);
    if (!ok) return CloseSharedLibrary(library);
  }
  if (userCmd != nullptr) exports += " UserCmd";
  MainVars.PlugIn = library;
  MainVars.UserCmd = userCmd;
  Log("Sys:Plug-in loaded " + path + " (" + exports + ")");
}

void LoadFirst(const std::string& path, TRefusals& refusals) {
  struct stat folder {};
  if (stat(Glob.ProgramDir.c_str(), &folder) != 0 || !OwnedSafely(folder)) {
    refusals.Add(path, "the program folder is not owned by the user or is writable by group or others");
    return;
  }
  struct stat st {};
  std::string reason;
  const int fd = OpenChecked(path, st, reason);
  if (fd < 0) {
    refusals.Add(path, reason);
    return;
  }
  // A marker of this very file: the last start never finished loading it.
  const std::string markerPath = ProgramFilePath(Glob.ProgramDir, PlugInMarkerName);
  const std::string marker = MarkerText(path, st);
  if (FileExists(markerPath)) {
    if (ReadMarker(markerPath) == marker) {
      close(fd);
      refusals.Add(path, "the last start ended while loading it; it is tried again once the file changes");
      return;
    }
    RemoveMarker(markerPath);
  }
  if (!WriteMarker(markerPath, marker)) Log("Err:Plug-in marker not written (" + markerPath + ")");
  LoadChecked(path, fd, refusals);
  RemoveMarker(markerPath);
}

}  // namespace

void LoadPlugIn() {
  const std::vector<std::string> names = CandidateNames(Glob.ProgramDir);
  if (names.empty()) return;
  TRefusals refusals;
  std::error_code ec;
  const std::string folder = std::filesystem::absolute(Glob.ProgramDir, ec).string();
  const std::string first = ProgramFilePath(folder, names.front());
  LoadFirst(first, refusals);
  for (size_t k = 1; k < names.size(); k++) {
    refusals.Add(ProgramFilePath(folder, names[k]), "only one plug-in is loaded, " + first);
  }
  if (refusals.Lines.empty()) return;
  std::string text = "Zásuvný modul nebyl načten:";
  for (const std::string& line : refusals.Lines) text += "\n" + line;
  MainVars.Ports.Dialogs->Message(text);
}

bool PlugInLoaded() {
  return MainVars.PlugIn.Handle != nullptr;
}

void ReleasePlugIn() {
  MainVars.UserCmd = nullptr;
  if (!PlugInLoaded()) return;
  CloseSharedLibrary(MainVars.PlugIn);
  Log("Sys:Plug-in released");
}
