// The selection edits' previews: scratch copies transformed afresh at every pointer update.
#include "view/edit_preview.h"

#include <cmath>

#include "model/editor/selection.h"
#include "model/entities/entity_common.h"
#include "model/entities/group.h"
#include "model/entities/pline.h"
#include "model/records/record_lists.h"
#include "model/records/records.h"
#include "model/state/state.h"
#include "view/render.h"
#include "view/stroke.h"

namespace {

int DecNumDecimals() {
  const size_t dot = Glob.DecNum.find('.');
  return dot == std::string::npos ? 0 : static_cast<int>(std::min<size_t>(Glob.DecNum.size() - dot - 1, 18));
}

// A number as a click types it and the command reads it back.
Extended AsTyped(Extended value, int decimals) {
  Extended read = value;
  ParseNumber(FixedNumText(value, decimals), read);
  return read;
}

// A wide translucent stroke costs about ten times a thin one: above this many segments the preview
// is drawn thin, so that it follows the pointer as fast as the drawing redraws.
constexpr int64_t WidePreviewSegments = 20000;

// The segments of the list at any depth; once past limit no further group is looked into.
int64_t SegmentsAtMost(Adr first, int64_t limit) {
  int64_t n = 0;
  ForEachDeep(first, [&](Adr rec) {
    if (RecKind(rec) == KindPline) n += PlineSegCount(rec);
    if (RecKind(rec) == KindSpace) n += SpaceSegCount(rec);
    return n <= limit;
  });
  return n;
}

Osy PointAsTyped(const Osy& p, int decimals) { return Osy{AsTyped(p.x, decimals), AsTyped(p.y, decimals)}; }

}  // namespace

bool PreviewTransform(TMouseMove move, const Osy& p, TEditTransform& t) {
  const Osy& base = MainVars.SavePick;
  // Factors and sizes are typed with six decimals, or in the user's format while grid snap is on.
  const int factorDecimals = Glob.SnapOnMnu ? DecNumDecimals() : 6;
  ReadySelEnvelope();
  const Extended w = MainVars.SelEnv3.x - MainVars.SelEnv1.x, h = MainVars.SelEnv3.y - MainVars.SelEnv1.y;
  switch (move) {
    case mmDragEnv: {
      const Osy at = PointAsTyped(p, DecNumDecimals());
      t = TEditTransform{TEditOp::Move, Osy{at.x - base.x, at.y - base.y}, {}, 0};
      return true;
    }
    case mmRotEnv:
      t = TEditTransform{TEditOp::Rotate, base, {}, DirAngle(base, PointAsTyped(p, DecNumDecimals()))};
      return true;
    case mmMirEnv:
      t = TEditTransform{TEditOp::Mirror, base, PointAsTyped(p, DecNumDecimals()), 0};
      return true;
    case mmScalEnv:
      if (w <= Eps || h <= Eps) return false;
      t = TEditTransform{TEditOp::NpropScale, base,
                         Osy{AsTyped(std::fabs(p.x - base.x) / w, factorDecimals),
                             AsTyped(std::fabs(p.y - base.y) / h, factorDecimals)},
                         0};
      return NpropFactorsValid(t.B);
    case mmSizeEnv:
      if (w <= Eps || h <= Eps) return false;
      t = TEditTransform{TEditOp::NpropScale, base,
                         Osy{AsTyped(2 * std::fabs(p.x - base.x), factorDecimals) / w,
                             AsTyped(2 * std::fabs(p.y - base.y), factorDecimals) / h},
                         0};
      return NpropFactorsValid(t.B);
    default:
      return false;
  }
}

void BuildEditPreview(const TEditTransform& t, Adr& startAdr, Adr& endAdr) {
  ReadySelEnvelope();
  for (Adr rec = MainVars.DataStart; rec != 0; rec = RecNext(rec)) {
    if (RecSelected(rec)) LinkRec(CopyRecordOfKind(rec, false, Osy{}), startAdr, endAdr);
  }
  EnPline.RectangleAdd(MainVars.SelEnv1, MainVars.SelEnv3, Glob.LayerDraw, startAdr, endAdr);
  Adr rec = startAdr;
  while (rec != 0) {
    const Adr next = RecNext(rec);
    TransformRecord(rec, t, true, startAdr, endAdr);
    rec = next;
  }
}

void DrawEditPreview(TCanvas& canvas, TMouseMove move, const Osy& p) {
  TEditTransform t;
  if (!PreviewTransform(move, p, t)) return;
  Adr startAdr = 0, endAdr = 0;
  BuildEditPreview(t, startAdr, endAdr);
  TDrawPass pass(canvas);
  const bool thin = SegmentsAtMost(startAdr, WidePreviewSegments) > WidePreviewSegments;
  for (Adr rec = startAdr; rec != 0; rec = RecNext(rec)) RawDrawRecord(pass, rec, thin);
  FreeList(startAdr, endAdr);
}
