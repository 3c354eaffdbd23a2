// The procedure tables for plug-ins: every entry set through its declared type, so that an entry
// whose procedure changed its signature no longer compiles.
#include "commands/procedure_table.h"

#include <utility>

#include "model/state/state.h"

namespace {

// A stateless entity operation as a plain function.
template <auto M>
struct Stateless;
// Matches only const member functions. Each call default-constructs a fresh C, so the class must
// be default-constructible and the method cannot keep state between calls.
template <class C, class R, class... A, R (C::*M)(A...) const>
struct Stateless<M> {
  // Call has exactly the method's parameters, so its address has the plain function type
  // R(*)(A...) that the table declares.
  static R Call(A... a) { return (C{}.*M)(std::forward<A>(a)...); }
};

// F is given explicitly as the table's declared type, so f must convert to it or the entry does
// not compile. The pointer is then stored as void*. std::array's [] does not check the index.
template <class F, size_t N>
void Put(std::array<void*, N>& table, int index, F f) {
  table[size_t(index)] = reinterpret_cast<void*>(f);
}

// Drawing happens only while the drawing window paints: a plug-in's draw asks for a redraw.
void RedrawDrawing() {
  MainVars.Ports.Ui->Redraw();
}
// Each Draw entry only asks for a redraw; the record's address is ignored.
void DrawRecord(Adr /*adresa*/) {
  RedrawDrawing();
}

// Token pasting builds the declared type, the index and the table from the names: QM_FREE(Global,
// NumText, &NumText) becomes Put<QmGlobal::TNumText>(t.Global, QmGlobal::NumText, &NumText). It
// uses the t of the enclosing function.
#define QM_FREE(Tab, Name, f) Put<Qm##Tab::T##Name>(t.Tab, Qm##Tab::Name, f)
// The same as QM_FREE, but the entry is the Stateless wrapper: QM_METHOD(Point, TEnPoint, Select)
// stores &Stateless<&TEnPoint::Select>::Call.
#define QM_METHOD(Tab, Class, Name) Put<Qm##Tab::T##Name>(t.Tab, Qm##Tab::Name, &Stateless<&Class::Name>::Call)

void FillGlobal(TProcTables& t) {
  QM_FREE(Global, NumText, &NumText);
  QM_FREE(Global, UpCaseText, &UpCaseText);
  // The ParseNumber and ParsePoint entries point at the Reported variants.
  QM_FREE(Global, ParseNumber, &ParseNumberReported);
  QM_FREE(Global, ParsePoint, &ParsePointReported);
  QM_FREE(Global, GetOsy, &GetOsy);
  QM_FREE(Global, PutOsy, &PutOsy);
  QM_FREE(Global, GetSeg, &GetSeg);
  QM_FREE(Global, PutSeg, &PutSeg);
  QM_FREE(Global, GetOsy3D, &GetOsy3D);
  QM_FREE(Global, PutOsy3D, &PutOsy3D);
  QM_FREE(Global, GetSeg3D, &GetSeg3D);
  QM_FREE(Global, PutSeg3D, &PutSeg3D);
  QM_FREE(Global, DirAngle, &DirAngle);
  QM_FREE(Global, SamePoint, &SamePoint);
  QM_FREE(Global, Dist2D, &Dist2D);
  QM_FREE(Global, Dist3D, &Dist3D);
  QM_FREE(Global, NormAngle, &NormAngle);
  QM_FREE(Global, AddPoint, &AddPoint);
  QM_FREE(Global, ArcCentre, &ArcCentre);
  QM_FREE(Global, ArcStartAngle, &ArcStartAngle);
  QM_FREE(Global, ArcEndAngle, &ArcEndAngle);
  QM_FREE(Global, ArcMidPoint, &ArcMidPoint);
  QM_FREE(Global, UnlinkRec, &UnlinkRec);
  QM_FREE(Global, DeleteRec, &DeleteRec);
  QM_FREE(Global, LinkRec, &LinkRec);
  QM_FREE(Global, ReplaceRec, &ReplaceRec);
  QM_FREE(Global, SwapRec, &SwapRec);
  QM_FREE(Global, NestIslands, &NestIslands);
  QM_FREE(Global, GroupList, &GroupList);
  QM_FREE(Global, ReverseList, &ReverseList);
  QM_FREE(Global, FreeList, &FreeList);
  QM_FREE(Global, AppendList, &AppendList);
  QM_FREE(Global, PlineBegin, &PlineBegin);
  QM_FREE(Global, PlineSeg, &PlineSeg);
  QM_FREE(Global, PlineLineTo, &PlineLineTo);
  QM_FREE(Global, PlineEnd, &PlineEnd);
  QM_FREE(Global, Pline3DBegin, &Pline3DBegin);
  QM_FREE(Global, Pline3DSeg, &Pline3DSeg);
  QM_FREE(Global, Pline3DEnd, &Pline3DEnd);
  QM_FREE(Global, PerpLine, &PerpLine);
  QM_FREE(Global, PerpArc, &PerpArc);
  QM_FREE(Global, SegCrossLL, &SegCrossLL);
  QM_FREE(Global, SegCrossLA, &SegCrossLA);
  QM_FREE(Global, SegCrossAL, &SegCrossAL);
  QM_FREE(Global, SegCrossAA, &SegCrossAA);
  QM_FREE(Global, SegCross, &SegCross);
  QM_FREE(Global, ArcBox, &ArcBox);
  QM_FREE(Global, ClipSegment, &ClipSegment);
  QM_FREE(Global, DrawPointSymbol, &DrawPointSymbol);
  QM_FREE(Global, DrawSegPreview, &DrawSegPreview);
  // DrawSegPreviewColor also takes &DrawSegPreview; if that name is overloaded, the declared
  // TDrawSegPreviewColor type selects which overload is stored.
  QM_FREE(Global, DrawSegPreviewColor, &DrawSegPreview);
  QM_FREE(Global, DrawOsnapMarker, &DrawOsnapMarker);
  QM_FREE(Global, SelectAll, &SelectAll);
  QM_FREE(Global, DeselectAll, &DeselectAll);
  QM_FREE(Global, RelayerAll, &RelayerAll);
  QM_FREE(Global, LayerEmpty, &LayerEmpty);
  QM_FREE(Global, DeleteLayerRecs, &DeleteLayerRecs);
  QM_FREE(Global, SelectByWindow, &SelectByWindow);
  QM_FREE(Global, SaveSelection, &SaveSelection);
  QM_FREE(Global, ApplySelection, &ApplySelection);
  QM_FREE(Global, CountSelection, &CountSelection);
  QM_FREE(Global, SelEnvelope, &SelEnvelope);
  QM_FREE(Global, CopyShown, &CopyShown);
  QM_FREE(Global, FindDirAll, &FindDirAll);
  QM_FREE(Global, HasKindOnLayer, &HasKindOnLayer);
}

void FillPoint(TProcTables& t) {
  QM_FREE(Point, Draw, &DrawRecord);
  QM_METHOD(Point, TEnPoint, Select);
  QM_METHOD(Point, TEnPoint, Move);
  QM_METHOD(Point, TEnPoint, Copy);
  QM_METHOD(Point, TEnPoint, CopyIdent);
  QM_METHOD(Point, TEnPoint, Rotate);
  QM_METHOD(Point, TEnPoint, Scale);
  QM_METHOD(Point, TEnPoint, NpropScale);
  QM_METHOD(Point, TEnPoint, Mirror);
  QM_METHOD(Point, TEnPoint, Offset);
  QM_METHOD(Point, TEnPoint, Add);
}

void FillPline(TProcTables& t) {
  QM_FREE(Pline, Draw, &DrawRecord);
  QM_METHOD(Pline, TEnPline, Select);
  QM_METHOD(Pline, TEnPline, LineAdd);
  QM_METHOD(Pline, TEnPline, ArcAdd);
  QM_METHOD(Pline, TEnPline, CircleAdd);
  QM_METHOD(Pline, TEnPline, RectangleAdd);
  QM_METHOD(Pline, TEnPline, Move);
  QM_METHOD(Pline, TEnPline, Copy);
  QM_METHOD(Pline, TEnPline, CopyIdent);
  QM_METHOD(Pline, TEnPline, Rotate);
  QM_METHOD(Pline, TEnPline, Scale);
  QM_METHOD(Pline, TEnPline, NpropScale);
  QM_METHOD(Pline, TEnPline, Mirror);
  QM_METHOD(Pline, TEnPline, ChangeDir);
  QM_METHOD(Pline, TEnPline, ChangeStart);
  QM_METHOD(Pline, TEnPline, Explode);
  QM_METHOD(Pline, TEnPline, Envelope);
  QM_METHOD(Pline, TEnPline, Length);
  QM_METHOD(Pline, TEnPline, HalfPoint);
  QM_METHOD(Pline, TEnPline, LoopTest);
  QM_METHOD(Pline, TEnPline, CrossTest);
  QM_METHOD(Pline, TEnPline, CrossTestSect);
  QM_METHOD(Pline, TEnPline, OpenPline);
  QM_METHOD(Pline, TEnPline, IsCircle);
  QM_METHOD(Pline, TEnPline, FindDir);
  QM_METHOD(Pline, TEnPline, DistOnPline);
  QM_METHOD(Pline, TEnPline, DistPoint);
  QM_METHOD(Pline, TEnPline, PointRight);
  QM_METHOD(Pline, TEnPline, PointInside);
  QM_METHOD(Pline, TEnPline, PlineInside);
  QM_METHOD(Pline, TEnPline, Trim);
  QM_METHOD(Pline, TEnPline, BreakPlineOnPoint);
  QM_METHOD(Pline, TEnPline, BreakPline);
  QM_METHOD(Pline, TEnPline, Extend);
  QM_METHOD(Pline, TEnPline, Divide);
  QM_METHOD(Pline, TEnPline, OffsPlineJoin);
  QM_METHOD(Pline, TEnPline, SpecOffsPlineJoin);
  QM_METHOD(Pline, TEnPline, GenOffsetClose);
  QM_METHOD(Pline, TEnPline, GenOffsetOpen);
  QM_METHOD(Pline, TEnPline, GenFillet);
  QM_METHOD(Pline, TEnPline, FilletOne);
  QM_METHOD(Pline, TEnPline, FilletAll);
  QM_METHOD(Pline, TEnPline, PlineTrunc);
  QM_METHOD(Pline, TEnPline, ArcToLine);
  QM_METHOD(Pline, TEnPline, Axis);
  QM_METHOD(Pline, TEnPline, Join);
  QM_METHOD(Pline, TEnPline, StartPt);
  QM_METHOD(Pline, TEnPline, EndPt);
  QM_METHOD(Pline, TEnPline, TanStart);
  QM_METHOD(Pline, TEnPline, TanEnd);
  QM_METHOD(Pline, TEnPline, SelectBorder);
  QM_METHOD(Pline, TEnPline, SelectArea);
  QM_METHOD(Pline, TEnPline, Duplicity);
  QM_METHOD(Pline, TEnPline, Weld);
  QM_METHOD(Pline, TEnPline, AreaJoin);
  QM_METHOD(Pline, TEnPline, Mark);
}

void FillSpace(TProcTables& t) {
  QM_FREE(Space, Draw, &DrawRecord);
  QM_METHOD(Space, TEnSpace, Select);
  QM_METHOD(Space, TEnSpace, Envelope);
  QM_METHOD(Space, TEnSpace, Length);
  QM_METHOD(Space, TEnSpace, Move);
  QM_METHOD(Space, TEnSpace, Copy);
  QM_METHOD(Space, TEnSpace, CopyIdent);
  QM_METHOD(Space, TEnSpace, Rotate);
  QM_METHOD(Space, TEnSpace, Scale);
  QM_METHOD(Space, TEnSpace, NpropScale);
  QM_METHOD(Space, TEnSpace, Mirror);
  QM_METHOD(Space, TEnSpace, ChangeDir);
  QM_METHOD(Space, TEnSpace, OpenPline);
  QM_METHOD(Space, TEnSpace, Only2D);
  QM_METHOD(Space, TEnSpace, FindDir);
  QM_METHOD(Space, TEnSpace, To2D);
}

void FillText(TProcTables& t) {
  QM_FREE(Text, FontFreeMem, &FontFreeMem);
  QM_FREE(Text, LoadFont, &LoadFont);
  QM_METHOD(Text, TEnText, ReadParamText);
  QM_METHOD(Text, TEnText, WriteParamText);
  QM_FREE(Text, Draw, &DrawRecord);
  // Text's Select is the free TextSelect, not a TEnText method.
  QM_FREE(Text, Select, &TextSelect);
  QM_METHOD(Text, TEnText, Envelope);
  QM_METHOD(Text, TEnText, ChangeLayer);
  QM_METHOD(Text, TEnText, Move);
  QM_METHOD(Text, TEnText, Copy);
  QM_METHOD(Text, TEnText, CopyIdent);
  QM_METHOD(Text, TEnText, Rotate);
  QM_METHOD(Text, TEnText, Scale);
  QM_METHOD(Text, TEnText, NpropScale);
  QM_METHOD(Text, TEnText, Mirror);
  QM_METHOD(Text, TEnText, Explode);
  QM_METHOD(Text, TEnText, Length);
  QM_METHOD(Text, TEnText, EditTextParam);
  QM_METHOD(Text, TEnText, Add);
  QM_METHOD(Text, TEnText, StartEndPt);
}

void FillGroup(TProcTables& t) {
  QM_METHOD(Group, TEnGroup, StartPt);
  QM_METHOD(Group, TEnGroup, EndPt);
  QM_METHOD(Group, TEnGroup, Contents);
  QM_FREE(Group, Draw, &DrawRecord);
  QM_METHOD(Group, TEnGroup, Select);
  QM_METHOD(Group, TEnGroup, Envelope);
  QM_METHOD(Group, TEnGroup, Delete);
  QM_METHOD(Group, TEnGroup, Move);
  QM_METHOD(Group, TEnGroup, Copy);
  QM_METHOD(Group, TEnGroup, CopyIdent);
  QM_METHOD(Group, TEnGroup, Rotate);
  QM_METHOD(Group, TEnGroup, Scale);
  QM_METHOD(Group, TEnGroup, NpropScale);
  QM_METHOD(Group, TEnGroup, Mirror);
  QM_METHOD(Group, TEnGroup, ChangeLayer);
  // The dimension and hatch entries of the Group table are free functions rather than TEnGroup
  // methods.
  QM_FREE(Group, DimHor, &DimHor);
  QM_FREE(Group, DimVert, &DimVert);
  QM_FREE(Group, DimRot, &DimRot);
  QM_FREE(Group, DimAngle, &DimAngle);
  QM_FREE(Group, DimLeader, &DimLeader);
  QM_FREE(Group, Hatch, &Hatch);
}

TProcTables MakeTables() {
  TProcTables t;
  FillGlobal(t);
  FillPoint(t);
  FillPline(t);
  // Redraw and RedrawAll of the Main table both lead to the same drawing window redraw.
  QM_FREE(Main, Redraw, &RedrawDrawing);
  QM_FREE(Main, RedrawAll, &RedrawDrawing);
  FillSpace(t);
  FillText(t);
  FillGroup(t);
  return t;
}

}  // namespace

const TProcTables& ProcTables() {
  // A function-local static is initialised once, on first call, and that initialisation is
  // thread-safe in C++11 and later; every later call returns the same tables.
  static const TProcTables tables = MakeTables();
  return tables;
}
