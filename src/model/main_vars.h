// TMainVars: the editor state record (lists, command progress, pointer mode, command line).
#pragma once
#include <array>
#include <string>

#include "model/arena.h"
#include "model/geometry.h"
#include "platform/ports.h"

enum TMouseMove {
  mmNone, mmSel, mmCross, mmWin, mmLine, mmLineTg, mmArc, mmArcTg, mmCircle, mmRect,
  mmDragEnv, mmRotEnv, mmMirEnv, mmScalEnv, mmSizeEnv
};
enum TMouseDown { mdNone, mdCoord, mdSel, mdScale, mdSize };

// Object-snap state of the pointer; the snap kinds arrive with pointer input.
struct TOsnapAuto {
  bool Search = false;  // the running command wants object snap at its point prompts
};

struct TMouseMode {
  TMouseMove Move = mmCross, NextMove = mmCross;
  TMouseDown Down = mdNone, NextDown = mdNone;
  TOsnapAuto OsnapAuto;
};

// The ports of the running program; quiet defaults until a host installs its own.
struct TPorts {
  TUiHost* Ui;
  TDialogHost* Dialogs;
  TClock* Clock;
};
TPorts DefaultPorts();

constexpr int MaxComInputs = 10;
constexpr int HistorySize = 100;

struct TMainVars {
  // Lists (StartAdr, EndAdr): the drawing and the scratch lists of commands.
  Adr DataStart = 0, DataEnd = 0;
  Adr SaveStart = 0, SaveEnd = 0;
  Adr AreaStart = 0, AreaEnd = 0;
  Adr ViewStart = 0, ViewEnd = 0;

  // Polyline builder: base and write position inside its buffer.
  Adr AdrBasePline = 0, AdrPline = 0;

  // Command progress.
  std::array<std::string, MaxComInputs + 1> Command;  // [0] running command, [1..10] inputs
  int ComCnt = -1;
  std::string LastCom;
  std::string OrigText;
  Osy PickPoint, SavePick;
  Osy PosMouse, SavedPosMouse;
  TMouseMode Mouse;

  // History ring of the last 100 lines; IndexList runs 1..100.
  std::array<std::string, HistorySize + 1> ArrList;
  int IndexList = 1;

  bool FileSaved = true;
  Osy SelEnv1, SelEnv2, SelEnv3, SelEnv4;

  // Texts of the command-line controls and panels.
  std::string ComLine1;
  std::string ComLine2 = "?>";
  std::string PanelSelect = "0";
  std::string LabelParam;

  TPorts Ports = DefaultPorts();
};
