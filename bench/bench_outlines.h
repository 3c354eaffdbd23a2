// Loads the shared benchmark outlines (closed loops of vertices with bulges) as polyline records.
#pragma once
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "model/state/state.h"
#include "outline_file.h"

#ifndef QM_BENCH_DATA_DIR
#error "QM_BENCH_DATA_DIR names the folder of the benchmark outlines"
#endif

// The path of a file of the shared benchmark data.
inline std::string BenchDataPath(const std::string& name) {
  return std::string(QM_BENCH_DATA_DIR) + "/" + name;
}

// Every loop of the shared file as a polyline record linked to (s, e), in file order.
inline std::vector<Adr> LoadBenchOutlines(const std::string& name, Adr& s, Adr& e) {
  return LoadOutlineFile(BenchDataPath(name), s, e);
}

// A fresh arena and editor state holding the outlines of the file; the benchmark is skipped with an
// error when the file is missing.
inline std::vector<Adr> LoadFreshOutlines(benchmark::State& state, const std::string& name, Adr& s, Adr& e) {
  ArenaReset();
  MainVars = TMainVars{};
  s = e = 0;
  std::vector<Adr> loops = LoadBenchOutlines(name, s, e);
  if (loops.empty()) state.SkipWithError((name + " not found").c_str());
  return loops;
}
