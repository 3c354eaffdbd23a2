// The plug-in interface: what a plug-in library exports and what the program hands it.
//
// A plug-in is a shared library in the program folder whose upper-cased name contains "USER" and
// ends in ".so". It is C++ built with g++ against this header (include path: the program's src
// folder) and exports, with C linkage:
//   QmPlugInVersion  (data)  must equal QmInterfaceVersion, else the library is refused
//                            (QM_PLUGIN_VERSION below defines it);
//   LoadFunctionAdr  (TLoadFunctionAdr, optional)  receives the seven procedure tables, once;
//   LoadVarAdr       (TLoadVarAdr, optional)       receives the two state records, the drawing
//                                                  window's canvas and the command line, once;
//   UserCmd          (TUserCmd, optional)          runs the commands USER0..USER99.
// A table is an array of plain function pointers; an entry the program does not fill is null.
// Take an entry with QmProc<QmPline::TRectangleAdd>(pline, QmPline::RectangleAdd). Entity
// operations take no class instance.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "commands/command_steps.h"
#include "commands/dimensions.h"
#include "model/editor/layers.h"
#include "model/editor/selection.h"
#include "model/editor/selection_window.h"
#include "model/entities/group.h"
#include "model/entities/pline.h"
#include "model/entities/point.h"
#include "model/entities/space.h"
#include "model/geom/geometry.h"
#include "model/geom/seg_cross.h"
#include "model/pline_ops/hatch.h"
#include "model/pline_ops/nest_islands.h"
#include "model/records/pline_builder.h"
#include "model/records/record_lists.h"
#include "model/records/records.h"
#include "model/state/glob.h"
#include "model/state/main_vars.h"
#include "platform/canvas.h"
#include "text/font_table.h"
#include "text/shp_loader.h"
#include "text/text_entity.h"
#include "view/draw_procs.h"

// The plain function type of a stateless entity operation.
template <class M>
struct TQmFreeOf;
template <class C, class R, class... A>
struct TQmFreeOf<R (C::*)(A...) const> {
  using Type = R (*)(A...);
};
#define QM_METHOD_TYPE(Class, Name) TQmFreeOf<decltype(&Class::Name)>::Type

// Draw entries: the record is shown as it now is (the program redraws the drawing window).
using TQmDraw = void (*)(Adr adresa);
// Main 0 and 1: the drawing window is redrawn.
using TQmRedraw = void (*)();

template <class F>
F QmProc(void* const* table, int index) {
  return reinterpret_cast<F>(table[index]);
}

namespace QmGlobal {
constexpr int Count = 66;
// 52 is null. The drawing procedures 48..51 paint on the canvas LoadVarAdr hands over.
enum : int {
  NumText, UpCaseText, ParseNumber, ParsePoint, GetOsy, PutOsy, GetSeg, PutSeg, GetOsy3D, PutOsy3D,
  GetSeg3D, PutSeg3D, DirAngle, SamePoint, Dist2D, Dist3D, NormAngle, AddPoint, ArcCentre,
  ArcStartAngle, ArcEndAngle, ArcMidPoint, UnlinkRec, DeleteRec, LinkRec, ReplaceRec, SwapRec,
  NestIslands, GroupList, ReverseList, FreeList, AppendList, PlineBegin, PlineSeg, PlineLineTo,
  PlineEnd, Pline3DBegin, Pline3DSeg, Pline3DEnd, PerpLine, PerpArc, SegCrossLL, SegCrossLA,
  SegCrossAL, SegCrossAA, SegCross, ArcBox, ClipSegment, DrawPointSymbol, DrawSegPreview, DrawSegPreviewColor,
  DrawOsnapMarker, SelectAll = 53, DeselectAll, RelayerAll, LayerEmpty, DeleteLayerRecs, SelectByWindow, SaveSelection,
  ApplySelection, CountSelection, SelEnvelope, CopyShown, FindDirAll, HasKindOnLayer
};
using TNumText = decltype(&::NumText);
using TUpCaseText = decltype(&::UpCaseText);
using TParseNumber = decltype(&::ParseNumberReported);
using TParsePoint = decltype(&::ParsePointReported);
using TGetOsy = decltype(&::GetOsy);
using TPutOsy = decltype(&::PutOsy);
using TGetSeg = decltype(&::GetSeg);
using TPutSeg = decltype(&::PutSeg);
using TGetOsy3D = decltype(&::GetOsy3D);
using TPutOsy3D = decltype(&::PutOsy3D);
using TGetSeg3D = decltype(&::GetSeg3D);
using TPutSeg3D = decltype(&::PutSeg3D);
using TDirAngle = decltype(&::DirAngle);
using TSamePoint = decltype(&::SamePoint);
using TDist2D = decltype(&::Dist2D);
using TDist3D = decltype(&::Dist3D);
using TNormAngle = decltype(&::NormAngle);
using TAddPoint = decltype(&::AddPoint);
using TArcCentre = decltype(&::ArcCentre);
using TArcStartAngle = decltype(&::ArcStartAngle);
using TArcEndAngle = decltype(&::ArcEndAngle);
using TArcMidPoint = decltype(&::ArcMidPoint);
using TUnlinkRec = decltype(&::UnlinkRec);
using TDeleteRec = decltype(&::DeleteRec);
using TLinkRec = decltype(&::LinkRec);
using TReplaceRec = decltype(&::ReplaceRec);
using TSwapRec = decltype(&::SwapRec);
using TNestIslands = decltype(&::NestIslands);
using TGroupList = decltype(&::GroupList);
using TReverseList = decltype(&::ReverseList);
using TFreeList = decltype(&::FreeList);
using TAppendList = decltype(&::AppendList);
using TPlineBegin = decltype(&::PlineBegin);
using TPlineSeg = decltype(&::PlineSeg);
using TPlineLineTo = decltype(&::PlineLineTo);
using TPlineEnd = decltype(&::PlineEnd);
using TPline3DBegin = decltype(&::Pline3DBegin);
using TPline3DSeg = decltype(&::Pline3DSeg);
using TPline3DEnd = decltype(&::Pline3DEnd);
using TPerpLine = decltype(&::PerpLine);
using TPerpArc = decltype(&::PerpArc);
using TSegCrossLL = decltype(&::SegCrossLL);
using TSegCrossLA = decltype(&::SegCrossLA);
using TSegCrossAL = decltype(&::SegCrossAL);
using TSegCrossAA = decltype(&::SegCrossAA);
using TSegCross = decltype(&::SegCross);
using TArcBox = decltype(&::ArcBox);
using TClipSegment = decltype(&::ClipSegment);
using TDrawPointSymbol = decltype(&::DrawPointSymbol);
using TDrawSegPreview = void (*)(TCanvas& canvas, const Osy& s, const Osy& e, Extended alfa);
using TDrawSegPreviewColor = void (*)(TCanvas& canvas, const Osy& s, const Osy& e, Extended alfa, uint32_t color);
using TDrawOsnapMarker = decltype(&::DrawOsnapMarker);
using TSelectAll = decltype(&::SelectAll);
using TDeselectAll = decltype(&::DeselectAll);
using TRelayerAll = decltype(&::RelayerAll);
using TLayerEmpty = decltype(&::LayerEmpty);
using TDeleteLayerRecs = decltype(&::DeleteLayerRecs);
using TSelectByWindow = decltype(&::SelectByWindow);
using TSaveSelection = decltype(&::SaveSelection);
using TApplySelection = decltype(&::ApplySelection);
using TCountSelection = decltype(&::CountSelection);
using TSelEnvelope = decltype(&::SelEnvelope);
using TCopyShown = decltype(&::CopyShown);
using TFindDirAll = decltype(&::FindDirAll);
using THasKindOnLayer = decltype(&::HasKindOnLayer);
}  // namespace QmGlobal

namespace QmPoint {
constexpr int Count = 12;
enum : int { Draw = 1, Select, Move, Copy, CopyIdent, Rotate, Scale, NpropScale, Mirror, Offset, Add };
using TDraw = TQmDraw;
using TSelect = QM_METHOD_TYPE(TEnPoint, Select);
using TMove = QM_METHOD_TYPE(TEnPoint, Move);
using TCopy = QM_METHOD_TYPE(TEnPoint, Copy);
using TCopyIdent = QM_METHOD_TYPE(TEnPoint, CopyIdent);
using TRotate = QM_METHOD_TYPE(TEnPoint, Rotate);
using TScale = QM_METHOD_TYPE(TEnPoint, Scale);
using TNpropScale = QM_METHOD_TYPE(TEnPoint, NpropScale);
using TMirror = QM_METHOD_TYPE(TEnPoint, Mirror);
using TOffset = QM_METHOD_TYPE(TEnPoint, Offset);
using TAdd = QM_METHOD_TYPE(TEnPoint, Add);
}  // namespace QmPoint

namespace QmPline {
constexpr int Count = 57;
enum : int {
  Draw = 1, Select, LineAdd, ArcAdd, CircleAdd, RectangleAdd, Move, Copy, CopyIdent, Rotate, Scale,
  NpropScale, Mirror, ChangeDir, ChangeStart, Explode, Envelope, Length, HalfPoint, LoopTest, CrossTest,
  CrossTestSect, OpenPline, IsCircle, FindDir, DistOnPline, DistPoint, PointRight, PointInside,
  PlineInside, Trim, BreakPlineOnPoint, BreakPline, Extend, Divide, OffsPlineJoin, SpecOffsPlineJoin,
  GenOffsetClose, GenOffsetOpen, GenFillet, FilletOne, FilletAll, PlineTrunc, ArcToLine, Axis, Join,
  StartPt, EndPt, TanStart, TanEnd, SelectBorder, SelectArea, Duplicity, Weld, AreaJoin, Mark
};
using TDraw = TQmDraw;
using TSelect = QM_METHOD_TYPE(TEnPline, Select);
using TLineAdd = QM_METHOD_TYPE(TEnPline, LineAdd);
using TArcAdd = QM_METHOD_TYPE(TEnPline, ArcAdd);
using TCircleAdd = QM_METHOD_TYPE(TEnPline, CircleAdd);
using TRectangleAdd = QM_METHOD_TYPE(TEnPline, RectangleAdd);
using TMove = QM_METHOD_TYPE(TEnPline, Move);
using TCopy = QM_METHOD_TYPE(TEnPline, Copy);
using TCopyIdent = QM_METHOD_TYPE(TEnPline, CopyIdent);
using TRotate = QM_METHOD_TYPE(TEnPline, Rotate);
using TScale = QM_METHOD_TYPE(TEnPline, Scale);
using TNpropScale = QM_METHOD_TYPE(TEnPline, NpropScale);
using TMirror = QM_METHOD_TYPE(TEnPline, Mirror);
using TChangeDir = QM_METHOD_TYPE(TEnPline, ChangeDir);
using TChangeStart = QM_METHOD_TYPE(TEnPline, ChangeStart);
using TExplode = QM_METHOD_TYPE(TEnPline, Explode);
using TEnvelope = QM_METHOD_TYPE(TEnPline, Envelope);
using TLength = QM_METHOD_TYPE(TEnPline, Length);
using THalfPoint = QM_METHOD_TYPE(TEnPline, HalfPoint);
using TLoopTest = QM_METHOD_TYPE(TEnPline, LoopTest);
using TCrossTest = QM_METHOD_TYPE(TEnPline, CrossTest);
using TCrossTestSect = QM_METHOD_TYPE(TEnPline, CrossTestSect);
using TOpenPline = QM_METHOD_TYPE(TEnPline, OpenPline);
using TIsCircle = QM_METHOD_TYPE(TEnPline, IsCircle);
using TFindDir = QM_METHOD_TYPE(TEnPline, FindDir);
using TDistOnPline = QM_METHOD_TYPE(TEnPline, DistOnPline);
using TDistPoint = QM_METHOD_TYPE(TEnPline, DistPoint);
using TPointRight = QM_METHOD_TYPE(TEnPline, PointRight);
using TPointInside = QM_METHOD_TYPE(TEnPline, PointInside);
using TPlineInside = QM_METHOD_TYPE(TEnPline, PlineInside);
using TTrim = QM_METHOD_TYPE(TEnPline, Trim);
using TBreakPlineOnPoint = QM_METHOD_TYPE(TEnPline, BreakPlineOnPoint);
using TBreakPline = QM_METHOD_TYPE(TEnPline, BreakPline);
using TExtend = QM_METHOD_TYPE(TEnPline, Extend);
using TDivide = QM_METHOD_TYPE(TEnPline, Divide);
using TOffsPlineJoin = QM_METHOD_TYPE(TEnPline, OffsPlineJoin);
using TSpecOffsPlineJoin = QM_METHOD_TYPE(TEnPline, SpecOffsPlineJoin);
using TGenOffsetClose = QM_METHOD_TYPE(TEnPline, GenOffsetClose);
using TGenOffsetOpen = QM_METHOD_TYPE(TEnPline, GenOffsetOpen);
using TGenFillet = QM_METHOD_TYPE(TEnPline, GenFillet);
using TFilletOne = QM_METHOD_TYPE(TEnPline, FilletOne);
using TFilletAll = QM_METHOD_TYPE(TEnPline, FilletAll);
using TPlineTrunc = QM_METHOD_TYPE(TEnPline, PlineTrunc);
using TArcToLine = QM_METHOD_TYPE(TEnPline, ArcToLine);
using TAxis = QM_METHOD_TYPE(TEnPline, Axis);
using TJoin = QM_METHOD_TYPE(TEnPline, Join);
using TStartPt = QM_METHOD_TYPE(TEnPline, StartPt);
using TEndPt = QM_METHOD_TYPE(TEnPline, EndPt);
using TTanStart = QM_METHOD_TYPE(TEnPline, TanStart);
using TTanEnd = QM_METHOD_TYPE(TEnPline, TanEnd);
using TSelectBorder = QM_METHOD_TYPE(TEnPline, SelectBorder);
using TSelectArea = QM_METHOD_TYPE(TEnPline, SelectArea);
using TDuplicity = QM_METHOD_TYPE(TEnPline, Duplicity);
using TWeld = QM_METHOD_TYPE(TEnPline, Weld);
using TAreaJoin = QM_METHOD_TYPE(TEnPline, AreaJoin);
using TMark = QM_METHOD_TYPE(TEnPline, Mark);
}  // namespace QmPline

namespace QmMain {
constexpr int Count = 10;
enum : int { Redraw = 0, RedrawAll = 1 };
using TRedraw = TQmRedraw;
using TRedrawAll = TQmRedraw;
}  // namespace QmMain

namespace QmSpace {
constexpr int Count = 17;
enum : int {
  Draw = 1, Select, Envelope, Length, Move, Copy, CopyIdent, Rotate, Scale, NpropScale, Mirror, ChangeDir,
  OpenPline, Only2D, FindDir, To2D
};
using TDraw = TQmDraw;
using TSelect = QM_METHOD_TYPE(TEnSpace, Select);
using TEnvelope = QM_METHOD_TYPE(TEnSpace, Envelope);
using TLength = QM_METHOD_TYPE(TEnSpace, Length);
using TMove = QM_METHOD_TYPE(TEnSpace, Move);
using TCopy = QM_METHOD_TYPE(TEnSpace, Copy);
using TCopyIdent = QM_METHOD_TYPE(TEnSpace, CopyIdent);
using TRotate = QM_METHOD_TYPE(TEnSpace, Rotate);
using TScale = QM_METHOD_TYPE(TEnSpace, Scale);
using TNpropScale = QM_METHOD_TYPE(TEnSpace, NpropScale);
using TMirror = QM_METHOD_TYPE(TEnSpace, Mirror);
using TChangeDir = QM_METHOD_TYPE(TEnSpace, ChangeDir);
using TOpenPline = QM_METHOD_TYPE(TEnSpace, OpenPline);
using TOnly2D = QM_METHOD_TYPE(TEnSpace, Only2D);
using TFindDir = QM_METHOD_TYPE(TEnSpace, FindDir);
using TTo2D = QM_METHOD_TYPE(TEnSpace, To2D);
}  // namespace QmSpace

namespace QmText {
constexpr int Count = 21;
// 5 is null.
enum : int {
  FontFreeMem = 0, LoadFont, ReadParamText, WriteParamText, Draw, Select = 6, Envelope, ChangeLayer, Move,
  Copy, CopyIdent, Rotate, Scale, NpropScale, Mirror, Explode, Length, EditTextParam, Add, StartEndPt
};
using TFontFreeMem = decltype(&::FontFreeMem);
using TLoadFont = decltype(&::LoadFont);
using TReadParamText = QM_METHOD_TYPE(TEnText, ReadParamText);
using TWriteParamText = QM_METHOD_TYPE(TEnText, WriteParamText);
using TDraw = TQmDraw;
using TSelect = decltype(&::TextSelect);
using TEnvelope = QM_METHOD_TYPE(TEnText, Envelope);
using TChangeLayer = QM_METHOD_TYPE(TEnText, ChangeLayer);
using TMove = QM_METHOD_TYPE(TEnText, Move);
using TCopy = QM_METHOD_TYPE(TEnText, Copy);
using TCopyIdent = QM_METHOD_TYPE(TEnText, CopyIdent);
using TRotate = QM_METHOD_TYPE(TEnText, Rotate);
using TScale = QM_METHOD_TYPE(TEnText, Scale);
using TNpropScale = QM_METHOD_TYPE(TEnText, NpropScale);
using TMirror = QM_METHOD_TYPE(TEnText, Mirror);
using TExplode = QM_METHOD_TYPE(TEnText, Explode);
using TLength = QM_METHOD_TYPE(TEnText, Length);
using TEditTextParam = QM_METHOD_TYPE(TEnText, EditTextParam);
using TAdd = QM_METHOD_TYPE(TEnText, Add);
using TStartEndPt = QM_METHOD_TYPE(TEnText, StartEndPt);
}  // namespace QmText

namespace QmGroup {
constexpr int Count = 22;
// 3 is null.
enum : int {
  StartPt = 0, EndPt, Contents, Draw = 4, Select, Envelope, Delete, Move, Copy, CopyIdent, Rotate, Scale,
  NpropScale, Mirror, ChangeLayer, DimHor, DimVert, DimRot, DimAngle, DimLeader, Hatch
};
using TStartPt = QM_METHOD_TYPE(TEnGroup, StartPt);
using TEndPt = QM_METHOD_TYPE(TEnGroup, EndPt);
using TContents = QM_METHOD_TYPE(TEnGroup, Contents);
using TDraw = TQmDraw;
using TSelect = QM_METHOD_TYPE(TEnGroup, Select);
using TEnvelope = QM_METHOD_TYPE(TEnGroup, Envelope);
using TDelete = QM_METHOD_TYPE(TEnGroup, Delete);
using TMove = QM_METHOD_TYPE(TEnGroup, Move);
using TCopy = QM_METHOD_TYPE(TEnGroup, Copy);
using TCopyIdent = QM_METHOD_TYPE(TEnGroup, CopyIdent);
using TRotate = QM_METHOD_TYPE(TEnGroup, Rotate);
using TScale = QM_METHOD_TYPE(TEnGroup, Scale);
using TNpropScale = QM_METHOD_TYPE(TEnGroup, NpropScale);
using TMirror = QM_METHOD_TYPE(TEnGroup, Mirror);
using TChangeLayer = QM_METHOD_TYPE(TEnGroup, ChangeLayer);
using TDimHor = decltype(&::DimHor);
using TDimVert = decltype(&::DimVert);
using TDimRot = decltype(&::DimRot);
using TDimAngle = decltype(&::DimAngle);
using TDimLeader = decltype(&::DimLeader);
using THatch = decltype(&::Hatch);
}  // namespace QmGroup

// The exports.
using TLoadFunctionAdr = void (*)(void* const* global, void* const* point, void* const* pline, void* const* main,
                                  void* const* space, void* const* text, void* const* group);
// mainVars and glob are the program's own records; canvas paints only while the program paints
// the drawing window, so a plug-in's drawing becomes a redraw request; comLine is the text of the
// command line's prompt (ComLine2).
using TLoadVarAdr = void (*)(TMainVars* mainVars, TGlob* glob, TCanvas* canvas, std::string* comLine);
using TUserCmd = void (*)();

// The interface version: the revision below mixed with the layout of what LoadVarAdr hands over,
// so that a plug-in built against records of another layout never matches.
constexpr uint64_t QmInterfaceRevision = 1;
constexpr uint64_t QmMixLayout(uint64_t hash, uint64_t figure) {
  return (hash ^ figure) * 1099511628211ull;  // FNV-1a step
}
template <class... F>
constexpr uint64_t QmLayoutHash(F... figures) {
  uint64_t hash = 14695981039346656037ull;
  ((hash = QmMixLayout(hash, uint64_t(figures))), ...);
  return hash;
}
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
#define QM_INTERFACE_LAYOUT                                                                                  \
  QmInterfaceRevision, sizeof(TMainVars), alignof(TMainVars), sizeof(TGlob), alignof(TGlob), sizeof(TCanvas), \
      sizeof(std::string), sizeof(Extended), sizeof(Osy), sizeof(Adr), offsetof(TMainVars, Command),         \
      offsetof(TMainVars, ComCnt), offsetof(TMainVars, DataStart), offsetof(TMainVars, DataEnd),             \
      offsetof(TMainVars, FileSaved), offsetof(TMainVars, ComLine2), offsetof(TGlob, LayerDraw),             \
      QmGlobal::Count, QmPoint::Count, QmPline::Count, QmMain::Count, QmSpace::Count, QmText::Count,         \
      QmGroup::Count
constexpr uint64_t QmInterfaceVersion = QmLayoutHash(QM_INTERFACE_LAYOUT);
#pragma GCC diagnostic pop

// The name of the version export, and its definition for a plug-in's source.
#define QM_PLUGIN_VERSION_SYMBOL "QmPlugInVersion"
#define QM_PLUGIN_VERSION extern "C" __attribute__((visibility("default"))) const uint64_t QmPlugInVersion = QmInterfaceVersion;
