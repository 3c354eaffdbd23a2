// Pieces of polylines: partial segments and the builder calls that write the parts of a cut polyline.
#include "model/pline_ops/pline_pieces.h"

#include "model/entities/entity_common.h"
#include "model/geom/seg_cross.h"
#include "model/records/pline_builder.h"
#include "model/records/record_lists.h"
#include "model/records/records.h"

namespace {

// The radial angle of pt seen from the arc's centre.
Extended RadialAngle(const TSeg& seg, const Osy& pt) {
  Osy centre;
  Extended r;
  // ArcCentre gives the centre and radius from the chord and angle; only the direction from the
  // centre to pt is used.
  ArcCentre(seg.S, seg.E, seg.Alfa, centre, r);
  return DirAngle(centre, pt);
}

}  // namespace

// For an arc, the swing from the arc's start angle to pt's radial angle goes to PartialArcAngle
// with Alfa, which gives the signed angle of the partial arc.
Extended HeadAngle(const TSeg& seg, const Osy& pt) {
  if (!IsArc(seg.Alfa)) return 0;
  return PartialArcAngle(RadialAngle(seg, pt) - ArcStartAngle(seg.S, seg.E, seg.Alfa), seg.Alfa);
}

// The mirror of HeadAngle: the swing runs from pt's radial angle to the arc's end angle.
Extended TailAngle(const TSeg& seg, const Osy& pt) {
  if (!IsArc(seg.Alfa)) return 0;
  return PartialArcAngle(ArcEndAngle(seg.S, seg.E, seg.Alfa) - RadialAngle(seg, pt), seg.Alfa);
}

void WriteHead(Adr rec, Adr adrSect, const Osy& pt) {
  PlineBegin(GetOsy(rec + OffPlineStart));
  // Each earlier segment is added by its end point and angle, since the builder already holds its
  // start.
  for (Adr a = PlineFirstSeg(rec); a < adrSect; a += PlineSegSize) {
    TSeg seg = ReadSeg(a);
    PlineSeg(seg.E, seg.Alfa, Eps);
  }
  // The cut segment ends at pt, its angle reduced to the part before pt.
  PlineSeg(pt, HeadAngle(ReadSeg(adrSect), pt), Eps);
}

void WriteTail(Adr rec, Adr adrSect, const Osy& pt) {
  TSeg cut = ReadSeg(adrSect);
  PlineBegin(pt);
  // The first segment is the rest of the cut one, from pt to its own end.
  PlineSeg(cut.E, TailAngle(cut, pt), Eps);
  for (Adr a = adrSect + PlineSegSize; a < PlineEndAdr(rec); a += PlineSegSize) {
    TSeg seg = ReadSeg(a);
    PlineSeg(seg.E, seg.Alfa, Eps);
  }
}

Adr EndPiece(uint8_t layer, Adr& startAdr, Adr& endAdr) {
  Adr piece = PlineEnd(layer, startAdr, endAdr);
  // A piece the builder made into something other than a polyline is deleted, so the caller gets
  // 0.
  if (piece != 0 && RecKind(piece) != KindPline) {
    DeleteRec(piece, startAdr, endAdr);
    return 0;
  }
  return piece;
}

bool PickOnPolyline(Adr rec, const Osy& min, const Osy& max, Adr& pickSect, Osy& pick) {
  ClearSelected(rec);
  // Repeating the first corner closes the ring, so corners edge and edge+1 bound each side.
  const Osy corners[5] = {{min.x, min.y}, {max.x, min.y}, {max.x, max.y}, {min.x, max.y}, {min.x, min.y}};
  for (Adr a = PlineFirstSeg(rec); a < PlineEndAdr(rec); a += PlineSegSize) {
    TSeg seg = ReadSeg(a);
    for (int edge = 0; edge < 4; edge++) {
      Osy p1, p2;
      // The edge's angle of 0 tests it as a straight line; only the first crossing point p1 is
      // kept.
      if (SegCross(corners[edge], corners[edge + 1], 0, seg.S, seg.E, seg.Alfa, p1, p2) > 0) {
        pickSect = a;
        pick = p1;
        return true;
      }
    }
  }
  return false;
}
