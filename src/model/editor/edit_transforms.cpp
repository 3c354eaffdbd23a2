// Per-kind dispatch of the selection edits' transforms.
#include "model/editor/edit_transforms.h"

#include <cmath>

#include "model/entities/group.h"
#include "model/entities/pline.h"
#include "model/entities/point.h"
#include "model/entities/space.h"
#include "model/records/records.h"
#include "model/state/state.h"

namespace {

// Points and groups alike: transformed where they stand.
template <class TEntity>
bool InPlaceTransform(const TEntity& entity, Adr rec, const TEditTransform& t, bool raw) {
  switch (t.Op) {
    case TEditOp::Move:
      return raw ? entity.RawMove(rec, t.A) : entity.Move(rec, t.A);
    case TEditOp::Rotate:
      return raw ? entity.RawRotate(rec, t.A, t.Value) : entity.Rotate(rec, t.A, t.Value);
    case TEditOp::Mirror:
      return raw ? entity.RawMirror(rec, t.A, t.B) : entity.Mirror(rec, t.A, t.B);
    case TEditOp::Scale:
      return raw ? entity.RawScale(rec, t.A, t.Value) : entity.Scale(rec, t.A, t.Value);
    case TEditOp::NpropScale:
      return raw ? entity.RawNpropScale(rec, t.A, t.B) : entity.NpropScale(rec, t.A, t.B);
  }
  return false;
}

// Polylines and 3D polylines alike: a per-axis scale may rebuild the record, so it answers the
// record that now stands for it.
template <class TEntity>
Adr ListTransform(const TEntity& entity, Adr rec, const TEditTransform& t, bool raw, Adr& startAdr, Adr& endAdr) {
  bool ok = false;
  switch (t.Op) {
    case TEditOp::Move:
      ok = raw ? entity.RawMove(rec, t.A) : entity.Move(rec, t.A);
      break;
    case TEditOp::Rotate:
      ok = raw ? entity.RawRotate(rec, t.A, t.Value) : entity.Rotate(rec, t.A, t.Value);
      break;
    case TEditOp::Mirror:
      ok = raw ? entity.RawMirror(rec, t.A, t.B) : entity.Mirror(rec, t.A, t.B);
      break;
    case TEditOp::Scale:
      ok = raw ? entity.RawScale(rec, t.A, t.Value) : entity.Scale(rec, t.A, t.Value);
      break;
    case TEditOp::NpropScale: {
      Adr now = 0;
      ok = raw ? entity.RawNpropScale(rec, t.A, t.B, startAdr, endAdr, now)
               : entity.NpropScale(rec, t.A, t.B, startAdr, endAdr, false, now);
      return ok ? now : 0;
    }
  }
  return ok ? rec : 0;
}

bool TextTransform(Adr rec, const TEditTransform& t, bool raw) {
  const TTextHooks& hooks = MainVars.TextHooks;
  switch (t.Op) {
    case TEditOp::Move:
      return hooks.Transform == nullptr || hooks.Transform(rec, ttMove, t.A, t.A, 0, raw);
    case TEditOp::Rotate:
      return hooks.Transform == nullptr || hooks.Transform(rec, ttRotate, t.A, t.A, t.Value, raw);
    case TEditOp::Mirror:
      return hooks.Transform == nullptr || hooks.Transform(rec, ttMirror, t.A, t.B, 0, raw);
    case TEditOp::Scale:
      return hooks.Transform == nullptr || hooks.Transform(rec, ttScale, t.A, t.A, t.Value, raw);
    case TEditOp::NpropScale:
      return hooks.NpropScale == nullptr || hooks.NpropScale(rec, t.A, t.B);
  }
  return false;
}

}  // namespace

Adr TransformRecord(Adr rec, const TEditTransform& t, bool raw, Adr& startAdr, Adr& endAdr) {
  if (rec == 0) return 0;
  if (t.Op == TEditOp::NpropScale && !NpropFactorsValid(t.B)) return 0;
  switch (RecKind(rec)) {
    case KindPoint:
      return InPlaceTransform(EnPoint, rec, t, raw) ? rec : 0;
    case KindPline:
      return ListTransform(EnPline, rec, t, raw, startAdr, endAdr);
    case KindSpace:
      return ListTransform(EnSpace, rec, t, raw, startAdr, endAdr);
    case KindGroup:
      return InPlaceTransform(EnGroup, rec, t, raw) ? rec : 0;
    case KindText:
      return TextTransform(rec, t, raw) ? rec : 0;
    default:
      return 0;
  }
}

bool NpropFactorsValid(const Osy& scale) {
  return std::isfinite(scale.x) && std::isfinite(scale.y) && scale.x > 0 && scale.y > 0;
}
