// Benchmarks of hatching after its checks: NestIslands, then Hatch on every area group, on copies
// of pocket_text.txt (24 outlines) at 0.1 mm and 0 and 45 degrees, and of the gears
// gear_N1000.txt at 0.1 mm and gear_N10000.txt at 1 mm (about 3,200 lines each).
#include <benchmark/benchmark.h>

#include <string>

#include "bench_outlines.h"
#include "model/entities/pline.h"
#include "model/geom/ext_trig.h"
#include "model/pline_ops/hatch.h"
#include "model/pline_ops/nest_islands.h"
#include "model/records/pline_builder.h"
#include "model/records/record_lists.h"
#include "model/state/state.h"

namespace {

// One run on copies of the outlines, timed from the nesting to the last hatch; the copies and the
// hatch lines are freed untimed.
void RunHatch(benchmark::State& state, const std::string& file, Extended dist, Extended degrees) {
  Adr s, e;
  if (LoadFreshOutlines(state, file, s, e).empty()) return;
  SetGlobDefaults(Glob);
  InitPlineBuilder();
  int64_t lines = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Adr ws = 0, we = 0;
    for (Adr r = s; r != 0; r = RecNext(r)) EnPline.CopyIdent(r, ws, we);
    state.ResumeTiming();
    NestIslands(ws, we, 1);
    for (Adr g = ws; g != 0; g = RecNext(g)) Hatch(g, degrees * Pi / 180, dist);
    state.PauseTiming();
    lines = 0;
    for (Adr r = MainVars.DataStart; r != 0; r = RecNext(r)) ++lines;
    FreeList(MainVars.DataStart, MainVars.DataEnd);
    FreeList(ws, we);
    state.ResumeTiming();
  }
  state.counters["pieces"] = double(lines);
}

void BM_HatchText(benchmark::State& state) {
  RunHatch(state, "pocket_text.txt", 0.1L, Extended(state.range(0)));
}
BENCHMARK(BM_HatchText)->Arg(0)->Arg(45)->Unit(benchmark::kMillisecond);

void BM_HatchGear1000(benchmark::State& state) {
  RunHatch(state, "gear_N1000.txt", 0.1L, 0);
}
BENCHMARK(BM_HatchGear1000)->Unit(benchmark::kMillisecond);

void BM_HatchGear10000(benchmark::State& state) {
  RunHatch(state, "gear_N10000.txt", 1, 0);
}
BENCHMARK(BM_HatchGear10000)->Unit(benchmark::kMillisecond);

}  // namespace
