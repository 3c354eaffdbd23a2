// DXF import: the generated file of 100,000 entities (tools/make_dxf_bench.py) read from memory into
// an empty drawing, texts laid out and inserts expanded; a bare scan of the same bytes (lines split,
// numbers converted) as the floor; and IMPORT of a one-line file into a drawing of a million
// segments.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>

#include "commands/command_procs.h"
#include "exchange/dxf_reader.h"
#include "import_bench_input.h"
#include "million_segments.h"
#include "model/records/pline_builder.h"
#include "model/records/record_lists.h"
#include "model/state/state.h"
#include "text/font_table.h"
#include "text/text_entity.h"

namespace {

const std::string& BenchFile() { return BenchInput(QM_BENCH_DXF); }

void FreshDrawing() {
  ArenaReset();
  MainVars = TMainVars{};
  SetGlobDefaults(Glob);
  Glob.LogRing.Entries.resize(1);
  InitPlineBuilder();
  FontFreeMem();
  LoadInternalFont();
  InstallTextHooks();
}

void BM_ImportDxf(benchmark::State& state) {
  const std::string& bytes = BenchFile();
  FreshDrawing();
  int64_t entities = 0;
  for (auto _ : state) {
    TImportReport report;
    Osy min, max;
    ImportDxfBytes(bytes, min, max, report);
    state.PauseTiming();
    entities = 0;
    for (const TImportKind& k : report.Kinds) entities += k.Read;
    FreeList(MainVars.DataStart, MainVars.DataEnd);
    state.ResumeTiming();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
  state.SetItemsProcessed(int64_t(state.iterations()) * entities);
  state.counters["entities"] = double(entities);
  state.counters["peak_MiB"] = PeakMiB();
}
BENCHMARK(BM_ImportDxf)->Unit(benchmark::kMillisecond);

// The least any reader does: every line found, every value after a coordinate code converted.
void BM_BareScan(benchmark::State& state) {
  const std::string& bytes = BenchFile();
  for (auto _ : state) {
    Extended sum = 0;
    size_t at = 0;
    int code = 0;
    bool isCode = true;
    while (at < bytes.size()) {
      size_t nl = bytes.find('\n', at);
      if (nl == std::string::npos) nl = bytes.size();
      std::string_view line(bytes.data() + at, nl - at);
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
      if (isCode) {
        code = 0;
        for (char c : line) code = code * 10 + (c - '0');
      } else if (code >= 10 && code < 60) {
        Extended v = 0;
        if (DxfNumber(line, v)) sum += v;
      }
      isCode = !isCode;
      at = nl + 1;
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(BM_BareScan)->Unit(benchmark::kMillisecond);

// Answers IMPORT's file and placement dialogs.
struct TImportAnswers : TDialogHost {
  std::string Path;
  bool OpenFileFiltered(const std::string&, const std::string&, std::string& path, int& filter) override {
    path = Path;
    filter = 3;
    return true;
  }
  bool ShowForm(TDialogForm&) override { return true; }
};

void BM_ImportOneLineIntoMillionSegments(benchmark::State& state) {
  FreshDrawing();
  AddMillionSegments();
  TImportAnswers answers;
  answers.Path = "/tmp/qm_bench_one_line.dxf";
  std::ofstream(answers.Path, std::ios::binary) << "0\nSECTION\n2\nENTITIES\n0\nLINE\n10\n0\n20\n0\n11\n5\n21\n5\n0\nENDSEC\n0\nEOF\n";
  MainVars.Ports.Dialogs = &answers;
  for (auto _ : state) {
    const Adr last = MainVars.DataEnd;
    ComImport();
    state.PauseTiming();
    Adr added = RecNext(last);
    if (added != 0) DeleteRec(added, MainVars.DataStart, MainVars.DataEnd);
    state.ResumeTiming();
  }
  MainVars.Ports.Dialogs = DefaultPorts().Dialogs;
}
BENCHMARK(BM_ImportOneLineIntoMillionSegments)->Unit(benchmark::kMillisecond);

}  // namespace
