// SVG import: the generated file of about 10 MB of paths with curves (tools/make_svg_bench.py) read
// from memory into an empty drawing, XML, grammar, transforms, curves to arcs and records; the same
// with a tolerance so coarse that every curve is one arc, which leaves the reader's own work; and the
// path grammar alone over the same file's path data, as the floor of the reading.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "exchange/svg_path.h"
#include "exchange/svg_reader.h"
#include "import_bench_input.h"
#include "model/records/pline_builder.h"
#include "model/records/record_lists.h"
#include "model/state/state.h"

namespace {

const std::string& BenchFile() { return BenchInput(QM_BENCH_SVG); }

void ImportSvgFile(benchmark::State& state, Extended tolerance) {
  const std::string& bytes = BenchFile();
  ArenaReset();
  MainVars = TMainVars{};
  SetGlobDefaults(Glob);
  Glob.LogRing.Entries.resize(1);
  Glob.ErrorConv = tolerance;
  InitPlineBuilder();
  int64_t records = 0, curves = 0;
  for (auto _ : state) {
    TImportReport report;
    Osy min, max;
    ImportSvgBytes(bytes, min, max, report);
    state.PauseTiming();
    records = 0;
    for (const TImportKind& k : report.Kinds) records += k.Made;
    curves = report.Curves;
    FreeList(MainVars.DataStart, MainVars.DataEnd);
    state.ResumeTiming();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
  state.counters["records"] = double(records);
  state.counters["curves"] = double(curves);
  state.counters["peak_MiB"] = PeakMiB();
}

void BM_ImportSvg(benchmark::State& state) { ImportSvgFile(state, TGlob{}.ErrorConv); }
BENCHMARK(BM_ImportSvg)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ImportSvgCurvesAsOneArc(benchmark::State& state) { ImportSvgFile(state, 1000); }
BENCHMARK(BM_ImportSvgCurvesAsOneArc)->Unit(benchmark::kMillisecond);

void BM_PathGrammar(benchmark::State& state) {
  const std::string& bytes = BenchFile();
  std::vector<std::string_view> paths;
  for (size_t at = bytes.find(" d=\""); at != std::string::npos; at = bytes.find(" d=\"", at)) {
    at += 4;
    paths.push_back(std::string_view(bytes).substr(at, bytes.find('"', at) - at));
  }
  std::vector<TSvgSeg> segs;
  for (auto _ : state) {
    size_t total = 0;
    for (std::string_view d : paths) {
      ParseSvgPath(d, segs, SvgMaxPathSegments);
      total += segs.size();
    }
    benchmark::DoNotOptimize(total);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(BM_PathGrammar)->Unit(benchmark::kMillisecond);

}  // namespace
