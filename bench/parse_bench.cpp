// Benchmarks of typed point entry and of the number text written into files.
#include <benchmark/benchmark.h>

#include <string>

#include "model/geom/geometry.h"

namespace {

const Osy Ref{10, 10};

void BM_ParsePoint(benchmark::State& state, const std::string& text) {
  Osy p;
  for (auto _ : state) benchmark::DoNotOptimize(ParsePoint(text, Ref, p));
}
// A mouse click arrives as two numbers with six decimals.
BENCHMARK_CAPTURE(BM_ParsePoint, Absolute, std::string("123.456000 -78.900000"));
BENCHMARK_CAPTURE(BM_ParsePoint, Relative, std::string("@5 -2,5"));
BENCHMARK_CAPTURE(BM_ParsePoint, Polar, std::string("<25.4 33.75"));
BENCHMARK_CAPTURE(BM_ParsePoint, Expressions, std::string("100/3+2.5*4-1 -12,5*2/7+0.125"));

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
