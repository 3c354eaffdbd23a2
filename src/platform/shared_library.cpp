// The library-loading port over dlopen.
#include "platform/shared_library.h"

#include <dlfcn.h>

bool OpenSharedLibrary(const std::string& path, TSharedLibrary& library, std::string& error) {
  // RTLD_NOW makes an unresolvable symbol fail the open itself, and RTLD_LOCAL keeps this
  // library's symbols from resolving libraries loaded later.
  library.Handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (library.Handle != nullptr) return true;
  const char* reason = dlerror();
  // dlerror may return null, hence the fixed text.
  error = reason != nullptr ? reason : "unknown loader error";
  return false;
}

void* LibrarySymbol(const TSharedLibrary& library, const char* name) {
  if (library.Handle == nullptr) return nullptr;
  return dlsym(library.Handle, name);
}

void CloseSharedLibrary(TSharedLibrary& library) {
  if (library.Handle == nullptr) return;
  dlclose(library.Handle);
  // Clearing Handle turns a second close and later LibrarySymbol calls into no-ops.
  library.Handle = nullptr;
}
