// Libraries the loader tests plant in and around the program folder. Each variant is one build of
// this file: PLANT_MARK leaves a mark from its constructor (a library that must never be run),
// PLANT_CRASH_AT crashes in the constructor (1), LoadFunctionAdr (2) or LoadVarAdr (3), and the
// version and exports vary. Marks are lines appended to $QM_PLANT_MARKS.
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "plugin_api/quillmark_plugin.h"

#define QM_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

void Mark(const char* what) {
  const char* file = std::getenv("QM_PLANT_MARKS");
  if (file == nullptr) return;
  if (FILE* f = std::fopen(file, "a")) {
    std::fprintf(f, "%s\n", what);
    std::fclose(f);
  }
}

#if PLANT_CRASH_AT
void CrashAt(int step) {
  if (step == PLANT_CRASH_AT) std::abort();
}
#else
void CrashAt(int) {}
#endif

__attribute__((constructor)) void Loaded() {
#ifdef PLANT_MARK
  Mark("constructor");
#endif
  CrashAt(1);
}

TMainVars* Vars = nullptr;

}  // namespace

#if defined(PLANT_OTHER_VERSION)
QM_EXPORT const uint64_t QmPlugInVersion = QmInterfaceVersion + 1;
#elif !defined(PLANT_NO_VERSION)
QM_PLUGIN_VERSION
#endif

#ifndef PLANT_MINIMAL
QM_EXPORT void LoadFunctionAdr(void* const*, void* const*, void* const*, void* const*, void* const*, void* const*,
                               void* const*) {
  Mark("LoadFunctionAdr");
  CrashAt(2);
#ifdef PLANT_THROWS
  throw std::runtime_error("planted failure");
#endif
}

QM_EXPORT void LoadVarAdr(TMainVars* mainVars, TGlob*, TCanvas*, std::string*) {
  Mark("LoadVarAdr");
  Vars = mainVars;
  CrashAt(3);
}
#endif

QM_EXPORT void UserCmd() {
  Mark("UserCmd");
  if (Vars != nullptr) Vars->ComCnt = -1;
}
