// The geometry library's procedure table for plug-ins, in the plug-in order.
#include "commands/procedure_table.h"

#include "commands/command_steps.h"
#include "model/editor/layers.h"
#include "model/editor/selection.h"
#include "model/editor/selection_window.h"
#include "model/geom/geometry.h"
#include "model/geom/seg_cross.h"
#include "model/pline_ops/nest_islands.h"
#include "model/records/pline_builder.h"
#include "model/records/record_lists.h"
#include "model/records/records.h"

namespace {

template <class F>
TProcEntry Entry(const char* name, F* f) {
  return TProcEntry{name, reinterpret_cast<void*>(f)};
}

// An entry whose procedure another part of the program provides when it exists.
constexpr TProcEntry Empty{nullptr, nullptr};

std::array<TProcEntry, GlobalProcCount> MakeTable() {
  return {
      Entry("NumText", &NumText),
      Entry("UpCaseText", &UpCaseText),
      Entry("ParseNumber", &ParseNumberReported),
      Entry("ParsePoint", &ParsePointReported),
      Entry("GetOsy", &GetOsy),
      Entry("PutOsy", &PutOsy),
      Entry("GetSeg", &GetSeg),
      Entry("PutSeg", &PutSeg),
      Entry("GetOsy3D", &GetOsy3D),
      Entry("PutOsy3D", &PutOsy3D),
      Entry("GetSeg3D", &GetSeg3D),
      Entry("PutSeg3D", &PutSeg3D),
      Entry("DirAngle", &DirAngle),
      Entry("SamePoint", &SamePoint),
      Entry("Dist2D", &Dist2D),
      Entry("Dist3D", &Dist3D),
      Entry("NormAngle", &NormAngle),
      Entry("AddPoint", &AddPoint),
      Entry("ArcCentre", &ArcCentre),
      Entry("ArcStartAngle", &ArcStartAngle),
      Entry("ArcEndAngle", &ArcEndAngle),
      Entry("ArcMidPoint", &ArcMidPoint),
      Entry("UnlinkRec", &UnlinkRec),
      Entry("DeleteRec", &DeleteRec),
      Entry("LinkRec", &LinkRec),
      Entry("ReplaceRec", &ReplaceRec),
      Entry("SwapRec", &SwapRec),
      Entry("NestIslands", &NestIslands),
      Entry("GroupList", &GroupList),
      Entry("ReverseList", &ReverseList),
      Entry("FreeList", &FreeList),
      Entry("AppendList", &AppendList),
      Entry("PlineBegin", &PlineBegin),
      Entry("PlineSeg", &PlineSeg),
      Entry("PlineLineTo", &PlineLineTo),
      Entry("PlineEnd", &PlineEnd),
      Entry("Pline3DBegin", &Pline3DBegin),
      Entry("Pline3DSeg", &Pline3DSeg),
      Entry("Pline3DEnd", &Pline3DEnd),
      Entry("PerpLine", &PerpLine),
      Entry("PerpArc", &PerpArc),
      Entry("SegCrossLL", &SegCrossLL),
      Entry("SegCrossLA", &SegCrossLA),
      Entry("SegCrossAL", &SegCrossAL),
      Entry("SegCrossAA", &SegCrossAA),
      Entry("SegCross", &SegCross),
      Entry("ArcBox", &ArcBox),
      Entry("ClipSegment", &ClipSegment),
      // 48..52: the canvas drawing procedures (point symbol, segment preview, snap markers) join
      // with the view.
      Empty,
      Empty,
      Empty,
      Empty,
      Empty,
      Entry("SelectAll", &SelectAll),
      Entry("DeselectAll", &DeselectAll),
      Entry("RelayerAll", &RelayerAll),
      Entry("LayerEmpty", &LayerEmpty),
      Entry("DeleteLayerRecs", &DeleteLayerRecs),
      Entry("SelectByWindow", &SelectByWindow),
      Entry("SaveSelection", &SaveSelection),
      Entry("ApplySelection", &ApplySelection),
      Entry("CountSelection", &CountSelection),
      Entry("SelEnvelope", &SelEnvelope),
      Entry("CopyShown", &CopyShown),
      Entry("FindDirAll", &FindDirAll),
      Entry("HasKindOnLayer", &HasKindOnLayer),
  };
}

}  // namespace

const std::array<TProcEntry, GlobalProcCount>& GlobalProcTable() {
  static const std::array<TProcEntry, GlobalProcCount> table = MakeTable();
  return table;
}
