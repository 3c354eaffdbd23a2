// Benchmarks of the record arena, the list operations on a million records and the polyline builder.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "model/records/pline_builder.h"
#include "model/records/record_lists.h"
#include "model/records/records.h"
#include "model/state/state.h"

namespace {

constexpr int Million = 1000000;

void FreshStore() {
  ArenaReset();
  MainVars = TMainVars{};
}

// n point records linked into (s, e).
void BuildPoints(int n, Adr& s, Adr& e) {
  for (int i = 0; i < n; i++) {
    Adr rec = NewRecord(PointRecSize, KindPoint, LayerOrig);
    PutOsy(rec + OffPointPos, Osy{Extended(i), 0});
    LinkRec(rec, s, e);
  }
}

void BM_AllocAndLink(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    FreshStore();
    state.ResumeTiming();
    Adr s = 0, e = 0;
    BuildPoints(Million, s, e);
    benchmark::DoNotOptimize(e);
  }
  state.SetItemsProcessed(state.iterations() * Million);
}
BENCHMARK(BM_AllocAndLink)->Unit(benchmark::kMillisecond);

void BM_Walk(benchmark::State& state) {
  FreshStore();
  Adr s = 0, e = 0;
  BuildPoints(Million, s, e);
  for (auto _ : state) {
    int64_t bytes = 0;
    for (Adr rec = s; rec != 0; rec = RecNext(rec)) bytes += RecSize(rec);
    benchmark::DoNotOptimize(bytes);
  }
  state.SetItemsProcessed(state.iterations() * Million);
}
BENCHMARK(BM_Walk)->Unit(benchmark::kMillisecond);

void BM_FreeList(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    FreshStore();
    Adr s = 0, e = 0;
    BuildPoints(Million, s, e);
    state.ResumeTiming();
    FreeList(s, e);
  }
  state.SetItemsProcessed(state.iterations() * Million);
}
BENCHMARK(BM_FreeList)->Unit(benchmark::kMillisecond);

// Groups of ten points: DeleteRec of each group frees its members too.
void BM_DeleteRecGroups(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    FreshStore();
    Adr s = 0, e = 0;
    for (int g = 0; g < Million / 10; g++) {
      Adr memberStart = 0, memberEnd = 0;
      BuildPoints(10, memberStart, memberEnd);
      LinkRec(GroupList(false, memberStart, memberEnd), s, e);
    }
    state.ResumeTiming();
    while (s != 0) DeleteRec(s, s, e);
  }
  state.SetItemsProcessed(state.iterations() * (Million + Million / 10));
}
BENCHMARK(BM_DeleteRecGroups)->Unit(benchmark::kMillisecond);

void BM_SwapRec(benchmark::State& state) {
  FreshStore();
  Adr s = 0, e = 0;
  BuildPoints(Million, s, e);
  std::vector<Adr> recs;
  for (Adr rec = s; rec != 0; rec = RecNext(rec)) recs.push_back(rec);
  std::mt19937 random(7);
  std::uniform_int_distribution<size_t> pick(0, recs.size() - 1);
  std::vector<std::pair<Adr, Adr>> pairs;
  for (int i = 0; i < Million; i++) pairs.emplace_back(recs[pick(random)], recs[pick(random)]);
  for (auto _ : state) {
    for (const auto& [a, b] : pairs) SwapRec(a, b, s, e);
    benchmark::DoNotOptimize(s);
  }
  state.SetItemsProcessed(state.iterations() * Million);
}
BENCHMARK(BM_SwapRec)->Unit(benchmark::kMillisecond);

void BM_ReverseList(benchmark::State& state) {
  FreshStore();
  Adr s = 0, e = 0;
  BuildPoints(Million, s, e);
  for (auto _ : state) {
    ReverseList(s, e);
    benchmark::DoNotOptimize(s);
  }
  state.SetItemsProcessed(state.iterations() * Million);
}
BENCHMARK(BM_ReverseList)->Unit(benchmark::kMillisecond);

// A 100,000-segment polyline: the builder grows past its start buffer on the first round.
void BM_PlineBuilder(benchmark::State& state) {
  FreshStore();
  InitPlineBuilder();
  const int count = 100000;
  for (auto _ : state) {
    Adr s = 0, e = 0;
    PlineBegin(Osy{0, 0});
    for (int i = 1; i <= count; i++) PlineSeg(Osy{Extended(i), Extended(i % 2)}, 0, Eps);
    PlineEnd(1, s, e);
    FreeList(s, e);
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_PlineBuilder)->Unit(benchmark::kMillisecond);

}  // namespace
