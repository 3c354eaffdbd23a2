// The procedure map: command name to procedure, with the view operations that menus run directly.
#include "commands/command_procs.h"

#include <array>

#include "commands/com_cam_ops.h"
#include "commands/com_export.h"
#include "commands/com_file.h"
#include "commands/command_table.h"
#include "commands/length_dialog.h"
#include "commands/pointer_buttons.h"
#include "commands/view_dialog.h"
#include "model/state/state.h"
#include "view/zoom.h"

namespace {

void ViewRedraw() {
  MainVars.Ports.Ui->Redraw();
}

void ToggleGrid() {
  Glob.GridOnMnu = !Glob.GridOnMnu;
  MainVars.Ports.Ui->Redraw();
}

void ToggleOrtho() {
  Glob.OrthoOnMnu = !Glob.OrthoOnMnu;
  MainVars.Ports.Ui->Redraw();
  MainVars.Ports.Ui->RefreshStatusBar();
}

void ToggleSnap() {
  Glob.SnapOnMnu = !Glob.SnapOnMnu;
  MainVars.Ports.Ui->Redraw();
  MainVars.Ports.Ui->RefreshStatusBar();
}

void SnapUp() {
  SnapStepUp();
}

void SnapDown() {
  SnapStepDown();
}

// EXIT asks what closing the window asks, and the window closes (running the shutdown) only when
// the drawing may go.
void CloseMain() {
  if (OfferToSave()) MainVars.Ports.Ui->CloseMainWindow();
}

// In table order. A null procedure belongs to a subsystem that is not built yet.
const std::array<TComProcRow, BuiltInComCount> ComProcs = {{
    {"NEW", ComNew, nullptr},
    {"OPEN", ComOpen, nullptr},
    {"IMPORT", ComImport, nullptr},
    {"SAVE", ComSave, nullptr},
    {"SAVEAS", ComSaveAs, nullptr},
    {"EXPORT", ComExport, nullptr},
    {"EXPORTSEL", ComExportSel, nullptr},
    {"SET", ComSet, nullptr},
    {"PRINT", nullptr, nullptr},
    {"EXIT", CloseMain, "Usr:EXIT"},
    {"UNDO", ComUndo, nullptr},
    {"REDRAW", ViewRedraw, "Usr:Redraw"},
    {"ZOOMW", ComZoomWindow, nullptr},
    {"ZOOMIN", ComZoomIn, "Usr:ZoomIn"},
    {"ZOOMPR", ComZoomPr, "Usr:ZoomPreview"},
    {"ZOOMOBJ", ComZoomObj, "Usr:ZoomObject"},
    {"ZOOMLIM", ComZoomLim, "Usr:ZoomLimits"},
    {"LAYER", ComLayer, "Usr:Layer/Dir"},
    {"GRID", ToggleGrid, "Usr:Grid"},
    {"ORTHO", ToggleOrtho, "Usr:Ortho"},
    {"SNAP", ToggleSnap, "Usr:Snap"},
    {"SNAPUP", SnapUp, "Usr:SnapUp"},
    {"SNAPDN", SnapDown, "Usr:SnapDown"},
    {"POINT", ComPoint, nullptr},
    {"LINE", ComLine, nullptr},
    {"ARC", ComArc, nullptr},
    {"CIRCLE", ComCircle, nullptr},
    {"RECTANGLE", ComRectangle, nullptr},
    {"POLYLINE", ComPolyline, nullptr},
    {"DIMSTYLE", ComDimStyle, nullptr},
    {"DIMHOR", ComDimLinear, nullptr},
    {"DIMVERT", ComDimLinear, nullptr},
    {"DIMROT", ComDimLinear, nullptr},
    {"DIMANGLE", ComDimAngle, nullptr},
    {"DIMLEADER", ComDimLeader, nullptr},
    {"HATCH", ComHatch, nullptr},
    {"INTELIHATCH", ComInteliHatch, nullptr},
    {"CLIPCUT", ComClipCut, nullptr},
    {"CLIPCOPY", ComClipCopy, nullptr},
    {"CLIPPASTE", ComClipPaste, nullptr},
    {"DELETE", ComDelete, nullptr},
    {"MOVE", ComMove, nullptr},
    {"MOVETOCEN", ComMoveToCen, nullptr},
    {"ALIGN", ComAlign, nullptr},
    {"COPY", ComCopy, nullptr},
    {"COPYTOACTIVE", ComCopyToActive, nullptr},
    {"RECTARR", ComArrRect, nullptr},
    {"POLARARR", ComArrPolar, nullptr},
    {"ROTATE", ComRotate, nullptr},
    {"SCALE", ComScale, nullptr},
    {"SIZE", ComSize, nullptr},
    {"MIRROR", ComMirror, nullptr},
    {"CHANGELAYER", ComChangeLayer, nullptr},
    {"GROUP", ComGroup, nullptr},
    {"UNGROUP", ComUngroup, nullptr},
    {"CHANGESTART", ComChangeStart, nullptr},
    {"CHANGEDIR", ComChangeDir, nullptr},
    {"FILTR", ComFilter, nullptr},
    {"DIVIDE", ComDivide, nullptr},
    {"TRIM", ComTrim, nullptr},
    {"BREAK", ComBreak, nullptr},
    {"EXTEND", ComExtend, nullptr},
    {"FILLETONE", ComFilletOne, nullptr},
    {"FILLETALL", ComFilletAll, nullptr},
    {"FILLETOFFS", ComFilletOffset, nullptr},
    {"CHAMFERONE", ComChamferOne, nullptr},
    {"CHAMFERALL", ComChamferAll, nullptr},
    {"OFFSET", ComOffset, nullptr},
    {"WELD", ComWeld, nullptr},
    {"MARK", ComMark, nullptr},
    {"JOIN", ComJoin, nullptr},
    {"EXPLODE", ComExplode, nullptr},
    {"STYLE", ComStyle, nullptr},
    {"TEXT", ComNewText, nullptr},
    {"EDITTEXT", ComEditText, nullptr},
    {"TEXTTOPLINE", ComTextToPline, nullptr},
    {"CHANGETEXTS", nullptr, nullptr},
    {"ONETOEND", ComOneToEnd, nullptr},
    {"ONETOSTART", ComOneToStart, nullptr},
    {"TOEND", ComToEnd, nullptr},
    {"TOSTART", ComToStart, nullptr},
    {"TOPOS", ComToPos, nullptr},
    {"ORIGTOFRONT", ComOrigToFront, nullptr},
    {"STATISTIC", ComStatistic, nullptr},
    {"HISTORY", ComHistory, nullptr},
    {"TOOL", ComTool, nullptr},
    {"CONTOUR", ComContour, nullptr},
    {"MEANDR", ComMeandr, nullptr},
    {"INTELIMEANDR", nullptr, nullptr},
    {"BRIDGE", ComBridge, nullptr},
    {"DIST", ComDist, nullptr},
    {"POINTTOCIR", ComPointToCircle, nullptr},
    {"ADDCHAR", nullptr, nullptr},
    {"SORT", ComSort, nullptr},
    {"INFO", ComInfo, nullptr},
    {"SPEC", nullptr, nullptr},
    {"ENGRBLOCK", nullptr, nullptr},
    {"RELOADFONTS", ComReloadFonts, "Usr:RELOADFONTS"},
    {"OPEDIT", ComOpEdit, nullptr},
    {"OPDELETE", ComOpDelete, nullptr},
    {"SURFACE", ComSurface, nullptr},
}};

}  // namespace

const TComProcRow* FindComProc(const std::string& orig) {
  for (const TComProcRow& row : ComProcs) {
    if (orig == row.Orig) return &row;
  }
  return nullptr;
}
