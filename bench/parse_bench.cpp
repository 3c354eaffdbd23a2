// Benchmarks of typed point entry and of the number text written into files.
#include <benchmark/benchmark.h>

#include <string>

#include "model/geometry.h"

namespace {

const Osy Ref{10, 10};

// A mouse click arrives as two numbers with six decimals.
void BM_ParsePointAbsolute(benchmark::State& state) {
  const std::string text = "123.456000 -78.900000";
  Osy p;
  for (auto _ : state) benchmark::DoNotOptimize(ParsePoint(text, Ref, p));
}
BENCHMARK(BM_ParsePointAbsolute);

void BM_ParsePointRelative(benchmark::State& state) {
  const std::string text = "@5 -2,5";
  Osy p;
  for (auto _ : state) benchmark::DoNotOptimize(ParsePoint(text, Ref, p));
}
BENCHMARK(BM_ParsePointRelative);

void BM_ParsePointPolar(benchmark::State& state) {
  const std::string text = "<25.4 33.75";
  Osy p;
  for (auto _ : state) benchmark::DoNotOptimize(ParsePoint(text, Ref, p));
}
BENCHMARK(BM_ParsePointPolar);

void BM_ParsePointExpressions(benchmark::State& state) {
  const std::string text = "100/3+2.5*4-1 -12,5*2/7+0.125";
  Osy p;
  for (auto _ : state) benchmark::DoNotOptimize(ParsePoint(text, Ref, p));
}
BENCHMARK(BM_ParsePointExpressions);

// Coordinates of every magnitude a drawing file holds.
void BM_NumText(benchmark::State& state) {
  const Extended values[] = {0, 10, -2.5L, 1.0L / 3, 123.456789L, -98765.4321L / 7, 1e-9L, 1e20L};
  for (auto _ : state) {
    for (Extended v : values) benchmark::DoNotOptimize(NumText(v));
  }
  state.SetItemsProcessed(state.iterations() * std::size(values));
}
BENCHMARK(BM_NumText);

}  // namespace
