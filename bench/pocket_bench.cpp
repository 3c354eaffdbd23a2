// Benchmarks of the pocket generator (values given, no dialog): pocket_rect.txt and pocket_text.txt
// with a 0.8 mm cylindrical tool at 50 % stepover, meander and offsets; the text tiled twelve times
// 20 mm apart (about 200 letters) for the growth.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench_outlines.h"
#include "cam/pocket_paths.h"
#include "model/entities/pline.h"
#include "model/records/pline_builder.h"
#include "model/records/record_lists.h"
#include "model/state/state.h"

namespace {

TPocketPar BenchPar(uint8_t fill) {
  TPocketPar par;
  par.FillType = fill;
  par.R1 = par.D1 = 0.4L;
  par.S1 = 0.4L;  // half the diameter
  par.AllError = 0;
  par.MfillPridavek = 0.05L;
  return par;
}

// One run on copies of the list, timed without the copying; the paths are freed untimed.
void RunOnCopies(benchmark::State& state, Adr s, const TPocketPar& par) {
  int64_t groups = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Adr ws = 0, we = 0;
    for (Adr r = s; r != 0; r = RecNext(r)) EnPline.CopyIdent(r, ws, we);
    Adr os = 0, oe = 0;
    state.ResumeTiming();
    groups = int64_t(PocketToolpaths(par, ws, we, os, oe).Groups.size());
    state.PauseTiming();
    FreeList(os, oe);
    state.ResumeTiming();
  }
  state.counters["groups"] = double(groups);
}

// range(0): 0 pocket_rect.txt, 1 pocket_text.txt; range(1): the fill type.
void BM_Pocket(benchmark::State& state) {
  Adr s, e;
  if (LoadFreshOutlines(state, state.range(0) == 0 ? "pocket_rect.txt" : "pocket_text.txt", s, e).empty()) return;
  SetGlobDefaults(Glob);
  InitPlineBuilder();
  RunOnCopies(state, s, BenchPar(uint8_t(state.range(1))));
}
BENCHMARK(BM_Pocket)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond);

// pocket_text.txt tiled twelve times 20 mm apart, meander.
void BM_PocketTextTiled(benchmark::State& state) {
  Adr s, e;
  std::vector<Adr> loops = LoadFreshOutlines(state, "pocket_text.txt", s, e);
  if (loops.empty()) return;
  SetGlobDefaults(Glob);
  InitPlineBuilder();
  Osy min, max;
  EnPline.Envelope(loops[0], min, max);
  for (Adr rec : loops) {
    Osy a, b;
    EnPline.Envelope(rec, a, b);
    max.y = std::max(max.y, b.y);
    min.y = std::min(min.y, a.y);
  }
  const Extended pitch = max.y - min.y + 20;
  for (int k = 1; k < 12; ++k)
    for (Adr rec : loops) EnPline.Copy(rec, Osy{0, pitch * k}, s, e);
  RunOnCopies(state, s, BenchPar(uint8_t(state.range(0))));
}
BENCHMARK(BM_PocketTextTiled)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
