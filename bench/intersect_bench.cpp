// Benchmarks of polyline intersection, cutting, joining and welding on the shared outlines: the gear of
// 1,000 to 100,000 vertices against a copy shifted by 1 mm, and the text and rectangle pockets.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench_outlines.h"
#include "model/editor/selection.h"
#include "model/entities/entity_common.h"
#include "model/entities/pline.h"
#include "model/state/state.h"

namespace {

// The gear of state.range(0) vertices and a copy shifted by 1 mm in x, in the list (s, e).
bool LoadGears(benchmark::State& state, Adr& s, Adr& e) {
  std::vector<Adr> loops = LoadFreshOutlines(state, "gear_N" + std::to_string(state.range(0)) + ".txt", s, e);
  if (loops.size() != 1) return false;
  EnPline.Copy(loops[0], Osy{1, 0}, s, e);
  state.SetComplexityN(state.range(0));
  return true;
}

// Times op on fresh copies of the list (s, e), the copying not timed; (cs, ce) keeps the last result.
template <class F>
void TimeOnCopies(benchmark::State& state, Adr s, Adr& cs, Adr& ce, F op) {
  for (auto _ : state) {
    state.PauseTiming();
    FreeList(cs, ce);
    for (Adr r = s; r != 0; r = RecNext(r)) EnPline.CopyIdent(r, cs, ce);
    state.ResumeTiming();
    op(cs, ce);
  }
}

int Count(Adr s) {
  int n = 0;
  for (Adr r = s; r != 0; r = RecNext(r)) n++;
  return n;
}

void BM_CrossTestSectGears(benchmark::State& state) {
  Adr s, e;
  if (!LoadGears(state, s, e)) return;
  Adr sect1, sect2;
  Osy cross;
  for (auto _ : state) benchmark::DoNotOptimize(EnPline.CrossTestSect(s, e, sect1, sect2, cross));
}
BENCHMARK(BM_CrossTestSectGears)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_CrossTestGears(benchmark::State& state) {
  Adr s, e;
  if (!LoadGears(state, s, e)) return;
  Osy cross;
  for (auto _ : state) benchmark::DoNotOptimize(EnPline.CrossTest(s, e, cross));
}
BENCHMARK(BM_CrossTestGears)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The gear against a ring inside it: the envelopes overlap everywhere and nothing meets, so every
// candidate pair is looked at.
void BM_CrossTestNoMeeting(benchmark::State& state) {
  Adr s, e;
  if (!LoadGears(state, s, e)) return;
  Adr ring = EnPline.Copy(s, Osy{0, 0}, s, e);
  EnPline.Scale(ring, Osy{0, 0}, 0.9L);
  Osy cross;
  for (auto _ : state) benchmark::DoNotOptimize(EnPline.CrossTest(s, ring, cross));
  if (EnPline.CrossTest(s, ring, cross)) state.SkipWithError("the ring meets the gear");
}
BENCHMARK(BM_CrossTestNoMeeting)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_PlineTruncGears(benchmark::State& state) {
  Adr s, e, cs = 0, ce = 0;
  if (!LoadGears(state, s, e)) return;
  TimeOnCopies(state, s, cs, ce, [](Adr& ls, Adr& le) { EnPline.PlineTrunc(ls, le); });
  state.counters["pieces"] = Count(cs);
}
BENCHMARK(BM_PlineTruncGears)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_WeldGears(benchmark::State& state) {
  Adr s, e, cs = 0, ce = 0;
  if (!LoadGears(state, s, e)) return;
  TimeOnCopies(state, s, cs, ce, [](Adr& ls, Adr& le) { EnPline.Weld(ls, le); });
  state.counters["outlines"] = Count(cs);
}
BENCHMARK(BM_WeldGears)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The gear exploded into single segments, shuffled by taking every seventh, then joined back.
void BM_JoinExplodedGear(benchmark::State& state) {
  Adr s, e, cs = 0, ce = 0;
  std::vector<Adr> loops = LoadFreshOutlines(state, "gear_N" + std::to_string(state.range(0)) + ".txt", s, e);
  if (loops.size() != 1) return;
  state.SetComplexityN(state.range(0));
  Adr pieces = 0, piecesEnd = 0;
  EnPline.Explode(EnPline.CopyIdent(loops[0], pieces, piecesEnd), pieces, piecesEnd);
  std::vector<Adr> order;
  for (Adr r = pieces; r != 0; r = RecNext(r)) order.push_back(r);
  Adr shuffled = 0, shuffledEnd = 0;
  for (size_t start = 0; start < 7; start++)
    for (size_t k = start; k < order.size(); k += 7) EnPline.CopyIdent(order[k], shuffled, shuffledEnd);
  TimeOnCopies(state, shuffled, cs, ce, [](Adr& ls, Adr& le) {
    SelectAll(ls, le);
    EnPline.Join(0, ls, le);
  });
  state.counters["outlines"] = Count(cs);
}
BENCHMARK(BM_JoinExplodedGear)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_PlineTruncText(benchmark::State& state) {
  Adr s, e, cs = 0, ce = 0;
  if (LoadFreshOutlines(state, "pocket_text.txt", s, e).empty()) return;
  TimeOnCopies(state, s, cs, ce, [](Adr& ls, Adr& le) { EnPline.PlineTrunc(ls, le); });
}
BENCHMARK(BM_PlineTruncText)->Unit(benchmark::kMillisecond);

void BM_WeldText(benchmark::State& state) {
  Adr s, e, cs = 0, ce = 0;
  if (LoadFreshOutlines(state, "pocket_text.txt", s, e).empty()) return;
  TimeOnCopies(state, s, cs, ce, [](Adr& ls, Adr& le) { EnPline.Weld(ls, le); });
}
BENCHMARK(BM_WeldText)->Unit(benchmark::kMillisecond);

// The border network of the rectangle pocket and the area picked between its islands.
void BM_SelectAreaRect(benchmark::State& state) {
  Adr s, e, cs = 0, ce = 0;
  if (LoadFreshOutlines(state, "pocket_rect.txt", s, e).empty()) return;
  TimeOnCopies(state, s, cs, ce, [&](Adr& ls, Adr& le) {
    EnPline.SelectBorder(ls, le);
    Adr area = EnPline.SelectArea(Osy{5, 30}, ls, le);
    if (area == 0) state.SkipWithError("no area found");
    FreeLoose(area);
  });
}
BENCHMARK(BM_SelectAreaRect)->Unit(benchmark::kMillisecond);

}  // namespace
