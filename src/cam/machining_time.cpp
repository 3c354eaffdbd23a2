// Path lengths and estimated machining times of one layer.
#include "cam/machining_time.h"

#include "model/entities/entity_common.h"
#include "model/entities/pline.h"
#include "model/entities/point.h"
#include "model/entities/space.h"
#include "model/records/record_lists.h"
#include "model/records/records.h"
#include "model/state/glob.h"
#include "text/text_entity.h"

namespace {

// A text counts once itself and once per polyline of its outline, exploded into a scratch list.
void WalkText(Adr rec, TLayerWalk& walk) {
  ++walk.N;
  Adr start = 0, end = 0;
  EnText.Explode(rec, false, start, end);
  for (Adr piece = start; piece != 0; piece = RecNext(piece)) WalkLayerRecord(piece, walk);
  FreeList(start, end);
}

}  // namespace

void WalkLayerRecord(Adr rec, TLayerWalk& walk) {
  const uint8_t kind = RecKind(rec);
  if (kind == KindText) {
    WalkText(rec, walk);
    return;
  }
  if (kind == KindPoint) {
    const Osy p = EnPoint.Position(rec);
    ++walk.N;
    walk.D += Dist2D(walk.P, p);
    walk.P = p;
    return;
  }
  Osy start, end;
  Extended length = 0;
  if (kind == KindPline) {
    start = EnPline.StartPt(rec);
    end = EnPline.EndPt(rec);
    length = EnPline.Length(rec);
  } else if (kind == KindSpace) {
    const Osy3D s = EnSpace.StartPt(rec), e = EnSpace.EndPt(rec);
    start = Osy{s.x, s.y};
    end = Osy{e.x, e.y};
    length = EnSpace.Length(rec);
  } else {
    return;
  }
  ++walk.N;
  walk.D += Dist2D(walk.P, start);
  walk.S += length;
  walk.P = end;
  walk.B += Dist2D(start, end);
}

void FinishLayerWalk(TLayerWalk& walk) {
  walk.D += Dist2D(walk.P, Osy{});
  walk.P = Osy{};
}

TLayerWalks WalkLayers(Adr first) {
  TLayerWalks walks;
  ForEachDeep(first, [&](Adr rec) {
    const int layer = RecLayer(rec);
    if (RecKind(rec) != KindGroup && layer >= 1 && layer <= LayerCount) WalkLayerRecord(rec, walks[layer]);
    return true;
  });
  for (TLayerWalk& walk : walks) FinishLayerWalk(walk);
  return walks;
}

TLayerWalk WalkLayer(Adr first, int layer) {
  return WalkLayers(first)[static_cast<size_t>(layer)];
}

TLayerTimes LayerTimes(const TTool& tool, const TSpolParObr& par, const TLayerWalk& walk) {
  TLayerTimes t;
  if (walk.N == 0) return t;
  const Extended n = walk.N;
  const Extended rapid = par.Rychloposuv;
  const Extended h = par.PrejezdNadMat;
  Extended plungeFrom = 0, rapidFrom = 0;
  t.Dwell = 4 * tool.VretTime;
  if (tool.Obrob == CelyObjekt && rapid >= Eps) t.Rapid = walk.D / rapid;
  for (int i = 1; i <= PassCount; ++i) {
    const TPruchod& pass = tool.Pruchod[i];
    if (pass.Hloubka <= -Eps) continue;
    if (pass.Zapich >= Eps) {
      t.Plunge += (pass.Hloubka - plungeFrom) * n / pass.Zapich;
      plungeFrom = pass.Hloubka;
    }
    if (pass.Posuv >= Eps) t.Feed += walk.S / pass.Posuv;
    if (rapid >= Eps) {
      const Extended chain = tool.Obrob == CelyPruchod ? walk.D : walk.B;
      t.Rapid += ((2 * h + pass.Hloubka + rapidFrom) * n + chain) / rapid;
    }
    rapidFrom = pass.Hloubka;
    t.Dwell += (tool.LaserTime + tool.ChlazTime + tool.OfukTime) * n;
  }
  if (tool.Pruchod[1].Hloubka < -Eps) t.Rapid = 0;
  return t;
}
