// Benchmarks of the contour generator (values given, no dialog): the gears outside and inside, the
// text outlines in rows on both sides, and a built-in font text on both sides; GenOffsetClose alone on
// the same gears for comparison.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench_outlines.h"
#include "cam/contour_paths.h"
#include "cam/tool_defaults.h"
#include "model/entities/entity_common.h"
#include "model/entities/pline.h"
#include "model/records/pline_builder.h"
#include "model/records/record_lists.h"
#include "model/state/state.h"
#include "text/font_table.h"
#include "text/text_entity.h"

namespace {

void PrepareTools() {
  SetGlobDefaults(Glob);
  InitPlineBuilder();
  InitMaterial();
  InitToolType();
  InitTool();
}

// One run on copies of the list, timed without the copying; the paths are freed untimed.
int64_t RunOnCopies(benchmark::State& state, Adr s, const TContourPar& par, Extended d) {
  int64_t paths = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Adr ws = 0, we = 0;
    for (Adr r = s; r != 0; r = RecNext(r)) EnPline.CopyIdent(r, ws, we);
    Adr os = 0, oe = 0;
    state.ResumeTiming();
    ContourToolpaths(par, d, ws, we, os, oe);
    state.PauseTiming();
    paths = 0;
    for (Adr r = os; r != 0; r = RecNext(r)) paths++;
    FreeList(os, oe);
    state.ResumeTiming();
  }
  return paths;
}

// The gear of range(0) vertices, d = 1.5, inside when range(1) is 1.
void BM_ContourGear(benchmark::State& state) {
  Adr s, e;
  if (LoadFreshOutlines(state, "gear_N" + std::to_string(state.range(0)) + ".txt", s, e).size() != 1) return;
  PrepareTools();
  TContourPar par;
  par.Inside = state.range(1) == 1;
  par.Outside = !par.Inside;
  state.counters["paths"] = double(RunOnCopies(state, s, par, 1.5L));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ContourGear)->ArgsProduct({{10000, 100000}, {0, 1}})->Unit(benchmark::kMillisecond);

// GenOffsetClose alone on the same gear, the figure the contour is measured against.
void BM_GearOffsetAlone(benchmark::State& state) {
  Adr s, e;
  std::vector<Adr> loops = LoadFreshOutlines(state, "gear_N" + std::to_string(state.range(0)) + ".txt", s, e);
  if (loops.size() != 1) return;
  for (auto _ : state) {
    Adr os = 0, oe = 0;
    EnPline.GenOffsetClose(loops[0], 1.5L, state.range(1) == 1, true, os, oe, 1);
    FreeList(os, oe);
  }
}
BENCHMARK(BM_GearOffsetAlone)->ArgsProduct({{10000, 100000}, {0, 1}})->Unit(benchmark::kMillisecond);

// The outlines of pocket_text.txt copied into range(0) rows 30 mm apart, "Oboje", d = 0.25.
void BM_ContourTextRows(benchmark::State& state) {
  Adr s, e;
  std::vector<Adr> loops = LoadFreshOutlines(state, "pocket_text.txt", s, e);
  if (loops.empty()) return;
  PrepareTools();
  for (int64_t row = 1; row < state.range(0); ++row)
    for (Adr loop : loops) EnPline.Copy(loop, Osy{0, -30.0L * Extended(row)}, s, e);
  TContourPar par;
  par.Inside = par.Outside = true;
  state.counters["paths"] = double(RunOnCopies(state, s, par, 0.25L));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ContourTextRows)->Arg(11)->Arg(110)->Unit(benchmark::kMillisecond);

// A 200-character text in the built-in stroke font, its strokes (open polylines) on both sides.
void BM_ContourStrokeText(benchmark::State& state) {
  ArenaReset();
  MainVars = TMainVars{};
  PrepareTools();
  FontFreeMem();
  LoadInternalFont();
  Glob.CurText = DefaultTextStyle(BuiltInFontName);
  std::string text;
  for (int i = 0; i < 10; ++i) text += "Kontura KF01 xyz 09 ";
  Glob.CurText.Text = text;
  Adr ts = 0, te = 0;
  EnText.Add(1, ts, te, false);
  Adr s = 0, e = 0;
  for (Adr t = ts; t != 0; t = RecNext(t)) EnText.Explode(t, false, s, e);
  TContourPar par;
  par.Inside = par.Outside = true;
  state.counters["strokes"] = double([&] {
    int64_t n = 0;
    for (Adr r = s; r != 0; r = RecNext(r)) n++;
    return n;
  }());
  state.counters["paths"] = double(RunOnCopies(state, s, par, 0.25L));
}
BENCHMARK(BM_ContourStrokeText)->Unit(benchmark::kMillisecond);

}  // namespace
