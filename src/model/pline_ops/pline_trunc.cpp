// PlineTrunc and the cutting step of Weld: polylines cut at each other's crossings.
//
// The work list is scanned as PlineTrunc prescribes, with two savings that leave every answer the
// same. Pairs already tested are not tested again after a restart: a pair of unchanged records gives
// the same answer, so the restart goes on where the scan stood. And a piece is not written out as a
// record until it is finished: it is a path over its source's segments with the few segments the cut
// changed, exactly as the builder would have written it, so a long polyline cut many times is not
// copied at every cut.
#include "model/pline_ops/pline_trunc.h"

#include <algorithm>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "model/entities/entity_common.h"
#include "model/entities/pline.h"
#include "model/pline_ops/pline_path.h"
#include "model/records/record_lists.h"
#include "model/records/records.h"
#include "model/state/log.h"

namespace {

// Polylines of n segments in all cross at most n * n times; more cuts than that (or than MaxCuts)
// mean that the input keeps producing crossings at its own cut points, and the cutting stops there.
constexpr int64_t MaxCuts = 10000000;

struct TEntry {
  TPath Path;
  int32_t Index = 0;
  bool Inert = false;    // not a polyline: passes uncut
  bool Literal = false;  // the builder would drop some of its segments: cut by BreakPlineOnPoint itself
  bool Alive = true;
};

// The whole record as a path, measured later (once its tree is known).
TPath WholeRecord(Adr rec) {
  TPath path;
  path.Src = rec;
  path.Start = GetOsy(rec + OffPlineStart);
  path.B = PlineSegCount(rec);
  return path;
}

class TCutter {
 public:
  TCutter(const std::vector<TCutItem>& items, bool sameIndexApart);
  std::vector<TCutItem> Run();

 private:
  void AddEntry(TPath path, int32_t index, bool inert, bool literal);
  void Prepare(int32_t id);
  bool Eligible(int32_t a, int32_t b) const;
  void Split(int32_t id, int32_t k, const Osy& x);
  void Finish(int32_t id);
  void Kill(int32_t id);

  bool SameIndexApart;
  int64_t CutLimit = 0;
  std::vector<TEntry> Entries;
  TBoxGrid Grid;
  std::unordered_map<Adr, std::unique_ptr<TSegTree>> Trees;
  std::unordered_set<Adr> Sources;  // records that paths read from
  std::unordered_set<Adr> Kept;     // sources finished as records of the result
  std::vector<TCutItem> Result;
};

TBox ItemsArea(const std::vector<TCutItem>& items, int64_t& segments) {
  TBox area = EmptyBox();
  segments = 0;
  for (const TCutItem& item : items) {
    if (RecKind(item.Rec) != KindPline || PlineSegCount(item.Rec) == 0) continue;
    Osy min, max;
    EnPline.Envelope(item.Rec, min, max);
    Unite(area, TBox{min.x, min.y, max.x, max.y});
    segments += PlineSegCount(item.Rec);
  }
  return area;
}

TCutter::TCutter(const std::vector<TCutItem>& items, bool sameIndexApart)
    : SameIndexApart(sameIndexApart), Grid(EmptyBox(), 1) {
  int64_t segments;
  TBox area = ItemsArea(items, segments);
  Grid = TBoxGrid(area, segments / 4 + int64_t(items.size()));
  CutLimit = std::min(MaxCuts, 2 * segments * segments + 16);
  for (const TCutItem& item : items) {
    Adr rec = item.Rec;
    bool inert = RecKind(rec) != KindPline || PlineSegCount(rec) == 0;
    TPath path;
    path.Src = rec;
    if (!inert) {
      path = WholeRecord(rec);
      Sources.insert(rec);
    }
    AddEntry(std::move(path), item.Index, inert, !inert && !BuilderClean(rec));
  }
}

void TCutter::AddEntry(TPath path, int32_t index, bool inert, bool literal) {
  TEntry entry;
  entry.Path = std::move(path);
  entry.Index = index;
  entry.Inert = inert;
  entry.Literal = literal;
  Entries.push_back(std::move(entry));
  int32_t id = int32_t(Entries.size()) - 1;
  if (!inert) {
    Prepare(id);
    Entries[size_t(id)].Path.Measure();
  }
  Grid.Add(inert ? EmptyBox() : Entries[size_t(id)].Path.Env);
  if (inert) Grid.Remove(id);
}

// Gives a path with a long run of its source's segments the source's tree.
void TCutter::Prepare(int32_t id) {
  TPath& path = Entries[size_t(id)].Path;
  if (path.Tree != nullptr || path.Run() < TreeFrom) return;
  std::unique_ptr<TSegTree>& tree = Trees[path.Src];
  if (!tree) tree = std::make_unique<TSegTree>(path.Src);
  path.Tree = tree.get();
}

bool TCutter::Eligible(int32_t a, int32_t b) const {
  const TEntry& ea = Entries[size_t(a)];
  const TEntry& eb = Entries[size_t(b)];
  return b != a && eb.Alive && !eb.Inert && !(SameIndexApart && ea.Index == eb.Index) &&
         !BoxesApart(ea.Path.Env, eb.Path.Env);
}

void TCutter::Kill(int32_t id) {
  Entries[size_t(id)].Alive = false;
  Grid.Remove(id);
}

void TCutter::Split(int32_t id, int32_t k, const Osy& x) {
  Kill(id);
  TPath path = Entries[size_t(id)].Path;
  int32_t index = Entries[size_t(id)].Index;
  if (!Entries[size_t(id)].Literal) {
    for (TPath& piece : SplitPath(path, k, x)) AddEntry(std::move(piece), index, false, false);
    return;
  }
  Adr rec = path.Src;
  Adr startAdr = 0, endAdr = 0;
  EnPline.BreakPlineOnPoint(x, rec, PlineSegAdr(rec, k), startAdr, endAdr);  // frees rec
  Sources.erase(rec);
  Trees.erase(rec);
  while (startAdr != 0) {
    Adr piece = startAdr;
    UnlinkRec(piece, startAdr, endAdr);
    Sources.insert(piece);
    AddEntry(WholeRecord(piece), index, false, false);
  }
}

void TCutter::Finish(int32_t id) {
  Kill(id);
  const TEntry& entry = Entries[size_t(id)];
  Adr rec = entry.Path.Src;
  if (!entry.Inert && !entry.Path.WholeSource()) {
    Adr startAdr = 0, endAdr = 0;
    rec = WritePath(entry.Path, RecLayer(entry.Path.Src), startAdr, endAdr);
    if (rec == 0) return;
    TakeOnly(startAdr, endAdr);
  } else if (!entry.Inert) {
    Kept.insert(rec);
  }
  Result.push_back(TCutItem{rec, entry.Index});
}

std::vector<TCutItem> TCutter::Run() {
  int64_t cuts = 0;
  std::vector<int32_t> candidates;
  for (int32_t a = 0; a < int32_t(Entries.size()); a++) {
    if (!Entries[size_t(a)].Alive) continue;
    bool splitA = false;
    if (!Entries[size_t(a)].Inert && cuts <= CutLimit) {
      Grid.Query(Grown(Entries[size_t(a)].Path.Env, Eps), candidates);
      for (size_t c = 0; c < candidates.size() && !splitA; c++) {
        int32_t b = candidates[c];
        if (!Eligible(a, b)) continue;
        Prepare(b);
        int32_t i, j;
        Osy x;
        const TPath &pa = Entries[size_t(a)].Path, &pb = Entries[size_t(b)].Path;
        if (!FirstSectCross(pa, pb, i, j, x) || !IsFinitePt(x)) continue;
        splitA = !SamePoint(x, pa.Start) && !SamePoint(x, pa.Last());
        bool splitB = !SamePoint(x, pb.Start) && !SamePoint(x, pb.Last());
        if (++cuts > CutLimit) {
          Log("Err:Polylines cut " + std::to_string(CutLimit) + " times, cutting stopped");
          splitA = false;
          break;
        }
        if (splitA) Split(a, i, x);
        if (!splitB) continue;
        size_t before = Entries.size();
        Split(b, j, x);
        // Pieces of B come after every entry still to be tested, as they would in the work list.
        if (!splitA)
          for (size_t id = before; id < Entries.size(); id++) candidates.push_back(int32_t(id));
      }
    }
    if (!splitA) Finish(a);
  }
  for (Adr rec : Sources)
    if (!Kept.count(rec)) FreeLoose(rec);
  return std::move(Result);
}

}  // namespace

std::vector<TCutItem> CutMutually(const std::vector<TCutItem>& items, bool sameIndexApart) {
  TCutter cutter(items, sameIndexApart);
  return cutter.Run();
}

void TEnPline::PlineTrunc(Adr& startAdr, Adr& endAdr) const {
  std::vector<TCutItem> items;
  while (startAdr != 0) {
    Adr rec = startAdr;
    UnlinkRec(rec, startAdr, endAdr);
    items.push_back(TCutItem{rec, 0});
  }
  for (const TCutItem& item : CutMutually(items, false)) LinkRec(item.Rec, startAdr, endAdr);
}
