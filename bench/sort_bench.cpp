// Benchmarks of the machining order: Sort with reversals on seeded random toolpaths of one layer
// (closed circles of radius 0.5-3 mm and open lines of 1-20 mm in any direction, one per 100 mm^2),
// and the plain scan on the same paths as reference. Sort reports the rapid travel (origin to the
// first start, each end to the next start, the last end back) of the input and the sorted order.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

#include "cam/machining_time.h"
#include "cam/toolpath_sort.h"
#include "model/entities/pline.h"
#include "model/records/pline_builder.h"
#include "model/records/record_lists.h"
#include "model/state/state.h"

namespace {

void FreshArena() {
  ArenaReset();
  SetGlobDefaults(Glob);
  MainVars = TMainVars{};
  InitPlineBuilder();
}

void RandomPaths(int n, Adr& s, Adr& e) {
  std::mt19937 rng(2200 + unsigned(n));
  const double side = std::sqrt(double(n) * 100);
  std::uniform_real_distribution<double> coord(0, side), radius(0.5, 3), length(1, 20), angle(0, 2 * M_PI);
  for (int i = 0; i < n; ++i) {
    const Extended x = coord(rng), y = coord(rng);
    if (i % 2 == 0) {
      // A circle as a closed 16-gon: only its start (= end) matters to the order.
      const Extended r = radius(rng), a0 = angle(rng);
      PlineBegin(Osy{x + r * cosl(a0), y + r * sinl(a0)});
      for (int k = 1; k <= 16; ++k) {
        const Extended a = a0 + k * 2 * M_PI / 16;
        PlineLineTo(Osy{x + r * cosl(a), y + r * sinl(a)});
      }
    } else {
      const Extended l = length(rng), a = angle(rng);
      PlineBegin(Osy{x, y});
      PlineLineTo(Osy{x + l * cosl(a), y + l * sinl(a)});
    }
    PlineEnd(1, s, e);
  }
}

std::vector<TSortItem> ItemsOf(Adr s) {
  std::vector<TSortItem> items;
  for (Adr rec = s; rec != 0; rec = RecNext(rec)) items.push_back(TSortItem{EnPline.StartPt(rec), EnPline.EndPt(rec), true});
  return items;
}

void BM_Sort(benchmark::State& state) {
  const int n = int(state.range(0));
  double before = 0, after = 0;
  for (auto _ : state) {
    state.PauseTiming();
    FreshArena();
    Adr s = 0, e = 0;
    RandomPaths(n, s, e);
    before = double(WalkLayer(s, 1).D);
    state.ResumeTiming();
    Sort(1, s, e, Osy{0, 0}, TSortOptions{false, false, true});
    state.PauseTiming();
    after = double(WalkLayer(s, 1).D);
    state.ResumeTiming();
  }
  state.counters["rapid_input_mm"] = before;
  state.counters["rapid_sorted_mm"] = after;
  ArenaReset();
}
BENCHMARK(BM_Sort)->Name("Sort")->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_SortPlainScan(benchmark::State& state) {
  const int n = int(state.range(0));
  FreshArena();
  Adr s = 0, e = 0;
  RandomPaths(n, s, e);
  const std::vector<TSortItem> items = ItemsOf(s);
  for (auto _ : state) benchmark::DoNotOptimize(SortOrderPlainScan(items, Osy{0, 0}, true));
  ArenaReset();
}
BENCHMARK(BM_SortPlainScan)->Name("SortPlainScan")->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The order search alone, on the same items as the plain scan: what Sort adds is walking and relinking.
void BM_SortOrderFast(benchmark::State& state) {
  const int n = int(state.range(0));
  FreshArena();
  Adr s = 0, e = 0;
  RandomPaths(n, s, e);
  const std::vector<TSortItem> items = ItemsOf(s);
  for (auto _ : state) benchmark::DoNotOptimize(SortOrderFast(items, Osy{0, 0}, true));
  ArenaReset();
}
BENCHMARK(BM_SortOrderFast)->Name("SortOrderFast")->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
