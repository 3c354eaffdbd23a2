// TMainVars: the editor state record (lists, command progress, pointer mode, command line).
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "model/editor/snap_index.h"
#include "model/state/cam_op_list.h"
#include "model/state/cam_op_records.h"
#include "model/geom/geometry.h"
#include "model/records/arena.h"
#include "model/state/glob.h"
#include "platform/canvas.h"
#include "platform/font_service.h"
#include "platform/ports.h"
#include "platform/progress.h"
#include "platform/shared_library.h"

enum TMouseMove {
  mmNone, mmSel, mmCross, mmWin, mmLine, mmLineTg, mmArc, mmArcTg, mmCircle, mmRect,
  mmDragEnv, mmRotEnv, mmMirEnv, mmScalEnv, mmSizeEnv
};
enum TMouseDown { mdNone, mdCoord, mdSel, mdScale, mdSize };

// Object-snap state of the pointer.
struct TOsnapAuto {
  bool osNone = true;  // no snap kind is switched on
  bool osEnd = false, osMid = false, osInt = false, osCen = false, osPer = false, osTan = false;
  bool PointFound = false;  // the last search found a point
  bool Search = false;      // the running command wants object snap at its point prompts
  bool Enabled = false;     // object snap switched on ("Osnap", F11)
  uint8_t Index = 0;        // kind of the point the last search chose (TOsnapKind), 0 none
  uint8_t LastIndex = 0;    // the same, kept for the marker
  Osy LastPoint{1e5L, 1e5L};  // the chosen point; (1e5, 1e5) when none
};

struct TMouseMode {
  TMouseMove Move = mmCross, NextMove = mmCross;
  TMouseDown Down = mdNone, NextDown = mdNone;
  TOsnapAuto OsnapAuto;
};

struct TDrawPass;  // view/stroke.h
enum TTextTransform : uint8_t { ttMove, ttRotate, ttScale, ttMirror };

// What the model and the view ask of the text entity, which lies above them (src/text) because it
// strokes texts; InstallTextHooks (text/text_entity.h) sets them at start-up. Unset, a stroke
// text draws nothing and counts as met wherever its envelope is.
struct TTextHooks {
  // An SHP text's strokes in the pen the caller set.
  void (*DrawStrokes)(TDrawPass& pass, Adr text) = nullptr;
  // Whether an SHP text's strokes meet the box min..max.
  bool (*StrokesMeet)(Adr text, const Osy& min, const Osy& max) = nullptr;
  // The text's transforms (TEnText's): by a; about a by value; mirror about a..b. raw keeps the
  // selected marks. False when refused (the text unchanged).
  bool (*Transform)(Adr text, TTextTransform kind, const Osy& a, const Osy& b, Extended value, bool raw) = nullptr;
  bool (*NpropScale)(Adr text, const Osy& base, const Osy& scale) = nullptr;
  // The start of its first and the end of its last polyline; false for a text without any.
  bool (*StartEndPt)(Adr text, Osy& s, Osy& e) = nullptr;
  // Its strokes or outlines as polylines appended to the list; the text stays.
  void (*Explode)(Adr text, Adr& startAdr, Adr& endAdr) = nullptr;
};

// A glyph as closed polylines at the pen (0, 0): the bytes of each contour's polyline record.
struct TConvertedGlyph {
  bool Present = false;  // false: the face has no glyph for the character
  Extended Advance = 0;
  std::vector<std::vector<uint8_t>> Contours;
};
struct TGlyphCache {
  const TFontService* Service = nullptr;
  std::unordered_map<uint64_t, TConvertedGlyph> Glyphs;  // by face << 32 | character
};

// The ports of the running program; quiet defaults until a host installs its own.
struct TPorts {
  TUiHost* Ui;
  TDialogHost* Dialogs;
  TClock* Clock;
  TFontService* Fonts;  // system faces for outline texts; none until the program installs its own
  TProgress* Progress;  // long runs; the desktop program shows them
  TClipboard* Clipboard;  // CLIPCOPY, CLIPCUT and CLIPPASTE
};
TPorts DefaultPorts();
// The empty operation list the editor starts with.
TCamOpList* NoCamOps();

constexpr int MaxComInputs = 10;
constexpr int HistorySize = 100;

// The command table: 1..101 built-in commands, 102..201 plug-in commands USER0..USER99.
constexpr int BuiltInComCount = 101;
constexpr int ComTableSize = 201;
constexpr int PromptCount = 47;

// One command table entry (`Prikaz`).
struct TPrikaz {
  std::string Orig;      // canonical name, upper case
  std::string User;      // the user's alias; empty = none
  std::string MenuName;  // caption from ComSet.cfg; empty = the built-in caption
  std::string Short;     // shortcut text from ComSet.cfg; empty = the built-in shortcut
  bool Undo = false;     // take an undo snapshot when the command starts
  bool RBtnRep = true;   // Enter on an empty line may repeat it
};

// What a command's menu item shows; fixed when ComSet.cfg is read at start-up, so later edits
// of the table reach the menu only at the next start.
struct TMenuText {
  std::string Caption;
  std::string Shortcut;  // canonical key text ("Ctrl+S"), empty = none
};

// A section that another subsystem keeps in the drawing file (settings, tools, CAM operations ...):
// its writer appends its lines (UTF-8, no line ends), its reader scans the whole file (Windows-1250
// bytes) for its own keywords. Null until the subsystem registers them (document/kdf_sections.h).
struct TKdfSectionHooks {
  void (*Write)(bool pack, std::vector<std::string>& lines) = nullptr;
  void (*Read)(std::string_view file) = nullptr;
};
constexpr int KdfSectionCount = 6;

// One undo snapshot slot: a byte-exact copy of the drawing list (StartUndo, EndUndo) taken before
// the command Jmeno (canonical name) ran; empty Jmeno = an empty slot. With it the drawing's name
// and file, and the CAM operation list with its parents and children turned to the copies (its
// record index left empty until it is restored).
struct UndoRec {
  Adr StartUndo = 0, EndUndo = 0;
  std::string Jmeno;
  std::string JmSouboru, DrawingPath;
  TOpList Ops;
};
constexpr int UndoTabSize = 101;

// The fields of the array and align dialogs, kept as the user left them for the program run.
struct TEditDialogValues {
  std::string ColCount = "1", ColDist = "1", RowCount = "1", RowDist = "1";
  std::string PolarCount = "1", PolarAngle = "0";
  int AlignChoice = 6;  // the radio button checked, 0 TopLeft .. 8 BottomRight; BottomLeft
  bool AddEnvelope = false;
};

// Which linear dimension DIMHOR, DIMVERT and DIMROT make (the dispatcher sets it as they start).
enum class TDimLinMode : uint8_t { Horizontal, Vertical, Rotated };

struct TMainVars {
  // Lists (StartAdr, EndAdr): the drawing and the scratch lists of commands.
  Adr DataStart = 0, DataEnd = 0;
  Adr SaveStart = 0, SaveEnd = 0;
  // TRIM's cutting edges in the scratch list with their envelopes, measured once per command so
  // that a pick looks at no far edge again.
  struct TEdgeBox {
    Adr Edge = 0;
    Osy Min, Max;
  };
  std::vector<TEdgeBox> TrimEdges;
  Adr AreaStart = 0, AreaEnd = 0;
  Adr ViewStart = 0, ViewEnd = 0;

  // Polyline builder: base and write position inside its buffer.
  Adr AdrBasePline = 0, AdrPline = 0;

  // Command progress.
  std::array<std::string, MaxComInputs + 1> Command;  // [0] running command, [1..10] inputs
  int ComCnt = -1;
  std::string LastCom;
  std::string OrigText;
  // The input line as it stood when typed text would have made it longer than the limit: Enter
  // refuses that line whole instead of running what was cut off. Empty otherwise.
  std::string OverlongInput;
  Osy PickPoint, SavePick;
  // The segment under construction (ARC, POLYLINE) and the direction in which the polyline under
  // construction leaves its last point, in radians.
  Osy ArcStart, ArcEnd;
  Extended Tangent = 0;
  // POLYLINE's mode: both false = normal, UseTangArc = tangent arc, UseTangLine = tangent line.
  bool UseTangArc = false, UseTangLine = false;
  // The record POLYLINE is growing, the drawing's last one; 0 before its first point.
  Adr PlineGrow = 0;
  // A finished command's result (DIST's measure): the echo line keeps it after the clean-up and the
  // history records it after the input line. Empty when the command leaves none.
  std::string ComResult;
  Osy PosMouse, SavedPosMouse;
  TPixelPt NewPosPix;  // the pointer's pixel in the drawing area
  TMouseMode Mouse;

  // History ring of the last 100 lines; IndexList runs 1..100.
  std::array<std::string, HistorySize + 1> ArrList;
  int IndexList = 1;

  bool FileSaved = true;
  // The recovery file this run wrote or reopened (commands/auto_save.h); empty when none.
  std::string RecoveryFile;
  // The file history was read at start-up (not with a drawing or "debug" as the parameter).
  bool FileHistRead = false;

  // How many records of the drawing list stand on each layer 1..68, members of groups included
  // and groups themselves not: the layer panel's marks (TLayer.Use) are read from it
  // (model/editor/layers.cpp: RecalcLayerUse, LayerUseAppended).
  std::array<int32_t, LayerCount + 1> LayerRecords{};

  // The undo ring (model/editor/undo.h): UndoIndex is the slot the next snapshot goes to, UndoCount how many
  // snapshots can be undone, UndoRingSize how many slots the ring runs over (Glob.MaxUndo as the
  // ring last followed it; 0 before the first snapshot).
  std::array<UndoRec, UndoTabSize> UndoTab;
  int UndoIndex = 0;
  int UndoCount = 0;
  int UndoRingSize = 0;

  Osy SelEnv1, SelEnv2, SelEnv3, SelEnv4;
  bool SelEnvWhenRead = false;  // measured at the first ReadySelEnvelope

  // The command table, its menu texts and the prompts (filled by SetComTableDefaults, then
  // ComSet.cfg and the language file).
  std::array<TPrikaz, ComTableSize + 1> Prikaz;            // [0] unused
  std::array<TMenuText, BuiltInComCount + 1> MenuText;     // [0] unused
  std::array<std::string, PromptCount> Prompt;
  std::string PrSelObject;  // the prompt of every selection step
  // The plug-in's command entry ("UserCmd"); null while no plug-in is loaded.
  void (*UserCmd)() = nullptr;
  // The loaded plug-in library, from the first show to shutdown.
  TSharedLibrary PlugIn;
  // The drawing file's sections of other subsystems, in the order they are written.
  std::array<TKdfSectionHooks, KdfSectionCount> KdfSections;
  // The drawing file being written or read while the sections' hooks run (their log lines name it).
  std::string KdfFileName;

  // The tool editor's working copy of the 64 layer tools (Glob.Tool is the live table).
  TToolArr ToolCopy;
  // The layers whose tool, plunges or final depth the editor's last OK changed ([1..64]).
  std::array<bool, ToolCount + 1> ToolLayersChanged{};
  // The stock sizes last entered in the new-drawing wizard while the program runs (0 before any).
  Osy3D NewFileSizes{};

  // Texts of the command-line controls and panels.
  std::string ComLine1;
  bool ComLine1Error = false;  // ComLine1 shows an error: the UI shows it in the error colour
  std::string ComLine2 = "?>";
  std::string PanelSelect = "0";
  std::string LabelParam;
  std::string LabelCoord;  // the pointer's coordinates in the status bar
  std::string PanelSnap = "1.0000";  // the grid snap step
  std::string PanelASnap = "1.0";    // the angle step

  // Where the object snap search finds its candidates.
  TSnapIndex SnapIndex;

  TPorts Ports = DefaultPorts();

  // The CAM operation list the editing commands report to, and the operations one command run has
  // put on its regeneration list (COPY collects over all its target steps).
  TCamOpList* CamOps = NoCamOps();
  std::vector<int> OpsToReg;
  // The CAM operation list itself (cam/op_list.h) and its generators by OpType 1..5
  // (cam/op_generators.h); CamOps above is the list once the program installed it.
  TOpList OpList;
  std::array<TOpGenerator, OpTypeCount + 1> OpGenerators{};
  TEditDialogValues EditDialogs;

  // Glyphs of system faces converted to polylines once (text/outline_text.cpp), for the service
  // that gave them; its faces are listed again after RELOADFONTS, which empties it.
  TGlyphCache GlyphCache;
  TTextHooks TextHooks;

  // Dimensions.
  TDimLinMode DimLinearMode = TDimLinMode::Horizontal;
};
