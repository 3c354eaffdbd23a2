// The statistics grid and the deletion of T1 on 1,000,000 one-segment lines spread evenly over the
// 68 layers; the grid again with 1,000 ten-character stroke-font texts added.
#include <benchmark/benchmark.h>

#include <string>

#include "cam/tool_defaults.h"
#include "commands/layer_renumber.h"
#include "commands/length_dialog.h"
#include "document/kdf_reader.h"
#include "model/records/record_lists.h"
#include "model/records/records.h"
#include "model/state/state.h"
#include "text/font_table.h"

namespace {

constexpr int Lines = 1000000;

void BuildLines() {
  ArenaReset();
  MainVars = TMainVars{};
  SetGlobDefaults(Glob);
  Glob.LogRing.Echo = nullptr;
  InitMaterial();
  InitToolType();
  InitTool();
  for (int i = 0; i < Lines; ++i) {
    const Adr rec = NewRecord(OffPlineFirstSeg + PlineSegSize, KindPline, uint8_t(1 + i % LayerCount));
    const Extended x = i % 1000, y = i / 1000;
    PutOsy(rec + OffPlineStart, Osy{x, y});
    PutSeg(rec + OffPlineFirstSeg, Osy{x + 0.5L, y + 0.25L}, 0);
    LinkRec(rec, MainVars.DataStart, MainVars.DataEnd);
  }
}

void AddTexts() {
  FontFreeMem();
  LoadInternalFont();
  std::string objects = "OBJECTS\r\n";
  for (int i = 0; i < 1000; ++i) {
    objects += "  TEXT\r\n    Layer=T" + std::to_string(1 + i % ToolCount) +
               "\r\n    Text=ABCDEFGHIJ\r\n    Font=KF01.SHP\r\n    Heigth=5\r\n    WidthFactor=1\r\n    OriginX=" +
               std::to_string(i % 30 * 40) + "\r\n    OriginY=" + std::to_string(i / 30 * 8) + "\r\n  ENDTEXT\r\n";
  }
  objects += "ENDOBJECTS\r\n";
  Osy max{-1e6, -1e6}, min{1e6, 1e6};
  ReadKdfObjects(objects, MainVars.DataStart, MainVars.DataEnd, max, min, false);
}

void BM_StatisticsGrid(benchmark::State& state) {
  BuildLines();
  if (state.range(0) != 0) AddTexts();
  for (auto _ : state) benchmark::DoNotOptimize(LenDgRows());
}
BENCHMARK(BM_StatisticsGrid)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_DeleteT1(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    BuildLines();
    state.ResumeTiming();
    DeleteToolLayer(1);
  }
}
BENCHMARK(BM_DeleteT1)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
