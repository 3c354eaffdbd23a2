// Benchmarks of the selection edits as typed on the drawing of a million segments, everything
// selected: MOVE, ROTATE, and RECTARR of one outline 100 x 100; with and without an operation list
// holding 100 operations whose parents are the records. The undo snapshot is left out (its cost is
// the undo benchmark's).
#include <benchmark/benchmark.h>

#include <unordered_map>

#include "commands/command_table.h"
#include "commands/dispatcher.h"
#include "million_segments.h"
#include "model/editor/selection.h"
#include "model/records/pline_builder.h"
#include "model/records/record_lists.h"
#include "model/state/state.h"

namespace {

// Answers the array dialog with 100 x 100 at steps of 400 mm.
struct TArrayAnswers : TDialogHost {
  bool ShowForm(TDialogForm& form) override {
    for (TFormField& f : form.Fields) {
      if (f.Control == "EditColCount" || f.Control == "EditRowCount") f.Value = "100";
      if (f.Control == "EditColDist" || f.Control == "EditRowDist") f.Value = "400";
    }
    return true;
  }
};

// An operation list indexed by record, as a real one must be: 100 operations, each record of the
// drawing a parent of 10 of them (100,000 parent entries).
class TIndexedOps : public TCamOpList {
 public:
  std::unordered_map<Adr, std::vector<uint8_t>> Of;
  std::vector<int> ParCount = std::vector<int>(100, 0);
  int CamCnt() const override { return 100; }
  std::vector<uint8_t> OpOfObject(Adr obj) const override {
    const auto it = Of.find(obj);
    return it == Of.end() ? std::vector<uint8_t>{} : it->second;
  }
  void AddParent(Adr obj, int op) override {
    std::vector<uint8_t>& rel = Of[obj];
    rel.resize(100, orNone);
    if (rel[op] == orParent) return;
    rel[op] = orParent;
    ++ParCount[op];
  }
  int ParCnt(int op) const override { return ParCount[op]; }
};

void Prepare() {
  static bool built = false;
  static TArrayAnswers answers;
  if (!built) {
    ArenaReset();
    SetGlobDefaults(Glob);
    MainVars = TMainVars{};
    InitPlineBuilder();
    SetComTableDefaults();
    for (TPrikaz& p : MainVars.Prikaz) p.Undo = false;
    AddMillionSegments();
    built = true;
  }
  ResetCommandState();
  MainVars.Ports.Dialogs = &answers;
}

void Type(const std::string& line) {
  TypeText(line);
  EnterKey();
}

TIndexedOps& Operations() {
  static TIndexedOps ops;
  if (ops.Of.empty()) {
    int k = 0;
    for (Adr rec = MainVars.DataStart; rec != 0; rec = RecNext(rec), ++k) {
      for (int j = 0; j < 10; ++j) ops.AddParent(rec, (k + 10 * j) % 100);
    }
  }
  return ops;
}

// range(0): with the operation list.
void UseOperations(const benchmark::State& state) {
  MainVars.CamOps = state.range(0) != 0 ? static_cast<TCamOpList*>(&Operations()) : NoCamOps();
}

void BM_MoveAll(benchmark::State& state) {
  Prepare();
  UseOperations(state);
  for (auto _ : state) {
    Type("MOVE");
    SelectAll(MainVars.DataStart, MainVars.DataEnd);
    Type("");
    Type("0 0");
    Type("10 5");
  }
  MainVars.CamOps = NoCamOps();
  state.SetItemsProcessed(state.iterations() * MillionCopies * 2 * MillionTeeth);
}
BENCHMARK(BM_MoveAll)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_RotateAll(benchmark::State& state) {
  Prepare();
  for (auto _ : state) {
    Type("ROTATE");
    SelectAll(MainVars.DataStart, MainVars.DataEnd);
    Type("");
    Type("150 100");
    Type("30");
  }
  state.SetItemsProcessed(state.iterations() * MillionCopies * 2 * MillionTeeth);
}
BENCHMARK(BM_RotateAll)->Unit(benchmark::kMillisecond);

// RECTARR 100 x 100 of the first outline (9,999 copies), the copies removed between runs; with the
// operation list and CopyCamOps the copies join the outline's 10 operations.
void BM_RectArrOfOne(benchmark::State& state) {
  Prepare();
  UseOperations(state);
  Glob.CopyCamOps = state.range(0) != 0;
  const Adr first = MainVars.DataStart;
  for (auto _ : state) {
    const Adr last = MainVars.DataEnd;
    Type("RECTARR");
    SetRecFlags(first, RecFlags(first) | FlagSelected);
    Type("");
    state.PauseTiming();
    Adr rec = RecNext(last);
    while (rec != 0) {
      const Adr next = RecNext(rec);
      DeleteRec(rec, MainVars.DataStart, MainVars.DataEnd);
      rec = next;
    }
    state.ResumeTiming();
  }
  Glob.CopyCamOps = false;
  MainVars.CamOps = NoCamOps();
}
BENCHMARK(BM_RectArrOfOne)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
