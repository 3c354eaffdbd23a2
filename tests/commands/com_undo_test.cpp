// Tests of UNDO on the command line: the ring over typed sessions, every undoable command undone to
// the byte, the "Zpět" menu item, and a command refused when its snapshot cannot be taken.
#include <gtest/gtest.h>

#include <algorithm>

#include "../model/drawing_images.h"
#include "command_fixture.h"
#include "commands/command_procs.h"
#include "commands/menu_layout.h"
#include "document/kdf_writer.h"
#include "model/editor/undo.h"
#include "platform/text_files.h"

namespace {

using UndoCommandTest = CommandTest;

std::vector<std::string> DrawingImages() {
  return RecordImages(MainVars.DataStart);
}

// The drawing as its file would hold it, without the time it was written.
std::string DrawingFile() {
  std::string text = DrawingFileText(true, false);
  for (const char* stamp : {"Date=", "Time="}) {
    const size_t at = text.find(stamp);
    if (at != std::string::npos) text.erase(at, text.find('\n', at) + 1 - at);
  }
  return text;
}

// With MaxUndo 4, six commands and four UNDOs give back the drawings before commands 6, 5, 4 and
// 3; the fifth UNDO has nothing left and changes nothing.
TEST_F(UndoCommandTest, FourUndosOfSixCommandsThenNothingToUndo) {
  Glob.MaxUndo = 4;
  const std::vector<std::vector<std::string>> commands = {
      {"POINT", "1 1"}, {"LINE", "0 0", "5 0", "5 5", ":esc"},
      {"POINT", "2 2"}, {"LINE", "1 1", "@3 0", ""},
      {"POINT", "3 3"}, {"LINE", "9 9", "8 8", ""}};
  std::vector<std::vector<std::string>> before;
  for (const std::vector<std::string>& lines : commands) {
    before.push_back(DrawingImages());
    TypeAll(lines);
  }
  for (size_t command = 6; command >= 3; --command) {
    Logged.clear();
    Type("UNDO");
    EXPECT_EQ(Logged, (std::vector<std::string>{"Usr:UNDO", "Sys:ComUndo Start", "Sys:ComUndo End"}));
    EXPECT_EQ(DrawingImages(), before[command - 1]) << "before command " << command;
    EXPECT_FALSE(MainVars.FileSaved);
  }
  const std::vector<std::string> last = DrawingImages();
  MainVars.FileSaved = true;
  Logged.clear();
  Type("UNDO");
  EXPECT_EQ(Logged, (std::vector<std::string>{"Usr:UNDO", "Sys:ComUndo Start", "Err:nothing to undo",
                                              "Sys:ComUndo End"}));
  EXPECT_EQ(DrawingImages(), last);
  EXPECT_TRUE(MainVars.FileSaved) << "nothing undone, nothing changed";
  EXPECT_EQ(MainVars.ComCnt, -1);
  EXPECT_EQ(MainVars.ComLine2, "?>");
}

TEST_F(UndoCommandTest, UndoAfterLineRemovesTheWholeChain) {
  AddSeedDrawing(MainVars.DataStart, MainVars.DataEnd);
  const std::vector<std::string> seed = DrawingImages();
  TypeAll({"LINE", "0 0", "10 0", "10 10", "0 10", "0 0", ""});
  ASSERT_EQ(DrawingImages().size(), seed.size() + 4);
  Type("UNDO");
  EXPECT_EQ(DrawingImages(), seed);
}

// A session that runs one undoable command: its lines, the file its open dialog is answered with,
// and whether it alters the seed drawing.
struct TUndoableRun {
  const char* Command;
  std::vector<std::string> Lines;
  bool Changes;
  std::string OpenPath = "";
};

// Answers every open dialog with the run's file, and the array and align dialogs with two
// elements each way.
struct TOpenDialogs : TRecordingDialogs {
  std::string Path;
  bool OpenFile(const std::string&, const std::string&, std::string& path) override {
    path = Path;
    return true;
  }
  bool ShowForm(TDialogForm& form) override {
    if (form.Name == "ContourDg" || form.Name == "DxfInDg") return true;  // the defaults
    if (form.Name == "SortDg") {  // every option on the seed's layers, one "Start"
      for (TFormField& field : form.Fields) {
        if (field.Control == "EditLayer") field.Value = "T3 T4 T5 T6 T7 T12";
        if (field.Control.rfind("ChBox", 0) == 0) field.Value = "TRUE";
      }
      form.Press("BitBtnStart", form);
      return false;
    }
    if (form.Name != "ArrRectDg" && form.Name != "ArrPolarDg" && form.Name != "AlignDg") return false;
    for (TFormField& field : form.Fields) {
      if (field.Control == "EditColCount" || field.Control == "EditRowCount" || field.Control == "EditCount") {
        field.Value = "2";
      }
      if (field.Control == "EditAngle") field.Value = "90";
    }
    return true;
  }
};

// Every undoable command that has a procedure, run from the seed drawing and undone, leaves the
// drawing byte for byte as before, with its file and operation links, and it saves as before. Each new undoable command
// needs its row here.
TEST_F(UndoCommandTest, EveryUndoableCommandIsUndoneToTheByte) {
  const std::string kdf = std::string(QM_TEST_DATA_DIR) + "/kdf/";
  const TUndoableRun runs[] = {
      {"NEW", {"NEW"}, true},
      {"OPEN", {"OPEN"}, true, kdf + "one_line.kdf"},
      {"OPEN", {"OPEN"}, true, kdf + "missing.kdf"},  // leaves an empty, unnamed drawing
      {"IMPORT", {"IMPORT"}, true, std::string(QM_TEST_DATA_DIR) + "/dxf/entities.dxf"},
      {"IMPORT", {"IMPORT"}, true, kdf + "one_line.kdf"},
      {"POINT", {"POINT", "3 4"}, true},
      {"POINT", {"POINT", "nonsense"}, false},
      {"LINE", {"LINE", "0 0", "10 0", "@0 5", ":esc"}, true},
      {"LINE", {"LINE", "0 0", ":esc"}, true},  // Escape saves the selection marks into every record
      {"USER0", {"USER0"}, false},              // a plug-in command, here without a plug-in
      {"ARC", {"ARC", "0 0", "10 0", "5"}, true},
      {"CIRCLE", {"CIRCLE", "1 1", "D4"}, true},
      {"RECTANGLE", {"RECTANGLE", "0 0", "3 2"}, true},
      {"POLYLINE", {"POLYLINE", "0 0", "10 0", "", "T", "20 10", ":esc"}, true},
      {"POLYLINE", {"POLYLINE", "0 0", ":esc"}, true},  // the point record it starts with
      {"POINTTOCIR", {"POINTTOCIR", "P", ""}, true},    // the seed's marks as saved, circles or not
      {"TEXT", {"TEXT", "1 2", "Ab"}, true},
      {"TEXT", {"TEXT", "", ":esc"}, true},
      {"TEXTTOPLINE", {"TEXTTOPLINE", "P", ""}, true},  // the seed's text, if marked, exploded
      {"EDITTEXT", {"EDITTEXT", "P", ""}, true},        // its dialog answered by Cancel
      // The selection edits on the seed's point (the one record its marks saved); a selection step
      // saves every record's marks, so even an edit that is refused changes the bytes.
      {"DELETE", {"DELETE", "P", ""}, true},
      {"CLIPCUT", {"CLIPCUT", "P", "", "0 0"}, true},
      {"CLIPPASTE", {"CLIPPASTE", "5 5"}, true},  // what the cut above left on the clipboard
      {"MOVE", {"MOVE", "P", "", "0 0", "10 5"}, true},
      {"MOVETOCEN", {"MOVETOCEN", "P", "", ""}, true},
      {"ALIGN", {"ALIGN", "P", "", "7 7"}, true},
      {"COPY", {"COPY", "P", "", "0 0", "10 0", "20 0", ""}, true},
      {"COPYTOACTIVE", {"COPYTOACTIVE", "P", ""}, true},
      {"RECTARR", {"RECTARR", "P", ""}, true},
      {"POLARARR", {"POLARARR", "P", "", "0 0"}, true},
      {"ROTATE", {"ROTATE", "P", "", "0 0", "90"}, true},
      {"MIRROR", {"MIRROR", "P", "", "0 0", "10 0"}, true},
      {"SCALE", {"SCALE", "P", "", "0 0", "2"}, true},  // a point has no envelope to scale
      {"SIZE", {"SIZE", "P", "", "20 ?"}, true},
      {"CHANGELAYER", {"CHANGELAYER", "P", "", "T9"}, true},
      {"GROUP", {"GROUP", "P", ""}, true},
      {"UNGROUP", {"UNGROUP", "P", ""}, true},  // the point is no group
      {"CONTOUR", {"CONTOUR", "P", ""}, true},  // the point's circle
      {"MEANDR", {"MEANDR", "P", ""}, true},    // its question or dialog answered No / Cancel
      {"SURFACE", {"SURFACE", "P", ""}, true},  // its dialog answered Cancel
      {"ORIGTOFRONT", {"ORIGTOFRONT"}, false},  // the seed's one Orig record is its last already
      {"OPEDIT", {"OPEDIT", "P", ""}, true},    // no generator for the seed's operations
      {"OPDELETE", {"OPDELETE"}, false},        // no operation current in the panel
      // The polyline edits: picks on the seed's closed polyline; "P" selects the seed's point (the
      // selection saved into the records changes them even where the point is left alone).
      {"BREAK", {"BREAK", "5 0", "5 0", ""}, true},
      {"TRIM", {"TRIM", "", "5 0", ""}, true},
      {"EXTEND", {"EXTEND", "", "5 0", ""}, true},
      {"FILLETONE", {"FILLETONE", "1", "5 0", ""}, true},
      {"CHAMFERONE", {"CHAMFERONE", "1", "5 0", ""}, true},
      {"FILLETALL", {"FILLETALL", "1", "P", ""}, true},
      {"CHAMFERALL", {"CHAMFERALL", "1", "P", ""}, true},
      {"FILLETOFFS", {"FILLETOFFS", "1", "P", ""}, true},
      {"OFFSET", {"OFFSET", "1", "P", "", "5 5", ""}, true},
      {"EXPLODE", {"EXPLODE", "P", ""}, true},
      {"JOIN", {"JOIN", "P", ""}, true},
      {"WELD", {"WELD", "P", ""}, true},
      {"DIVIDE", {"DIVIDE", "P", ""}, true},
      {"MARK", {"MARK", "3", "P", ""}, true},
      {"CHANGEDIR", {"CHANGEDIR", "P", ""}, true},
      {"CHANGESTART", {"CHANGESTART", "10 0", ""}, true},
      {"FILTR", {"FILTR", "P", ""}, true},  // its dialog answered by Cancel
      {"SORT", {"SORT"}, true},
      {"TOSTART", {"TOSTART", "P", ""}, true},  // the saved selection changes even the first record
      {"TOEND", {"TOEND", "P", ""}, true},
      {"ONETOSTART", {"ONETOSTART", "P", ""}, true},
      {"ONETOEND", {"ONETOEND", "P", ""}, true},
      {"TOPOS", {"TOPOS", "P", "", "2"}, true},
      {"BRIDGE", {"BRIDGE", "1", "5 0", ""}, true},  // the seed's T7 triangle, cut on its first side
      {"DIMHOR", {"DIMHOR", "0 0", "10 0", "5 5", ""}, true},
      {"DIMVERT", {"DIMVERT", "0 0", "0 10", "5 5", ""}, true},
      {"DIMROT", {"DIMROT", "0 0", "10 10", "0 10", ""}, true},
      {"DIMANGLE", {"DIMANGLE", "0 0", "10 0", "0 10", "5 5", ""}, true},
      {"DIMLEADER", {"DIMLEADER", "0 0", "10 10", "", "A"}, true},
      {"HATCH", {"HATCH", "P", "", "1", "0"}, true},              // the seed's point: no outline
      {"INTELIHATCH", {"INTELIHATCH", "1", "0", "-500 -500", ""}, false},  // no area there
  };
  for (int no = 1; no <= BuiltInComCount; ++no) {
    const TComProcRow* row = FindComProc(BuiltInCom[no].Name);
    if (!BuiltInCom[no].Undo || row == nullptr || row->Proc == nullptr) continue;
    const bool covered = std::any_of(std::begin(runs), std::end(runs), [&](const TUndoableRun& r) {
      return row->Orig == std::string(r.Command);
    });
    EXPECT_TRUE(covered) << row->Orig << " is undoable: add a session of it to this table";
  }
  TOpenDialogs dialogs;
  MainVars.Ports.Dialogs = &dialogs;
  for (const TUndoableRun& run : runs) {
    SCOPED_TRACE(std::string(run.Command) + ", last line " + run.Lines.back() + " " + run.OpenPath);
    ClearUndo();
    FreeList(MainVars.DataStart, MainVars.DataEnd);
    AddSeedDrawing(MainVars.DataStart, MainVars.DataEnd);
    MainVars.OpList = TOpList{};
    AddSeedOpLinks(MainVars.DataStart);
    Glob.DrawingPath = "/drawings/seed.kdf";
    Glob.JmSouboru = "seed";
    const std::vector<std::string> seed = DrawingImages();
    const std::vector<std::string> links = OpLinkImages(MainVars.DataStart);
    const std::string file = DrawingFile();
    dialogs.Path = run.OpenPath;
    TypeAll(run.Lines);
    EXPECT_EQ(UndoNextName(), run.Command);
    EXPECT_EQ(DrawingImages() != seed, run.Changes);
    Type("UNDO");
    EXPECT_EQ(DrawingImages(), seed);
    EXPECT_EQ(OpLinkImages(MainVars.DataStart), links);
    EXPECT_EQ(DrawingFile(), file);
    EXPECT_EQ(Glob.DrawingPath, "/drawings/seed.kdf");
    EXPECT_EQ(Glob.JmSouboru, "seed");
    EXPECT_EQ(MainVars.UndoCount, 0);
  }
}

TMenuItemState UndoItem() {
  TMenuEntry entry;
  EXPECT_TRUE(FindMenuEntry("UNDO", entry));
  return MenuItemState(entry);
}

// "Zpět" can be chosen only with something to undo, and names the command the next UNDO reverts
// by its alias.
TEST_F(UndoCommandTest, UndoMenuItemFollowsTheRing) {
  LoadComSetBytes({"STARTCOM", "POINT=Bod=PO=TRUE", Utf8ToCp1250("LINE=Úsečka=L=TRUE"),
                   Utf8ToCp1250("UNDO=Zpět=U=TRUE=Ctrl+Z")});
  const std::pair<std::vector<std::string>, std::string> steps[] = {
      {{}, ""},   {{"PO", "1 1"}, "Zpět PO"}, {{"L", "0 0", "1 0", ""}, "Zpět L"}, {{"U"}, "Zpět PO"},
      {{""}, ""},  // an empty line repeats U
  };
  for (const auto& [lines, caption] : steps) {
    TypeAll(lines);
    const TMenuItemState state = UndoItem();
    EXPECT_EQ(state.Enabled, !caption.empty());
    EXPECT_EQ(state.Caption, caption.empty() ? "Zpět" : caption);
  }
  TMenuEntry line;
  ASSERT_TRUE(FindMenuEntry("LINE", line));
  EXPECT_TRUE(MenuItemState(line).Enabled);
  EXPECT_EQ(MenuItemState(line).Caption, "Úsečka");
}

TEST_F(UndoCommandTest, UndoItemNamesACommandWithoutAliasByItsName) {
  Type("POINT");
  EXPECT_EQ(UndoItem().Caption, "Zpět POINT");
}

// Fills every byte of the arena the allocator can hand out.
void FillArena() {
  for (int32_t size = 1 << 30; size >= 8; size /= 2) {
    while (ArenaAlloc(size) != 0) {
    }
  }
}

// A command whose snapshot cannot be taken does not run: it could not be undone.
TEST_F(UndoCommandTest, CommandWithoutRoomForItsSnapshotIsNotRun) {
  AddSeedDrawing(MainVars.DataStart, MainVars.DataEnd);
  const std::vector<std::string> seed = DrawingImages();
  FillArena();
  Type("POINT");
  EXPECT_EQ(Logged, (std::vector<std::string>{"Usr:POINT",
                                              "Err:Not enough memory for an undo snapshot, POINT not run"}));
  EXPECT_EQ(Dialogs.Messages, std::vector<std::string>{"Neprovedeno, pro krok Zpět chybí paměť."});
  EXPECT_EQ(MainVars.ComCnt, -1);
  EXPECT_EQ(MainVars.ComLine2, "?>");
  EXPECT_EQ(DrawingImages(), seed);
  EXPECT_TRUE(MainVars.FileSaved);
  Type("1 1");  // not a point for POINT: no command runs
  EXPECT_EQ(DrawingImages(), seed);
}

}  // namespace
