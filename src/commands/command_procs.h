// The procedure map: which procedure runs each command of the table, and the procedures built so far.
#pragma once
#include <string>

#include "commands/command_steps.h"

struct TComProcRow {
  const char* Orig;
  TComProc Proc;          // null: the command's subsystem is not built yet, starting it ends at once
  const char* DirectLog;  // non-null: a one-step command whose menu item writes this line and runs
                          // Proc at once, leaving a running command alone (view operations, EXIT ...)
};

// The row of a built-in command; null for an unknown name and for the plug-in commands.
const TComProcRow* FindComProc(const std::string& orig);

void ComPoint();
void ComLine();
void ComArc();
void ComCircle();
void ComRectangle();
void ComPolyline();
void ComPointToCircle();
void ComNewText();
void ComTextToPline();
void ComStyle();
void ComDimStyle();   // commands/com_dim.cpp
void ComDimLinear();
void ComDimAngle();
void ComDimLeader();
void ComHatch();  // commands/com_hatch.cpp
void ComInteliHatch();
void ComTool();  // commands/tool_dialog.cpp
void ComContour();  // commands/com_contour.cpp
void ComMeandr();  // commands/com_pocket.cpp
void ComSurface();  // commands/com_surface.cpp
void ComEditText();
void ComDist();
void ComHistory();
void ComZoomWindow();
void ComNew();
void ComOpen();
void ComImport();
void ComSave();
void ComSaveAs();
void ComUndo();
void ComReloadFonts();
void ComDelete();
void ComClipCut();
void ComClipCopy();
void ComClipPaste();
void ComMove();
void ComMoveToCen();
void ComAlign();
void ComCopy();
void ComCopyToActive();
void ComArrRect();
void ComArrPolar();
void ComRotate();
void ComMirror();
void ComScale();
void ComSize();
void ComChangeLayer();
void ComGroup();
void ComUngroup();
void ComChangeStart();
void ComChangeDir();
void ComDivide();
void ComTrim();
void ComBreak();
void ComExtend();
void ComFilletOne();
void ComFilletAll();
void ComFilletOffset();
void ComChamferOne();
void ComChamferAll();
void ComOffset();
void ComWeld();
void ComMark();
void ComJoin();
void ComExplode();
void ComFilter();
void ComOrigToFront();
void ComSort();
void ComToStart();
void ComToEnd();
void ComOneToStart();
void ComOneToEnd();
void ComToPos();
void ComBridge();
void ComInfo();
void ComSet();
