// Glob: the settings and global state record of the program run.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "model/entities/par_text.h"
#include "model/geom/geometry.h"
#include "model/state/font_slots.h"
#include "model/state/log.h"
#include "model/state/tool_records.h"

constexpr int ToolLayerCount = 64;
constexpr int LayerCount = 68;
constexpr int LayerMat = 65;
constexpr int LayerUpin = 66;
constexpr int LayerKoty = 67;
constexpr int LayerOrig = 68;

// Colours are 32-bit 0x00BBGGRR.
using TColor = uint32_t;

struct TLayer {
  std::string Name;
  bool Show = false;
  bool Apply = false;
  TColor Color = 0;
  uint8_t Use = 0;  // 1 when at least one record at any depth lies on the layer
};

// Direction marks of one class of objects (Glob.Direct[1..5]).
constexpr int DirectCount = 5;
struct TDirect {
  bool Show = true;
  TColor Color = 0;
};

// Machining-order display: rapid moves, order numbers and their colours per kind.
struct TSort {
  bool Prejezdy = false;  // rapid moves shown
  bool Cisla = true;      // order numbers shown
  TColor PointColor = 65535;
  TColor PlineColor = 255;
  TColor TextColor = 16776960;
  TColor GroupColor = 65280;
  TColor SpaceColor = 16711935;  // 3D polylines; not kept in the settings file
  bool InGroup = false;          // the numbering runs inside a group
  int Index = 0;                 // the running order number
};

// What the drawing area shows (Glob.View): layer colours, tool widths at the top or the bottom of the
// cut, direction classes, or the current layer in machining order.
enum TView : uint8_t { vLayer, vToolUp, vToolDn, vDir, vSort };

// The zoom history holds 18 windows of four values (min x, min y, max x, max y); ZoomIndex names the
// first value of the newest one.
constexpr int ZoomArrSize = 72;
constexpr int ZoomIndexMax = 64;

// The contour dialog's side and direction choices.
enum class TContSide { Inside, Outside, Both };  // "Zevnitř / Vlevo", "Zvenčí / Vpravo", "Oboje"

// Fields of dialogs that the settings file keeps: their texts and choices as the dialogs are
// designed. Number fields keep the user's text ("0,03" stays with its comma until read).
struct TDialogFields {
  // HPGL input and output dialogs: steps per millimetre.
  std::string HpImpX = "80", HpImpY = "80";
  std::string HpExpX = "80.000", HpExpY = "80.000";
  // Choices of the EPS and HPGL dialogs kept for the run (not stored).
  bool EpsToArcs = true;        // "Na oblouky" (else "Na úsečky")
  bool HpInZero = true;         // "0,0 HPGL souřadnic" (else "Levý,spodní roh")
  bool HpOutChords = false;     // arcs as chords
  bool HpOutStepInfo = false;   // step information into the file
  bool HpOutOneFile = true;     // only File_A, no letter added to the name
  // The pen table: cell [file * 8 + pen] (file A..H, pen 1..8) names a layer "T1".."T64" or is
  // empty; File_A starts with T1..T8.
  std::array<std::string, 64> HpOutPens = {"T1", "T2", "T3", "T4", "T5", "T6", "T7", "T8"};

  // Keep the original objects ("Původní objekt zachovat") or delete them ("... smazat").
  bool RotateLeave = false;
  bool MirrorLeave = true;
  bool OffsetLeave = false;

  // Contour dialog.
  TContSide ContSide = TContSide::Outside;
  bool ContSousl = true;  // "Sousledně" (otherwise "Nesousledně")
  std::string ContAdd = "0";
  std::string ContDepth = "1";

  // Fill (pocket) dialog.
  std::string MeaAllErr = "0,03";
  std::string MeaThinErr = "0,03";
  std::string MeaHatAngle = "90";
  std::string MeaHatOver = "0.1";
  std::string MeaHatAdd = "0.05";
  bool MeaFinSousl = true;
  std::string SmallHatAngle = "135";
  std::string SmallHatOver = "0";
  std::string SmallHatAdd = "0";

  // Surface dialog: the choices of the last run ("where" 0 inside, 1 on the edge, 2 outside),
  // kept for the session only.
  int SurfEdgeMode = 1;
  bool SurfSousledne = true;
  bool SurfAlongY = false;

  // Export: the post of the last G-code export (PostDg's EditPost); DXF: groups as blocks, texts as
  // TEXT entities (DxfOutDg, kept for the run only).
  std::string ExportPost = "grbl";
  bool DxfOutBlocks = false;
  bool DxfOutTexts = false;
};

// A CAM operation link read from a drawing file ("OpParrent=" / "OpChild="): the record is a parent
// or a child of operation Op (0..99). Kept beside the record, with the record's arena generation so
// that a reused address is not taken for it, until the CAM operation list takes the links over.
struct TOpLink {
  Adr Rec = 0;
  uint32_t Generation = 0;
  uint8_t Op = 0;
  bool Child = false;
};

// One entry of an edit report: the record Orig was changed or replaced, and New now stands for it
// (Orig itself when it was changed in place); Temp is the command's working copy of Orig.
// Relations is what the operation list answered for Orig when the entry was made (OpOfObject), since
// a replaced Orig is gone by the time the report is applied.
struct TEditAdr {
  Adr Orig = 0;
  Adr Temp = 0;
  std::vector<Adr> New;
  std::vector<uint8_t> Relations;
};

// Every setting with its start-up default; later subsystems add their records here.
struct TGlob {
  std::string ProgramDir;  // the program folder, with no trailing '/'
  TLogRing LogRing;

  // The drawing's name (its file name without folder and extension) and its file as opened or saved
  // last; both empty while it has none. Its operation links as read from that file.
  std::string JmSouboru;
  std::string DrawingPath;
  std::vector<TOpLink> OpLinks;
  // The edit report of the running command (commands/edit_report.h): the first OpEditAdrCnt
  // entries are in use.
  std::vector<TEditAdr> OpEditAdr;
  int OpEditAdrCnt = 0;
  // The file history, oldest first, at most MaxFileHist full paths (commands/file_history.h).
  std::vector<std::string> FileHist;

  // General, stock and limits.
  std::string ProgramFont = "Tahoma";
  int ProgramFontSize = 15;  // pixels
  std::string GuiStyle = "Windows";
  uint8_t JobType = 0;
  uint8_t StockShape = 0;
  uint8_t StockOrigin = 1;
  Osy3D StockSize;
  int MID = 0;      // stock material identifier
  int ToolLoc = 0;  // tool opened into a layer: 0 ask, 1 from the library, 2 from the file
  int SinumStopMode = 0;
  Osy MinLim{0, 0};
  Osy MaxLim{300, 200};

  // Open, save and import dialogs start here (the current folder at start-up).
  std::string IniDirOpenSave;
  std::string IniDirImport;
  // IMPORT's placement (DxfInDg): the destination point, whether the file's origin (else the
  // lower-left corner of what was read) goes there, and whether a drawing's tools come too.
  Osy Dest{0, 0};
  bool DxfInZero = true;
  bool DxfInTools = false;

  // Screen colours, opacities (0..1) and pen widths.
  TColor BackColor = 0;
  TColor OutLimColor = 5263432;
  TColor GridColor = 255;
  TColor CrossHairColor = 16777215;
  TColor SelObjColor = 15780518;
  TColor PrevObjColor = 12639424;
  TColor OSnapColor = 65535;
  TColor PrevSelContColor = 15780518;
  TColor PrevSelSurfColor = 15780518;
  float SelObjOpac = 0.5f;
  float PrevObjOpac = 0.5f;
  float RapidsOpac = 0.5f;
  float CrossHairOpac = 1;
  float RasterOpac = 1;
  float OSnapOpac = 1;
  float ObjOpac = 1;
  float PrevSelContOpac = 0.7f;
  float PrevSelSurfOpac = 0.4f;
  int SelObjWidth = 5;
  int PrevObjWidth = 5;
  int RapidsWidth = 1;
  int ObjWidth = 1;
  int OsnapWidth = 2;
  int CrossHairWidth = 1;
  int RasterWidth = 1;
  int PrevSelContWidth = 5;
  bool Antialias = true;  // the drawing area painted antialiased; off for slow machines

  // Grid, snap, pointer and zoom.
  Osy GridStart{0, 0};
  Osy GridDist{10, 10};
  int GridType = 0;  // 0 points, 1 lines, 2 crosses
  Osy SnapStart{0, 0};
  Osy SnapDist{1, 1};
  Extended ASnapDist = 1;  // angle step, degrees
  Extended SnapRatio = 10;
  uint8_t SelectSize = 7;  // pick box, pixels (odd)
  uint8_t OsnapSize = 17;  // object-snap aperture, pixels (odd)
  uint8_t OsnapSymbSize = 10;
  Extended ZoomInRatio = 2;
  Extended PanRatio = 0.1L;
  Extended WheelRatio = 1.5L;
  bool WheelCheck = false;
  bool ZoomCenter = false;
  bool CheckUpdates = true;
  uint8_t CursorType = 0;  // 0 arrow, 1 cross, 2 arrow and cross

  // Switches of the "Zobrazení" menu: grid shown, orthogonal mode, grid snap, angle snap.
  bool GridOnMnu = false;
  bool OrthoOnMnu = false;
  bool SnapOnMnu = false;
  bool ASnapOnMnu = false;

  // Precision; the tolerances among these are the only ones besides Eps.
  std::string DecNum = "0.000";  // user's number format: "0." and n zeros
  Extended JoinTol = 0.01L;
  Extended OSExplode = 0.00625L;
  Extended InputFiltr = 0.1L;
  Extended MinOffsArc = 15.0L * Pi / 180.0L;  // radians
  Extended ErrorConv = 0.01L;                 // curve conversion tolerance of imports

  // Dimensions and hatching.
  bool DimGroup = true;
  bool DimLayerKot = true;
  std::string DimDecForm = "0.0";
  Extended DimArrowLen = 3;
  bool HatchGroup = false;
  bool HatchLayerKot = false;

  // Editing and CAM behaviour.
  bool ContGroup = false;
  bool ManipShowObj = false;
  uint8_t ViewPanelOps = 0;  // 0 "Nezobrazovat", 1 "Vždy viditelný", 2 "Skrývat"
  uint8_t ViewPanelLays = 1;
  uint8_t ViewPanelIcons = 1;
  uint8_t ViewPanelMenu = 1;
  bool AutoLayNum = false;
  bool AutoRegen = false;
  bool AutoLayRecalc = false;
  bool CopyCamOps = false;
  bool AutoApplyToolOpen = false;
  bool ShowNewFileDg = false;
  bool SaveBakFiles = true;
  std::string BakFilesDir;
  std::string GCodeEd;  // external editor of NC files
  bool ReadKdfCfg = true;
  bool DefMatToNewTool = true;
  int AutoSave = 5;  // minutes
  int MaxUndo = 4;
  int MaxFileHist = 10;
  int MaxShowLogCount = 800;
  bool TextEnv = true;  // draw text frames

  // The view: drawing coordinates of the area's bottom-left corner (ZoomMin) and of its top-right
  // corner as the last zoom set it (ZoomMax), the area's size and its top-left pixel, the scale in
  // pixels per millimetre, the zoom history and the view mode.
  Osy ZoomMin{0, 0};
  Osy ZoomMax{1000, 700};
  Osy Okno{1000, 700};
  Osy OknoStart{0, 0};
  Extended BoduNaMm = 1;
  uint8_t ZoomIndex = 0;
  std::array<Extended, ZoomArrSize> ZoomArr{};
  TView View = vLayer;
  // A picture under the drawing from the origin, its longer side BitmapSize millimetres long.
  bool BitmapUse = false;
  std::string BitmapFile;
  Extended BitmapSize = 100;

  std::array<TLayer, LayerCount + 1> TabLayer;  // [0] unused, 1..68
  uint8_t LayerDraw = LayerOrig;                // new records go here

  // Direction marks: [1] counter-clockwise closed, [2] clockwise closed, [3] open,
  // [4] self-crossing, [5] texts; [0] unused.
  std::array<TDirect, DirectCount + 1> Direct{
      {{}, {true, 255}, {true, 65280}, {true, 65535}, {true, 16711935}, {true, 16776960}}};
  bool Arrow = true;
  TSort Sort;

  // Operation panel filters.
  bool OpShowContours = true;
  bool OpShowPockets = true;
  bool OpShowSurfaces = true;
  // The CAM operation list's modes (cam/op_list.h): a new operation is being defined, an existing
  // one edited or regenerated, regenerated without dialogs; the drawing has operations.
  bool OpNew = false;
  bool OpEdit = false;
  bool OpRegen = false;
  bool OpCamOp = false;
  // The program was started with "debug": diagnostics that would flood the log are written too.
  bool DebugRun = false;

  // Styles of new texts and of dimension texts.
  ParText TextStyle;
  ParText DimTextStyle;
  // The working parameters of the text operations and the text dialog.
  ParText CurText;
  // The loaded stroke fonts (text/font_table.h); not a setting, so the defaults keep it.
  TFontTable FontTable;
  uint8_t SmallTool = 1;

  TDialogFields Dialogs;

  // Tools and machining: the 64 layer tools, the general parameters, the known materials and the
  // milling and turning tool types (src/cam sets their start-up values).
  TToolArr Tool;
  TSpolParObr SpolParObr;
  std::vector<TMaterial> Material;
  std::vector<TToolType> MillToolType;
  std::vector<TToolType> LatheToolType;
  // The tool and material library (cam/tool_library.h) and the tool types' last indexes as
  // "TTypeDef.ktf" keeps them (count - 1; -1 for an empty list).
  std::vector<TToolLib> ToolLib;
  int MillTypesLast = -1;
  int LatheTypesLast = -1;
};

// The layer table's start-up defaults (tool layers T1..T64 with their cycling colours).
void SetDefaultLayers(TGlob& glob);
// Every setting of Glob to its start-up default; the program folder, the log ring and the fonts stay.
void SetGlobDefaults(TGlob& glob);
// The style of new texts at start-up; fontName is the font of font slot 0.
ParText DefaultTextStyle(const std::string& fontName);
// Holds the settings to their ranges (after reading a settings section or the settings dialog).
void ClampSettings(TGlob& glob);
