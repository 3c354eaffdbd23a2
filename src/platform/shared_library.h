// The library-loading port: a shared library opened by path with every symbol bound at load.
#pragma once
#include <string>

struct TSharedLibrary {
  void* Handle = nullptr;
};

// Opens the library at path (never searched for: the path is used as it stands); false with the
// loader's reason.
bool OpenSharedLibrary(const std::string& path, TSharedLibrary& library, std::string& error);
// The address of an exported symbol; null when it is not exported.
void* LibrarySymbol(const TSharedLibrary& library, const char* name);
// Releases the library; a closed one is left as it is.
void CloseSharedLibrary(TSharedLibrary& library);
