// Join and Duplicity: polylines glued end to end, and polylines that describe the same path.
//
// Join keeps the polyline it is growing as a chain of the records glued so far, each possibly
// reversed, and writes it out once when nothing more joins it, instead of copying the growing record
// at every join; later records whose ends lie within the tolerance are found through a grid of end
// points, in list order, so the first joinable record is the one the plain scan would take.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "model/entities/entity_common.h"
#include "model/entities/pline.h"
#include "model/entities/pline_walk.h"
#include "model/geom/tolerances.h"
#include "model/pline_ops/pline_edits.h"
#include "model/pline_ops/segment_index.h"
#include "model/records/record_lists.h"
#include "model/records/records.h"
#include "model/state/log.h"
#include "model/state/state.h"

namespace {

bool IsPline(Adr adresa) {
  return adresa != 0 && RecKind(adresa) == KindPline && PlineSegCount(adresa) > 0;
}

bool TakesPart(Adr rec, uint8_t layer) {
  return IsPline(rec) && RecSelected(rec) && (layer == 0 || RecLayer(rec) == layer);
}

struct TLink {
  Adr Rec;
  bool Reversed;
};

// The polyline being glued: records in order, each possibly reversed, and the record it grew from,
// whose header and place it takes. Where two records meet, the point kept is the one the chain
// ended at when the later record was appended (its own first point was dropped): Joints[k] lies
// between Links[k] and Links[k + 1].
struct TChain {
  Adr Head = 0;
  std::vector<TLink> Links;
  std::vector<Osy> Joints;
  uint8_t Extra = 0;

  Osy First() const {
    const TLink& l = Links.front();
    return l.Reversed ? EnPline.EndPt(l.Rec) : EnPline.StartPt(l.Rec);
  }
  Osy Last() const {
    const TLink& l = Links.back();
    return l.Reversed ? EnPline.StartPt(l.Rec) : EnPline.EndPt(l.Rec);
  }
  // As ChangeDir on the glued record: the clockwise bit follows a stored closed bit.
  void Reverse() {
    std::reverse(Links.begin(), Links.end());
    std::reverse(Joints.begin(), Joints.end());
    for (TLink& l : Links) l.Reversed = !l.Reversed;
    if (Extra & ExtraClosed) Extra ^= ExtraClockwise;
  }
  void Append(Adr rec) {
    Joints.push_back(Last());
    Links.push_back(TLink{rec, false});
  }
};

// Writes the chain as one record in the place of the record it grew from (whose header it keeps,
// with the selection mark); the other records of the chain are freed. The record written; 0,
// nothing changed, when the arena cannot hold it.
Adr WriteChain(const TChain& chain, Adr& startAdr, Adr& endAdr) {
  Adr head = chain.Head;
  int64_t segments = 0;
  for (const TLink& l : chain.Links) segments += PlineSegCount(l.Rec);
  int64_t size = OffPlineFirstSeg + PlineSegSize * segments;
  Adr rec = size <= INT32_MAX ? NewRecord(int32_t(size), KindPline, RecLayer(head)) : 0;
  if (rec == 0) {
    Log("Err:Join: no memory for a polyline of " + std::to_string(segments) + " segments");
    return 0;
  }
  SetRecFlags(rec, RecFlags(head) | FlagSelected);
  SetRecSavedFlags(rec, RecSavedFlags(head));
  SetRecExtra(rec, chain.Extra);
  PutOsy(rec + OffPlineStart, chain.First());
  Adr out = PlineFirstSeg(rec);
  for (size_t k = 0; k < chain.Links.size(); k++) {
    const TLink& l = chain.Links[k];
    if (!l.Reversed) {
      int32_t bytes = RecSize(l.Rec) - OffPlineFirstSeg;
      ArenaWrite(out, AdrPtr(PlineFirstSeg(l.Rec)), size_t(bytes));
      out += bytes;
    } else {
      for (Adr a = PlineEndAdr(l.Rec) - PlineSegSize; a >= PlineFirstSeg(l.Rec); a -= PlineSegSize) {
        TSeg seg = ReadSeg(a);
        PutSeg(out, seg.S, -seg.Alfa);
        out += PlineSegSize;
      }
    }
    if (k < chain.Joints.size()) PutOsy(out - OsySize, chain.Joints[k]);
  }
  ReplaceRec(head, rec, startAdr, endAdr);
  for (const TLink& l : chain.Links)
    if (l.Rec != head) FreeLoose(l.Rec);
  return rec;
}

// The grid query box around an end point: the tolerance and a hair more (tolerances.h).
TBox NearBox(const Osy& p, Extended tol) {
  return PointBox(p, tol * (1 + JoinBoxRelative) + JoinBoxPerCoord * (fabsl(p.x) + fabsl(p.y)));
}

class TJoiner {
 public:
  TJoiner(uint8_t layer, Adr& startAdr, Adr& endAdr);
  void Run();
  std::vector<TJoinEnd>* Ends = nullptr;  // when set, receives where each record ended

 private:
  int32_t NextJoinable(const TChain& chain, int32_t after);
  bool Joinable(const TChain& chain, Adr b) const;

  Adr &StartAdr, &EndAdr;
  Extended Tol;
  std::vector<Adr> Recs;
  std::vector<uint8_t> Used;
  TBoxGrid Grid;
  std::vector<int32_t> Ids, Found;  // scratch of NextJoinable
};

TJoiner::TJoiner(uint8_t layer, Adr& startAdr, Adr& endAdr)
    : StartAdr(startAdr), EndAdr(endAdr), Tol(Glob.JoinTol), Grid(EmptyBox(), 1) {
  std::vector<TBox> ends;
  for (Adr rec = startAdr; rec != 0; rec = RecNext(rec)) {
    if (!TakesPart(rec, layer)) continue;
    Recs.push_back(rec);
    ends.push_back(PointBox(EnPline.StartPt(rec), 0));  // grid id 2k
    ends.push_back(PointBox(EnPline.EndPt(rec), 0));    // grid id 2k + 1
  }
  Used.assign(Recs.size(), 0);
  Grid = GridFor(ends);
}

bool TJoiner::Joinable(const TChain& chain, Adr b) const {
  Osy first = chain.First(), last = chain.Last(), bStart = EnPline.StartPt(b), bEnd = EnPline.EndPt(b);
  return Dist2D(last, bEnd) <= Tol || Dist2D(first, bStart) <= Tol || Dist2D(last, bStart) <= Tol ||
         Dist2D(bEnd, first) <= Tol;
}

// The first record after `after` in list order that one of the four tests joins to the chain.
int32_t TJoiner::NextJoinable(const TChain& chain, int32_t after) {
  Found.clear();
  for (const Osy& p : {chain.First(), chain.Last()}) {
    Grid.Query(NearBox(p, Tol), Ids);
    for (int32_t id : Ids)
      if (id / 2 > after && !Used[size_t(id / 2)]) Found.push_back(id / 2);
  }
  std::sort(Found.begin(), Found.end());
  for (int32_t b : Found)
    if (Joinable(chain, Recs[size_t(b)])) return b;
  return -1;
}

void TJoiner::Run() {
  for (int32_t a = 0; a < int32_t(Recs.size()); a++) {
    if (Used[size_t(a)]) continue;
    Used[size_t(a)] = 1;
    TChain chain;
    chain.Head = Recs[size_t(a)];
    chain.Links.push_back(TLink{chain.Head, false});
    chain.Extra = RecExtra(Recs[size_t(a)]);
    // After a join the record is examined again from its successor on.
    for (int32_t from = a, b; (b = NextJoinable(chain, from)) >= 0;) {
      Adr rec = Recs[size_t(b)];
      if (Dist2D(chain.Last(), EnPline.EndPt(rec)) <= Tol) EnPline.ChangeDir(rec);
      if (Dist2D(chain.First(), EnPline.StartPt(rec)) <= Tol) chain.Reverse();
      if (Dist2D(chain.Last(), EnPline.StartPt(rec)) > Tol) {
        if (Dist2D(EnPline.EndPt(rec), chain.First()) > Tol) {
          from = b;  // not joined after all: the scan goes on with the next record
          continue;
        }
        chain.Reverse();
        EnPline.ChangeDir(rec);
      }
      Used[size_t(b)] = 1;
      UnlinkRec(rec, StartAdr, EndAdr);
      chain.Append(rec);
      from = a;
    }
    bool changed = chain.Links.size() > 1 || chain.Links.front().Reversed;
    const Adr written = changed ? WriteChain(chain, StartAdr, EndAdr) : 0;
    if (Ends != nullptr) {
      for (const TLink& l : chain.Links) Ends->push_back(TJoinEnd{l.Rec, written != 0 ? written : l.Rec});
    }
    if (changed && written == 0) {
      // Put the records that could not be glued back after the first one, as they are now.
      Adr after = chain.Head;
      for (const TLink& l : chain.Links) {
        if (l.Rec == chain.Head) continue;
        InsertRec(after, l.Rec, StartAdr, EndAdr);
        after = l.Rec;
      }
    }
  }
  for (Adr rec = StartAdr; rec != 0; rec = RecNext(rec))
    if (RecKind(rec) == KindPline) EnPline.FindDir(rec);
}

// Segment by segment: the end points SamePoint and the angles within Eps.
bool SameSegments(Adr a, Adr b) {
  if (RecSize(a) != RecSize(b)) return false;
  for (Adr sa = PlineFirstSeg(a), sb = PlineFirstSeg(b); sa < PlineEndAdr(a);
       sa += PlineSegSize, sb += PlineSegSize) {
    TSeg x = ReadSeg(sa), y = ReadSeg(sb);
    if (!SamePoint(x.E, y.E) || fabsl(x.Alfa - y.Alfa) > Eps) return false;
  }
  return true;
}

// Whether the closed copy, started again where the first polyline starts, runs as it does.
bool SameClosed(Adr first, Adr copy) {
  Osy start = EnPline.StartPt(first);
  if (SamePoint(EnPline.StartPt(copy), start)) return SameSegments(first, copy);
  bool hasVertex = false;
  for (Adr a = PlineFirstSeg(copy); a < PlineEndAdr(copy) && !hasVertex; a += PlineSegSize)
    hasVertex = SamePoint(GetOsy(a + ExtSize), start);
  if (!hasVertex) return false;
  constexpr Extended Window = 0.001;
  Adr moved = EnPline.ChangeStart(copy, start, Osy{start.x - Window, start.y - Window},
                                  Osy{start.x + Window, start.y + Window});
  if (moved == 0) return SameSegments(first, copy);
  bool same = SameSegments(first, moved);
  FreeLoose(moved);
  return same;
}

}  // namespace

void TEnPline::Join(uint8_t layer, Adr& startAdr, Adr& endAdr) const {
  TJoiner joiner(layer, startAdr, endAdr);
  joiner.Run();
}

std::vector<TJoinEnd> JoinReporting(uint8_t layer, Adr& startAdr, Adr& endAdr) {
  std::vector<TJoinEnd> ends;
  TJoiner joiner(layer, startAdr, endAdr);
  joiner.Ends = &ends;
  joiner.Run();
  return ends;
}

bool TEnPline::Duplicity(Adr adr1, Adr adr2) const {
  if (!IsPline(adr1) || !IsPline(adr2) || RecSize(adr1) != RecSize(adr2)) return false;
  bool open = OpenPline(adr1);
  if (open != OpenPline(adr2)) return false;
  if (!open) {
    FindDir(adr1);
    FindDir(adr2);
    // Extra 2 alone marks an outline crossing itself, which no clean outline duplicates; a
    // difference in sense alone shows in the segment comparison.
    if ((RecExtra(adr1) == ExtraClockwise) != (RecExtra(adr2) == ExtraClockwise)) return false;
  }
  Adr copy = CloneRecord(adr2);
  if (copy == 0) return false;
  bool same;
  if (open) {
    if (!SamePoint(StartPt(copy), StartPt(adr1))) ChangeDir(copy);
    same = SamePoint(StartPt(copy), StartPt(adr1)) && SameSegments(adr1, copy);
  } else {
    same = SameClosed(adr1, copy);
  }
  FreeLoose(copy);
  return same;
}
