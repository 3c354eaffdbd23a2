// Benchmarks of the NC export: 10,000 toolpaths of 100 segments (a million, half of them arcs) on
// one tool layer, built into moves and formatted as G-code; bytes per second of program text.
#include <benchmark/benchmark.h>

#include "cam/tool_defaults.h"
#include "exchange/nc_writer.h"
#include "million_segments.h"
#include "model/state/state.h"

namespace {

void BuildDrawing() {
  ArenaReset();
  MainVars = TMainVars{};
  SetGlobDefaults(Glob);
  Glob.LogRing.Entries.resize(1);
  InitMaterial();
  InitToolType();
  InitTool();
  AddMillionSegments();
  for (Adr rec = MainVars.DataStart; rec != 0; rec = RecNext(rec)) SetRecLayer(rec, 1);
}

TNcJob Job(const TPost& post) {
  TNcJob job;
  job.First = MainVars.DataStart;
  job.Tools = &Glob.Tool;
  job.Par = &Glob.SpolParObr;
  job.Post = &post;
  job.FileName = "/tmp/bench.nc";
  return job;
}

// The program's text; its length in bytes.
size_t Format(const TNcProgram& program, const TPost& post) {
  std::string text;
  text.reserve(64 << 20);
  FormatNcProgram(program, post, Glob.Tool, false, text);
  benchmark::DoNotOptimize(text.data());
  return text.size();
}

// The default post: G-code with arcs by I J, three decimals.
void BM_ExportToGCode(benchmark::State& state) {
  BuildDrawing();
  const TPost post;
  size_t bytes = 0;
  for (auto _ : state) {
    std::vector<TNcProgram> files;
    std::vector<std::string> errors;
    if (!BuildNcPrograms(Job(post), files, errors)) {
      state.SkipWithError("refused");
      break;
    }
    bytes += Format(files.front(), post);
  }
  state.SetBytesProcessed(static_cast<int64_t>(bytes));
}
BENCHMARK(BM_ExportToGCode)->Unit(benchmark::kMillisecond);

// The text alone, from moves built once.
void BM_FormatGCode(benchmark::State& state) {
  BuildDrawing();
  const TPost post;
  std::vector<TNcProgram> files;
  std::vector<std::string> errors;
  BuildNcPrograms(Job(post), files, errors);
  size_t bytes = 0;
  for (auto _ : state) bytes += Format(files.front(), post);
  state.SetBytesProcessed(static_cast<int64_t>(bytes));
}
BENCHMARK(BM_FormatGCode)->Unit(benchmark::kMillisecond);

}  // namespace
