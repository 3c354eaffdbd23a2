// Benchmarks of the object snap over a drawing of a million segments: the search at a pointer move,
// and the index brought up to the drawing after a step.
#include <benchmark/benchmark.h>

#include <cmath>

#include "model/editor/object_snap.h"
#include "model/editor/snap_index.h"
#include "model/records/record_lists.h"
#include "model/records/records.h"
#include "model/state/state.h"

namespace {

constexpr int Copies = 10000;  // outlines, 100 x 100 over (0,0)-(300,200)
constexpr int Teeth = 50;      // each outline: 50 teeth of a line and an arc, 100 segments
constexpr Extended Radius = 1.2L;

// One closed outline of 100 segments about centre: the tips of the teeth are arcs.
void AddOutline(const Osy& centre) {
  Adr rec = NewRecord(OffPlineFirstSeg + PlineSegSize * 2 * Teeth, KindPline, LayerOrig);
  auto at = [&](int k, Extended r) {
    const Extended a = 2 * Pi * k / (2 * Teeth);
    return Osy{centre.x + r * cosl(a), centre.y + r * sinl(a)};
  };
  PutOsy(rec + OffPlineStart, at(0, Radius * 0.8L));
  for (int k = 0; k < 2 * Teeth; ++k)
    PutSeg(rec + OffPlineFirstSeg + PlineSegSize * k, at(k + 1, (k + 1) % 2 == 1 ? Radius : Radius * 0.8L),
           k % 2 == 1 ? 0.6L : 0);
  SetRecExtra(rec, ExtraClosed);
  LinkRec(rec, MainVars.DataStart, MainVars.DataEnd);
}

void Drawing() {
  static bool built = false;
  if (built) return;
  ArenaReset();
  SetGlobDefaults(Glob);
  MainVars = TMainVars{};
  Glob.TabLayer[LayerOrig].Show = true;
  for (int i = 0; i < Copies; ++i) AddOutline(Osy{1.5L + 3 * (i % 100), Extended(1 + 2 * (i / 100))});
  built = true;
}

// One search per pointer move along a row of outlines, every snap kind on, the aperture of 17
// pixels at the limits' zoom (about 2.5 mm); the index is built before the timing.
void BM_OsnapSearch(benchmark::State& state) {
  Drawing();
  TOsnapAuto& os = MainVars.Mouse.OsnapAuto;
  os.Enabled = os.Search = true;
  for (auto k : {OsnapCentre, OsnapMid, OsnapEnd, OsnapPerp, OsnapTan, OsnapInt}) SetOsnapKind(k, true);
  const Extended rho = 2.55L;
  OsnapSearch(Osy{0, 0}, Osy{0, 0}, rho);
  Extended x = 0;
  int found = 0;
  for (auto _ : state) {
    x = x >= 300 ? 0 : x + 0.37L;
    OsnapSearch(Osy{x, 101.2L}, Osy{x, 150}, rho);
    found += os.PointFound ? 1 : 0;
  }
  benchmark::DoNotOptimize(found);
}
BENCHMARK(BM_OsnapSearch)->Unit(benchmark::kMicrosecond);

// The drawing with object snap on at end points, the index built.
void EndSnapOn() {
  Drawing();
  TOsnapAuto& os = MainVars.Mouse.OsnapAuto;
  os.Enabled = os.Search = true;
  SetOsnapKind(OsnapEnd, true);
  OsnapSearch(Osy{150, 100}, Osy{0, 0}, 2.55L);
}

// Building the index afresh.
void BM_OsnapIndexRebuild(benchmark::State& state) {
  EndSnapOn();
  for (auto _ : state) {
    SnapIndexChanged();
    UpdateSnapIndex();
  }
}
BENCHMARK(BM_OsnapIndexRebuild)->Unit(benchmark::kMillisecond);

// Moves the points of rec by d in place, as a command step does.
void MoveOutline(Adr rec, Extended d) {
  PutOsy(rec + OffPlineStart, Osy{GetExt(rec + OffPlineStart) + d, GetExt(rec + OffPlineStart + ExtSize)});
  for (Adr seg = PlineFirstSeg(rec); seg < PlineEndAdr(rec); seg += PlineSegSize)
    PutOsy(seg + ExtSize, Osy{GetExt(seg + ExtSize) + d, GetExt(seg + 2 * ExtSize)});
}

// The index brought up to a step that moved the first range(0) records in place, back and forth.
void BM_OsnapIndexAfterStep(benchmark::State& state) {
  EndSnapOn();
  Extended d = 0.5L;
  for (auto _ : state) {
    state.PauseTiming();
    Adr rec = MainVars.DataStart;
    for (int64_t n = 0; n < state.range(0) && rec != 0; ++n, rec = RecNext(rec)) MoveOutline(rec, d);
    d = -d;
    state.ResumeTiming();
    UpdateSnapIndex();
  }
}
BENCHMARK(BM_OsnapIndexAfterStep)->Arg(1)->Arg(Copies)->Unit(benchmark::kMicrosecond);

}  // namespace
