// What extended precision costs on this machine: one segment kernel of the offset clean-up (a
// point's foot on a segment, its distance, the crossing parameter of two lines) run in doubles and
// in Extended over the same random segments. The ratio is the floor under any comparison of the
// extended offsets with a library that works in doubles.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "model/geom/geometry.h"

namespace {

template <class T>
struct TPt {
  T x, y;
};

template <class T>
struct TKernelData {
  std::vector<TPt<T>> A, B, Q;
};

template <class T>
TKernelData<T> KernelData(size_t n) {
  std::mt19937_64 gen(20261213);
  std::uniform_real_distribution<double> coord(-100, 100);
  TKernelData<T> d;
  for (size_t i = 0; i < n; i++) {
    d.A.push_back({T(coord(gen)), T(coord(gen))});
    d.B.push_back({T(coord(gen)), T(coord(gen))});
    d.Q.push_back({T(coord(gen)), T(coord(gen))});
  }
  return d;
}

template <class T>
T SegmentKernel(const TKernelData<T>& d) {
  T acc = 0;
  size_t n = d.A.size();
  for (size_t i = 0; i < n; i++) {
    const TPt<T>&a = d.A[i], &b = d.B[i], &q = d.Q[i];
    T dx = b.x - a.x, dy = b.y - a.y;
    T t = ((q.x - a.x) * dx + (q.y - a.y) * dy) / (dx * dx + dy * dy);
    T fx = a.x + t * dx - q.x, fy = a.y + t * dy - q.y;
    const TPt<T>&c = d.A[(i + 1) % n], &e = d.B[(i + 1) % n];
    T ex = e.x - c.x, ey = e.y - c.y;
    T s = ((c.x - a.x) * ey - (c.y - a.y) * ex) / (dx * ey - dy * ex);
    acc += std::sqrt(fx * fx + fy * fy) + s;
  }
  return acc;
}

template <class T>
void BM_SegmentKernel(benchmark::State& state) {
  TKernelData<T> d = KernelData<T>(size_t(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(SegmentKernel(d));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK_TEMPLATE(BM_SegmentKernel, double)->Arg(1 << 16);
BENCHMARK_TEMPLATE(BM_SegmentKernel, Extended)->Arg(1 << 16);

}  // namespace
