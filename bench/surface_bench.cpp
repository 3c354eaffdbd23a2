// Benchmarks of the surface generator (values given, no dialog): pocket_rect.txt scaled ten times (a
// 1,000 x 600 mm plate with five islands), on the edge, a 1 mm tool along X at overlap 0.5 (1,200
// passes) and 0.98 (30,000 passes); the ratio of the two shows whether anything grows faster than
// the passes.
#include <benchmark/benchmark.h>

#include "bench_outlines.h"
#include "cam/surface_paths.h"
#include "model/entities/pline.h"
#include "model/records/pline_builder.h"
#include "model/records/record_lists.h"
#include "model/state/state.h"

namespace {

// range(0): the overlap in hundredths of a millimetre.
void BM_SurfacePlate(benchmark::State& state) {
  Adr s, e;
  const std::vector<Adr> loops = LoadFreshOutlines(state, "pocket_rect.txt", s, e);
  if (loops.empty()) return;
  SetGlobDefaults(Glob);
  InitPlineBuilder();
  for (Adr rec : loops) EnPline.RawScale(rec, Osy{0, 0}, 10);
  TSurfacePar par;
  par.EdgeMode = 1;
  par.D = 1;
  par.Step = par.D - Extended(state.range(0)) / 100;
  int64_t segments = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Adr ws = 0, we = 0;
    for (Adr r = s; r != 0; r = RecNext(r)) EnPline.CopyIdent(r, ws, we);
    Adr os = 0, oe = 0;
    state.ResumeTiming();
    const TSurfaceResult result = SurfaceToolpaths(par, ws, we, os, oe);
    state.PauseTiming();
    segments = 0;
    for (Adr group : result.Groups)
      for (Adr rec = GroupStart(group); rec != 0; rec = RecNext(rec)) segments += PlineSegCount(rec);
    FreeList(os, oe);
    state.ResumeTiming();
  }
  state.counters["segments"] = double(segments);
}
BENCHMARK(BM_SurfacePlate)->Arg(50)->Arg(98)->Unit(benchmark::kMillisecond);

}  // namespace
