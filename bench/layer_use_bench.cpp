// Benchmarks of drawing with LINE on big drawings, where every stored segment updates the layer
// panel's marks: one segment added to a drawing of a million LINE segments, and a LINE chain of
// 100,000 points run as a script.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "commands/command_table.h"
#include "commands/dispatcher.h"
#include "model/editor/layers.h"
#include "model/entities/pline.h"
#include "model/records/pline_builder.h"
#include "model/state/state.h"
#include "shell/script_runner.h"
#include "view/zoom.h"

namespace {

constexpr int Million = 1000000;
constexpr int ChainPoints = 100000;

// A fresh editor as the headless program has it after start-up, without a program folder.
void FreshEditor(TScriptUi& ui, TScriptDialogHost& dialogs) {
  ArenaReset();
  SetGlobDefaults(Glob);
  MainVars = TMainVars{};
  MainVars.Ports.Ui = &ui;
  MainVars.Ports.Dialogs = &dialogs;
  SetLogSize(DefaultLogSize);
  InitPlineBuilder();
  SetComTableDefaults();
  ResetCommandState();
  ComZoomLim();
}

void Type(const std::string& line) {
  TypeText(line);
  EnterKey();
}

// A million one-segment polylines, as LINE leaves them, over the 68 layers; then LINE is running
// and waits for the next point. Each iteration types one point: one segment stored and the layer
// panel's marks brought up to date.
void BM_LineSegmentOnAMillionSegmentDrawing(benchmark::State& state) {
  TScriptUi ui;
  TScriptDialogHost dialogs;
  FreshEditor(ui, dialogs);
  for (int i = 0; i < Million; ++i) {
    const Extended x = i % 1000, y = i / 1000;
    EnPline.LineAdd(Osy{x, y}, Osy{x + 0.5L, y + 0.5L}, uint8_t(1 + i % LayerCount), MainVars.DataStart,
                    MainVars.DataEnd);
  }
  RecalcLayerUse();
  Type("LINE");
  Type("0 0");
  int step = 0;
  for (auto _ : state) {
    ++step;
    Type(std::to_string(step % 2) + " " + std::to_string(step));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LineSegmentOnAMillionSegmentDrawing)->Unit(benchmark::kMicrosecond);

// A script of one LINE chain of 100,000 points on an empty drawing, run by the script runner.
void BM_LineChainScript(benchmark::State& state) {
  std::string script = "LINE\n";
  for (int i = 0; i < ChainPoints; ++i) script += std::to_string(i % 2) + " " + std::to_string(i) + "\n";
  script += ":esc\n";
  for (auto _ : state) {
    state.PauseTiming();
    TScriptUi ui;
    TScriptDialogHost dialogs;
    TScriptView view;
    TScriptSession session{dialogs, view};
    FreshEditor(ui, dialogs);
    std::FILE* in = fmemopen(script.data(), script.size(), "r");
    state.ResumeTiming();
    benchmark::DoNotOptimize(RunScript(in, session, ui, stderr));
    std::fclose(in);
  }
  state.SetItemsProcessed(state.iterations() * ChainPoints);
}
BENCHMARK(BM_LineChainScript)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
