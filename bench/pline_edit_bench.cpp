// Benchmarks of the polyline edits as typed: TRIM on the drawing of a million segments with every
// shown polyline a cutting edge (the copy of the edges, then single picks), FILTR's duplicate filter
// on 10,000 outlines with 1,000 duplicates, and EXPLODE then JOIN of the gear.
#include <benchmark/benchmark.h>

#include "bench_outlines.h"
#include "commands/command_table.h"
#include "commands/dispatcher.h"
#include "million_segments.h"
#include "model/editor/selection.h"
#include "model/entities/pline.h"
#include "model/records/pline_builder.h"
#include "model/records/record_lists.h"
#include "model/state/state.h"

namespace {

// Answers FiltrDg with the duplicate filter only.
struct TDuplicatesOnly : TDialogHost {
  bool ShowForm(TDialogForm& form) override {
    for (TFormField& f : form.Fields) {
      if (f.Control == "ChBoxSmall" || f.Control == "ChBoxArc") f.Value = "FALSE";
      if (f.Control == "ChBoxDuplicity") f.Value = "TRUE";
    }
    return true;
  }
};

void FreshEditor() {
  static TDuplicatesOnly answers;
  ArenaReset();
  SetGlobDefaults(Glob);
  MainVars = TMainVars{};
  InitPlineBuilder();
  SetComTableDefaults();
  for (TPrikaz& p : MainVars.Prikaz) p.Undo = false;
  ResetCommandState();
  MainVars.Ports.Dialogs = &answers;
}

void Type(const std::string& line) {
  TypeText(line);
  EnterKey();
}

// A point on the first segment of the outline number i of the million-segment drawing.
Osy PickOnOutline(int i) {
  const Osy centre{1.5L + 3 * (i % 100), 1.0L + 2 * (i / 100)};
  const Extended a = 2 * Pi / (2 * MillionTeeth);
  const Osy p0{centre.x + 0.96L, centre.y}, p1{centre.x + 1.2L * cosl(a), centre.y + 1.2L * sinl(a)};
  return Osy{(p0.x + p1.x) / 2, (p0.y + p1.y) / 2};
}

std::string PointText(const Osy& p) { return std::to_string(double(p.x)) + " " + std::to_string(double(p.y)); }

// TRIM up to its first pick: no edge chosen, so every shown polyline is copied as a cutting edge.
void BM_TrimCopyEdges(benchmark::State& state) {
  FreshEditor();
  AddMillionSegments();
  for (auto _ : state) {
    Type("TRIM");
    Type("");
    state.PauseTiming();
    EscapeKey();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * MillionCopies * 2 * MillionTeeth);
}
BENCHMARK(BM_TrimCopyEdges)->Unit(benchmark::kMillisecond);

// One pick of TRIM each, on the next outline, with every outline a cutting edge.
void BM_TrimPick(benchmark::State& state) {
  FreshEditor();
  AddMillionSegments();
  Type("TRIM");
  Type("");
  int i = 0;
  for (auto _ : state) {
    Type(PointText(PickOnOutline(i)));
    i = (i + 1) % MillionCopies;
  }
  EscapeKey();
}
BENCHMARK(BM_TrimPick)->Unit(benchmark::kMillisecond);

// The million-segment drawing and 1,000 duplicates of its outlines: a third restarted at another
// vertex, a third reversed, a third on another layer.
void AddDuplicates() {
  std::vector<Adr> outlines;
  for (Adr rec = MainVars.DataStart; rec != 0; rec = RecNext(rec)) outlines.push_back(rec);
  for (int k = 0; k < 1000; ++k) {
    const Adr src = outlines[size_t(k) * 7 % outlines.size()];
    Adr copy = EnPline.CopyIdent(src, MainVars.DataStart, MainVars.DataEnd);
    if (k % 3 == 0) {
      const Osy v = GetOsy(PlineFirstSeg(src) + 10 * PlineSegSize + ExtSize);
      const Adr moved = EnPline.ChangeStart(copy, v, Osy{v.x - 1e-4L, v.y - 1e-4L}, Osy{v.x + 1e-4L, v.y + 1e-4L});
      if (moved != 0) {
        ReplaceRec(copy, moved, MainVars.DataStart, MainVars.DataEnd);
        copy = moved;
      }
    } else if (k % 3 == 1) {
      EnPline.ChangeDir(copy);
    } else {
      SetRecLayer(copy, 9);
    }
  }
}

void BM_FilterDuplicates(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    FreshEditor();
    AddMillionSegments();
    AddDuplicates();
    state.ResumeTiming();
    Type("FILTR");
    SelectAll(MainVars.DataStart, MainVars.DataEnd);
    Type("");
  }
  int count = 0;
  for (Adr rec = MainVars.DataStart; rec != 0; rec = RecNext(rec)) ++count;
  state.counters["kept"] = count;
}
BENCHMARK(BM_FilterDuplicates)->Unit(benchmark::kMillisecond);

// EXPLODE of the gear, then JOIN of its pieces, as typed.
void BM_ExplodeJoinGear(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    FreshEditor();
    if (LoadBenchOutlines("gear_N" + std::to_string(state.range(0)) + ".txt", MainVars.DataStart, MainVars.DataEnd)
            .size() != 1) {
      state.SkipWithError("gear not found");
      return;
    }
    state.ResumeTiming();
    Type("EXPLODE");
    SelectAll(MainVars.DataStart, MainVars.DataEnd);
    Type("");
    Type("JOIN");
    SelectAll(MainVars.DataStart, MainVars.DataEnd);
    Type("");
  }
  int count = 0;
  for (Adr rec = MainVars.DataStart; rec != 0; rec = RecNext(rec)) ++count;
  state.counters["outlines"] = count;
}
BENCHMARK(BM_ExplodeJoinGear)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
