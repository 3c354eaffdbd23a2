// Fuzz target: arbitrary bytes as ComSet.cfg, loaded, rewritten and loaded again.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "commands/command_table.h"
#include "commands/comset_file.h"
#include "model/state/state.h"

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

const std::string& FilePath() {
  static const std::string path = "/tmp/comset_fuzz_" + std::to_string(getpid()) + ".cfg";
  return path;
}

// Bytes that Windows-1250 lacks come back as "?" after a rewrite; such rows cannot compare equal.
bool Lossless(const TPrikaz& p) {
  const std::string replacement = "\xEF\xBF\xBD";
  return (p.MenuName + p.User + p.Short).find(replacement) == std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::ofstream(FilePath(), std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), size);
  SetComTableDefaults();
  if (!LoadComSet(FilePath())) return 0;
  for (int no = 1; no <= ComTableSize; ++no) Require(!MainVars.Prikaz[no].Orig.empty());

  // What the writer keeps of the built-in rows reads back unchanged. The rewrite syncs the disk, so
  // only every eighth input (by size) takes it, leaving the loader most of the time.
  if (size % 8 != 0) return 0;
  const auto loaded = MainVars.Prikaz;
  Require(SaveComSet(FilePath()));
  SetComTableDefaults();
  Require(LoadComSet(FilePath()));
  for (int no = 1; no <= BuiltInComCount; ++no) {
    const TPrikaz &a = loaded[no], &b = MainVars.Prikaz[no];
    if (!Lossless(a)) continue;
    Require(a.MenuName == b.MenuName && a.User == b.User && a.Short == b.Short && a.RBtnRep == b.RBtnRep);
  }
  return 0;
}
