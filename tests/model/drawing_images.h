// Drawings for tests that compare them: a seed drawing of every record kind and nesting with
// operation links, and readable images of a record list (every record's bytes in list order,
// members under their owner) and of the links.
#pragma once
#include <algorithm>
#include <string>
#include <vector>

#include "model/records/record_lists.h"
#include "model/records/records.h"
#include "model/state/state.h"

namespace drawing_images {

// Bytes from Size on, as hex; the fields holding addresses read as zero, since copies of equal
// records live at other addresses.
inline std::string ImageHex(Adr rec) {
  std::vector<unsigned char> bytes(AdrPtr(rec) + OffSize, AdrPtr(rec) + RecSize(rec));
  auto zero = [&](int offset) {
    for (int i = 0; i < 4; ++i) bytes[size_t(offset - OffSize + i)] = 0;
  };
  if (RecKind(rec) == KindGroup) {
    zero(OffGroupStart);
    zero(OffGroupEnd);
  } else if (RecKind(rec) == KindText && RecSize(rec) >= TextRecSize) {
    zero(OffTextAdrGroup);
  }
  static const char digits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(2 * bytes.size());
  for (unsigned char b : bytes) {
    hex += digits[b >> 4];
    hex += digits[b & 15];
  }
  return hex;
}

// Visits every record from first in list order, members after their group or text: f(rec, indent).
template <class F>
void VisitDeep(Adr first, const std::string& indent, F f) {
  for (Adr rec = first; rec != 0; rec = RecNext(rec)) {
    f(rec, indent);
    if (RecKind(rec) == KindGroup) VisitDeep(GroupStart(rec), indent + "  ", f);
    if (Adr owned = TextOwnedGroup(rec)) VisitDeep(owned, indent + "  text ", f);
  }
}

inline Adr Point(Adr& s, Adr& e, uint8_t layer, const Osy& p) {
  Adr rec = NewRecord(PointRecSize, KindPoint, layer);
  PutOsy(rec + OffPointPos, p);
  return LinkRec(rec, s, e);
}

// A polyline through the points, segment i turning by alfa[i].
inline Adr Pline(Adr& s, Adr& e, uint8_t layer, const std::vector<Osy>& pts,
                 const std::vector<Extended>& alfa, uint8_t extra) {
  const int32_t n = int32_t(pts.size()) - 1;
  Adr rec = NewRecord(OffPlineFirstSeg + n * PlineSegSize, KindPline, layer);
  PutOsy(rec + OffPlineStart, pts[0]);
  for (int32_t i = 0; i < n; ++i) PutSeg(rec + OffPlineFirstSeg + i * PlineSegSize, pts[i + 1], alfa[i]);
  SetRecExtra(rec, extra);
  return LinkRec(rec, s, e);
}

inline Adr Space(Adr& s, Adr& e, uint8_t layer) {
  Adr rec = NewRecord(OffSpaceFirstSeg + 2 * SpaceSegSize, KindSpace, layer);
  PutOsy3D(rec + OffSpaceStart, Osy3D{0, 0, -1});
  PutSeg3D(rec + OffSpaceFirstSeg, Osy3D{5, 0, -2}, 0);
  PutSeg3D(rec + OffSpaceFirstSeg + SpaceSegSize, Osy3D{5, 5, -1.5L}, 0.5L);
  return LinkRec(rec, s, e);
}

// A text record whose outline group holds a point and a group with a polyline.
inline Adr Text(Adr& s, Adr& e, uint8_t layer) {
  Adr text = NewRecord(TextRecSize, KindText, layer);
  for (int i = 20; i < 60; ++i) PutByte(text + i, uint8_t('A' + i % 26));
  Adr ms = 0, me = 0, inner = 0, innerEnd = 0;
  Point(ms, me, layer, Osy{1, 1});
  Pline(inner, innerEnd, layer, {{0, 0}, {2, 0}}, {0}, 0);
  LinkRec(GroupList(false, inner, innerEnd), ms, me);
  SetTextAdrGroup(text, GroupList(false, ms, me));
  return LinkRec(text, s, e);
}

}  // namespace drawing_images

// One line per record, members indented under their group or text.
inline std::vector<std::string> RecordImages(Adr startAdr) {
  std::vector<std::string> lines;
  drawing_images::VisitDeep(startAdr, "", [&](Adr rec, const std::string& indent) {
    lines.push_back(indent + drawing_images::ImageHex(rec));
  });
  return lines;
}

// Every record of the list in the order of RecordImages.
inline std::vector<Adr> DeepRecords(Adr startAdr) {
  std::vector<Adr> recs;
  drawing_images::VisitDeep(startAdr, "", [&](Adr rec, const std::string&) { recs.push_back(rec); });
  return recs;
}

// Every record kind, top level and nested: a point with saved selection flags, a closed polyline
// with an arc, a 3D polyline, a group holding a point and a group with a polyline and a text, and
// a text with its outline group.
inline void AddSeedDrawing(Adr& s, Adr& e) {
  using namespace drawing_images;
  Adr p = Point(s, e, 3, Osy{1.5L, -2});
  SetRecSavedFlags(p, FlagSelected);
  Pline(s, e, 7, {{0, 0}, {10, 0}, {10, 10}, {0, 0}}, {0, 0.75L, 0}, ExtraClosed | ExtraClockwise);
  Space(s, e, 12);
  Adr outer = 0, outerEnd = 0, inner = 0, innerEnd = 0;
  Point(outer, outerEnd, 4, Osy{-1, -1});
  Pline(inner, innerEnd, 5, {{0, 0}, {0, 3}, {3, 3}}, {0, -0.25L}, 0);
  Text(inner, innerEnd, 6);
  LinkRec(GroupList(false, inner, innerEnd), outer, outerEnd);
  LinkRec(GroupList(false, outer, outerEnd), s, e);
  Text(s, e, 68);
}

// The drawing's operation links by the position of their record in DeepRecords(startAdr):
// "rec 3 op 7 parent"; a link whose record is not live or not in the list reads "dead".
inline std::vector<std::string> OpLinkImages(Adr startAdr) {
  const std::vector<Adr> recs = DeepRecords(startAdr);
  std::vector<std::string> lines;
  const TOpList& list = MainVars.OpList;
  for (int op = 0; op < MaxCamOps; ++op) {
    for (bool child : {false, true}) {
      for (const TOpRef& ref : child ? list.Cam[op].Childs : list.Cam[op].Parents) {
        const auto at = std::find(recs.begin(), recs.end(), ref.Rec);
        if (at == recs.end() || ArenaGeneration(ref.Rec) != ref.Generation) {
          lines.push_back("dead");
          continue;
        }
        lines.push_back("rec " + std::to_string(at - recs.begin()) + " op " + std::to_string(op) +
                        (child ? " child" : " parent"));
      }
    }
  }
  return lines;
}

// Names rec as a parent or child of op in the operation list, which then counts op.
inline void AddOpLink(Adr rec, int op, bool child) {
  TOpList& list = MainVars.OpList;
  (child ? list.Cam[op].Childs : list.Cam[op].Parents).push_back(TOpRef{rec, ArenaGeneration(rec)});
  list.CamCnt = std::max(list.CamCnt, op + 1);
  RebuildOpIndex(list);
}

// Links of the seed drawing's operations: on a top-level polyline, a group member and a member of
// a text's outline group.
inline void AddSeedOpLinks(Adr startAdr) {
  const std::vector<Adr> recs = DeepRecords(startAdr);
  for (size_t i : {size_t(1), size_t(6), recs.size() - 1}) AddOpLink(recs[i], int(i % 100), i != 1);
}
