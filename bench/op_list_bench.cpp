// Benchmarks of the CAM operation list: the full list (100 operations) over 1,000 sources and
// 100,000 toolpaths; one source replaced by two pieces, then the edit report and its regeneration
// with a stand-in generator that renews that operation's 1,000 toolpaths. The stand-in's own time is
// counted apart ("standin_us"), so that "list_us" is what the list itself costs. Also the undo
// snapshot of that drawing with and without its operations.
#include <benchmark/benchmark.h>

#include <chrono>

#include "cam/op_generators.h"
#include "cam/op_list.h"
#include "cam/op_regen.h"
#include "commands/edit_report.h"
#include "model/editor/undo.h"
#include "model/records/record_lists.h"
#include "model/records/records.h"
#include "model/state/state.h"

namespace {

constexpr int Sources = 1000;
constexpr int PathsPerOp = 1000;

using TClockNs = std::chrono::steady_clock;
double StandInSeconds = 0;

Adr NewPoint() {
  const Adr rec = NewRecord(PointRecSize, KindPoint, 1);
  LinkRec(rec, MainVars.DataStart, MainVars.DataEnd);
  return rec;
}

// Renews the current operation's toolpaths: one per path it is to have.
TGenOutcome StandInRun() {
  const auto start = TClockNs::now();
  TOpList& list = MainVars.OpList;
  for (int i = 0; i < PathsPerOp; ++i) AddChild(list, NewPoint(), list.Index);
  StandInSeconds += std::chrono::duration<double>(TClockNs::now() - start).count();
  return TGenOutcome::Done;
}

// 100 contours, each over 10 of the sources and with 1,000 toolpaths; with linkFactor > 1 every
// operation but the first names that many times more parents and toolpaths.
void BuildList(int linkFactor) {
  ArenaReset();
  MainVars = TMainVars{};
  MainVars.CamOps = ProgramCamOps();
  Glob.AutoRegen = true;
  Glob.MaxUndo = 4;
  Glob.LogRing.Echo = nullptr;
  RegisterOpGenerator(1, TOpGenerator{"CONTOUR", nullptr, StandInRun});
  std::vector<Adr> sources;
  for (int i = 0; i < Sources; ++i) sources.push_back(NewPoint());
  TOpList& list = MainVars.OpList;
  for (int op = 0; op < MaxCamOps; ++op) {
    list.Cam[op].Name = "Kontura " + std::to_string(op);
    list.Cam[op].OpType = 1;
    list.Cam[op].La1 = 1;
    list.CamCnt = op + 1;
    const int factor = op == 0 ? 1 : linkFactor;
    // Operation 0's own sources (the first 10) are no other operation's: the edit regenerates it alone.
    for (int p = 0; p < 10 * factor; ++p) {
      AddParent(list, op == 0 ? sources[p] : sources[10 + (op * 10 + p) % (Sources - 10)], op);
    }
    for (int c = 0; c < PathsPerOp * factor; ++c) AddChild(list, NewPoint(), op);
  }
}

// Replaces operation 0's first source by two pieces and reports it as a command does.
void ReplaceSource() {
  const Adr orig = MainVars.OpList.Cam[0].Parents.front().Rec;
  StartEditReport();
  AddEditEntry(orig, 0, {NewPoint(), NewPoint()});
  DeleteRec(orig, MainVars.DataStart, MainVars.DataEnd);
  ApplyEditReport();
}

void EditReportAndRegen(benchmark::State& state, int linkFactor) {
  BuildList(linkFactor);
  ReplaceSource();  // the first round moves operation 0's toolpaths to the end of the drawing
  double total = 0;
  StandInSeconds = 0;
  for (auto _ : state) {
    const auto start = TClockNs::now();
    ReplaceSource();
    total += std::chrono::duration<double>(TClockNs::now() - start).count();
  }
  const double n = double(state.iterations());
  state.counters["list_us"] = (total - StandInSeconds) / n * 1e6;
  state.counters["standin_us"] = StandInSeconds / n * 1e6;
}

void BM_EditReportAndRegen(benchmark::State& state) { EditReportAndRegen(state, 1); }
BENCHMARK(BM_EditReportAndRegen)->Unit(benchmark::kMicrosecond);

void BM_EditReportAndRegenTenfoldLinks(benchmark::State& state) { EditReportAndRegen(state, 10); }
BENCHMARK(BM_EditReportAndRegenTenfoldLinks)->Unit(benchmark::kMicrosecond);

// A snapshot of the drawing above: every record copied, and with withOps the list's 100,000+
// references turned to the copies.
void BM_SnapshotWithOperations(benchmark::State& state) {
  BuildList(1);
  const bool withOps = state.range(0) != 0;
  if (!withOps) MainVars.OpList = TOpList{};
  for (int i = 0; i < Glob.MaxUndo; ++i) TakeSnapshot("MOVE");
  for (auto _ : state) benchmark::DoNotOptimize(TakeSnapshot("MOVE"));
  state.counters["records"] = Sources + MaxCamOps * PathsPerOp;
}
BENCHMARK(BM_SnapshotWithOperations)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
