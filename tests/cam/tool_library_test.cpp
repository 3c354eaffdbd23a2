// The tool library file, the tool types file and the library tool exports: round trips, what a
// damaged file keeps, and the imports of what the exports write.
#include <filesystem>

#include "cam/tool_library.h"
#include "platform/text_files.h"
#include "tool_fixture.h"

namespace {

// Passes each line through Utf8ToCp1250 and ends it with CR LF, so two line lists can be compared
// as the bytes a saved file would hold.
std::string FileOf(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += Utf8ToCp1250(line) + "\r\n";
  return bytes;
}

// Each test gets its own directory under the gtest temp dir, named after the test. It is emptied
// before and after the test so that files from an earlier run are never read back.
class ToolLibTest : public ToolTest {
 protected:
  void SetUp() override {
    ToolTest::SetUp();
    // Runs after the base setup. The tests below expect it to leave five library tools with TIDs 0
    // to 4 in Glob.ToolLib.
    InitToolLib();
    Dir = std::filesystem::path(testing::TempDir()) /
          ("qm_lib_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Clears what a crashed earlier run may have left under the same name before the directory is
    // made again.
    std::filesystem::remove_all(Dir);
    std::filesystem::create_directories(Dir);
  }
  void TearDown() override {
    std::filesystem::remove_all(Dir);
    ToolTest::TearDown();
  }
  std::string Path(const std::string& name) const { return (Dir / name).string(); }
  std::filesystem::path Dir;
};

// Changes fields in the global library and adds a second material. It writes both, then reads them
// into fresh lists that hold only the default material. The checks show which values the reader
// keeps and which it resets.
TEST_F(ToolLibTest, DefaultLibraryReadsBackWithItsTablesReset) {
  Glob.ToolLib[1].Material[0].Vystup.LaserTime = 2.5L;
  Glob.ToolLib[1].Material[0].Tech.N = 12345;
  Glob.ToolLib[1].Tool.Pruchod[1].Hloubka = 3;
  Glob.Material.push_back(Glob.Material[0]);
  Glob.Material[1].Jmeno = "Hliník";
  Glob.Material[1].MID = 1;
  Glob.Material[1].TID = 7;
  Glob.Material[1].Zapich[2].Method = 3;
  // The file text is built from the globals as they stand after the changes above, in CP1250 with
  // CR LF endings.
  const std::string file = FileOf(ToolLibLines(Glob.Material, Glob.ToolLib));

  // The reader appends the file's materials after this entry, so "Hliník" lands at index 1 and the
  // list ends with two entries.
  std::vector<TMaterial> materials{TMaterial{}};
  materials[0].Jmeno = "Výchozí materiál";
  std::vector<TToolLib> lib;
  ASSERT_TRUE(ReadToolLib(file, materials, lib));
  ASSERT_EQ(lib.size(), 5u);
  for (size_t k = 0; k < lib.size(); ++k) {
    // The default tools are named by diameter: k = 0 gives "Fréza válc. 2mm" with SpodniPrumer 2,
    // and k = 4 gives 6 mm.
    EXPECT_EQ(lib[k].Tool.JmNastroje, "Fréza válc. " + std::to_string(k + 2) + "mm");
    EXPECT_EQ(lib[k].Tool.MatNastroje, "Slinutý karbid");
    EXPECT_EQ(lib[k].Tool.SpodniPrumer, k + 2);
    EXPECT_EQ(lib[k].Tool.VyskaKuzele, 8);
    EXPECT_EQ(lib[k].Tool.TID, static_cast<int>(k));
    ASSERT_EQ(lib[k].Material.size(), 1u);
    EXPECT_EQ(lib[k].Material[0].Jmeno, "Výchozí materiál");
  }
  // The depth of 3 set on pass 1 is not read back. The pass reads as FreeDepth, and the feed of 5
  // stays.
  EXPECT_EQ(lib[1].Tool.Pruchod[1].Hloubka, FreeDepth);
  EXPECT_EQ(lib[1].Tool.Pruchod[1].Posuv, 5);
  // A LaserTime of 2.5 comes back as 2, so the stored value is whole.
  EXPECT_EQ(lib[1].Material[0].Vystup.LaserTime, 2);
  EXPECT_EQ(lib[1].Material[0].Tech.N, 12345);
  // The material list's own plunge sets and tool identifiers are not read back.
  ASSERT_EQ(materials.size(), 2u);
  EXPECT_EQ(materials[1].Jmeno, "Hliník");
  EXPECT_EQ(materials[1].MID, 1);
  EXPECT_EQ(materials[1].TID, -1);
  EXPECT_EQ(materials[1].Zapich[2].Method, 0);
  // Written again, the file is the same but for what is not read back.
  Glob.ToolLib[1].Material[0].Vystup.LaserTime = 2;
  Glob.Material[1].TID = -1;
  Glob.Material[1].Zapich[2].Method = 0;
  EXPECT_EQ(FileOf(ToolLibLines(materials, lib)), FileOf(ToolLibLines(Glob.Material, Glob.ToolLib)));
}

TEST_F(ToolLibTest, LibraryFileLayout) {
  // One library tool is enough to check where the material list ends and the library record
  // begins.
  const std::vector<std::string> lines = ToolLibLines(Glob.Material, {Glob.ToolLib[0]});
  const std::vector<std::string> head(lines.begin(), lines.begin() + 6);
  EXPECT_EQ(head, (std::vector<std::string>{"[Kestra tool material library file]", "[MatLib]=1", "[MatDef]=0",
                                            "  MatName=Výchozí materiál", "  MID=0", "  TID=-1"}));
  // Gives the index of the first line equal to the argument, or lines.size() when none is equal.
  // The order checks below compare these indexes.
  auto at = [&](const std::string& line) { return std::find(lines.begin(), lines.end(), line) - lines.begin(); };
  EXPECT_LT(at("    AirBlowUse=FALSE"), at("[EndMatLib]"));
  // The air-blow key is spelt differently here: inside the library record it is looked up with a
  // lower-case "u".
  EXPECT_GT(at("    AirBlowuse=FALSE"), at("[LibRecord]=0"));
  EXPECT_EQ(lines[static_cast<size_t>(at("    Ae=25.0"))], "    Ae=25.0");
  // A library tool's plunge blocks follow its material's end line.
  EXPECT_EQ(lines[static_cast<size_t>(at("  [EndMatDef]") + 1)], "  [PlungeDef]=0");
  // The file closes with the record's end line followed by the library's end line.
  EXPECT_EQ(lines.back(), "[EndToolLib]");
  EXPECT_EQ(lines[static_cast<size_t>(at("[EndToolLib]") - 1)], "[EndLibRecord]");
}

// Each damaged file stops at its fault and keeps what came before.
TEST_F(ToolLibTest, StructureErrorsStopReadingAndKeepWhatWasRead) {
  // A valid start holding one material at index 1 and one tool record with one material. It uses
  // LF endings, so the reader also accepts lines without CR.
  const std::string good = "[MatLib]=2\n[MatDef]=1\nMatName=Ocel\n[EndMatLib]\n[ToolLib]=1\n[LibRecord]=0\n"
                           "[ToolDef]\nToolName=A\nMatCount=1\n[EndToolDef]\n";
  // Materials and Tools are the list sizes expected after the read stops at the fault.
  struct TCase {
    const char* Name;
    std::string Text;
    size_t Materials;
    size_t Tools;
  } cases[] = {
      {"material before any tool", "[MatLib]=1\n[EndMatLib]\n[MatDef]=0\n[ToolLib]=1\n", 1, 0},
      {"tool definition before any tool", "[EndMatLib]\n[ToolLib]=1\n[ToolDef]\nToolName=X\n", 1, 1},
      {"material index past the list", "[MatLib]=1\n[MatDef]=1\nMatName=X\n", 1, 0},
      {"negative material index", "[MatLib]=1\n[MatDef]=-1\n", 1, 0},
      {"huge material count", "[MatLib]=10001\n", 1, 0},
      {"huge tool count", "[EndMatLib]\n[ToolLib]=99999999\n", 1, 0},
      {"library record past the list", good + "[LibRecord]=1\n", 2, 1},
      {"tool material past its count", good + "[MatDef]=1\n", 2, 1},
      {"huge tool material count", good + "[LibRecord]=0\n[ToolDef]\nMatCount=20000\n", 2, 1},
      {"plunge set 6", good + "[MatDef]=0\n[EndMatDef]\n[PlungeDef]=6\n", 2, 1},
      {"plunge set without a material", good + "[LibRecord]=0\n[PlungeDef]=0\n", 2, 1},
  };
  // Each case starts from the global list, which holds only the default material, and an empty
  // library. Any growth therefore comes from the case's own lines.
  for (const TCase& c : cases) {
    std::vector<TMaterial> materials = Glob.Material;
    std::vector<TToolLib> lib;
    EXPECT_FALSE(ReadToolLib(c.Text, materials, lib)) << c.Name;
    EXPECT_EQ(materials.size(), c.Materials) << c.Name;
    EXPECT_EQ(lib.size(), c.Tools) << c.Name;
  }
  // The bare good text reads without error, so each case above fails on its added line.
  std::vector<TMaterial> materials = Glob.Material;
  std::vector<TToolLib> lib;
  ASSERT_TRUE(ReadToolLib(good, materials, lib));
  EXPECT_EQ(materials[1].Jmeno, "Ocel");
  EXPECT_EQ(lib[0].Tool.JmNastroje, "A");
}

TEST_F(ToolLibTest, DamagedFileIsKeptAsideAndTheLibraryStillComesUp) {
  // The full default library is written first and then cut, so the header still announces five
  // tools.
  const std::string text = FileOf(ToolLibLines(Glob.Material, Glob.ToolLib));
  // Cut in the middle of the fourth tool and a fault right after.
  const std::string cut = text.substr(0, text.find("[LibRecord]=3")) + "[LibRecord]=3\r\n[MatDef]=5\r\n";
  // The damaged text is put on disk under the library's name, for FileToToolLib to load.
  WriteFileAtomic(Path("ToolLib.klf"), cut);
  Glob.ToolLib.clear();
  EXPECT_FALSE(FileToToolLib(Path("ToolLib.klf")));
  // Exactly one message is shown, and it is the damaged-library text.
  EXPECT_EQ(Dialogs.Messages, std::vector<std::string>{ToolLibDamagedText});
  // The library is cleared before the load, yet five entries come back. The cut text holds only
  // three full records and the start of a fourth.
  EXPECT_EQ(Glob.ToolLib.size(), 5u);
  EXPECT_EQ(Glob.ToolLib[2].Tool.JmNastroje, "Fréza válc. 4mm");
  // The fourth record lost its materials with the fault; it gets the first one back.
  ASSERT_EQ(Glob.ToolLib[3].Material.size(), 1u);
  std::string kept;
  // The damaged bytes are kept unchanged in a ".bak" file next to the library, and the log names
  // that path.
  ASSERT_TRUE(ReadFileBytes(Path("ToolLib.klf.bak"), kept));
  EXPECT_EQ(kept, cut);
  EXPECT_TRUE(LoggedLine("Sys:Damaged tool library kept as " + Path("ToolLib.klf.bak")));
}

// "[MatLib]=0" is accepted and adds nothing. The read still succeeds, and the default material
// stays at index 0.
TEST_F(ToolLibTest, AnEmptyMaterialListKeepsTheDefaultMaterial) {
  std::vector<TMaterial> materials = Glob.Material;
  std::vector<TToolLib> lib;
  EXPECT_TRUE(ReadToolLib("[MatLib]=0\n[EndMatLib]\n", materials, lib));
  ASSERT_EQ(materials.size(), 1u);
  EXPECT_EQ(materials[0].Jmeno, "Výchozí materiál");
}

TEST_F(ToolLibTest, ToolTypesRoundTripAndCountsAreChecked) {
  // Changes four different kinds of field in mill type 3 (a flag, a number, one cell of the plunge
  // table and an id), so the round trip covers each kind.
  Glob.MillToolType[3].GeoEnaR = false;
  Glob.MillToolType[3].TechValMaxSpRev = 24000;
  Glob.MillToolType[3].PlunEna[1][4] = false;
  Glob.MillToolType[3].JobID = 2;
  const std::vector<std::string> lines = ToolTypeLines(Glob.MillToolType, Glob.LatheToolType);
  // The counts are the last index, not the size: 8 for the nine mill types and -1 for no lathe
  // types.
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 4),
            (std::vector<std::string>{"[Kestra tool type definition file]", "MillTypesCount=8", "LatheTypesCount=-1",
                                      "[MillTypesDef]"}));
  // Numbers are written right-aligned in ten characters with one decimal, so 24000 becomes "
  // 24000.0".
  EXPECT_NE(std::find(lines.begin(), lines.end(), "  TechValMaxSpRev=   24000.0"), lines.end());
  // The plunge table cell [1][4] is written under the key PlunEnaPockFinTang.
  EXPECT_NE(std::find(lines.begin(), lines.end(), "  PlunEnaPockFinTang=FALSE"), lines.end());

  std::vector<TToolType> mill, lathe;
  int millLast = 0, latheLast = 0;
  ReadToolTypes(FileOf(lines), mill, lathe, millLast, latheLast);
  ASSERT_EQ(mill.size(), 9u);
  EXPECT_EQ(millLast, 8);
  EXPECT_EQ(latheLast, -1);
  EXPECT_EQ(mill[8].Name, "Sonda");
  EXPECT_FALSE(mill[3].GeoEnaR);
  EXPECT_EQ(mill[3].TechValMaxSpRev, 24000);
  EXPECT_FALSE(mill[3].PlunEna[1][4]);
  // Only the cleared cell changes. Its neighbour [1][3] still reads TRUE.
  EXPECT_TRUE(mill[3].PlunEna[1][3]);
  EXPECT_EQ(mill[3].JobID, 2);

  std::vector<TToolType> grown = Glob.MillToolType;
  // A count of 10 lets the list grow past its nine defaults: type 10 is read, which makes 11
  // entries.
  ReadToolTypes("MillTypesCount=10\n[MillTypesDef]\n[MTType]=10\nTypeName=Rytec\n[EndMTType]\n", grown, lathe,
                millLast, latheLast);
  ASSERT_EQ(grown.size(), 11u);
  EXPECT_EQ(grown[10].Name, "Rytec");

  std::vector<TToolType> checked = Glob.MillToolType;
  // millLast is set to 8 before the read because the out-of-range count of 20000 is logged and not
  // taken. Type 9 is then past the list and is skipped with its own log line, while type 0 is
  // still read.
  millLast = 8;
  ReadToolTypes("MillTypesCount=20000\n[MillTypesDef]\n[MTType]=9\nTypeName=X\n[EndMTType]\n[MTType]=0\nTypeName=Y\n",
                checked, lathe, millLast, latheLast);
  EXPECT_EQ(checked.size(), 9u);
  EXPECT_EQ(checked[0].Name, "Y");
  EXPECT_TRUE(LoggedLine("Err:Tool types, count out of range (MILLTYPESCOUNT=20000)"));
  EXPECT_TRUE(LoggedLine("Err:Tool types, type out of range ([MTType]=9)"));
}

TEST_F(ToolLibTest, MissingToolTypesFileKeepsTheDefaults) {
  // With no file, the read fails, the path is logged, and the nine default mill types stay.
  EXPECT_FALSE(FileToToolType(Path("TTypeDef.ktf")));
  EXPECT_TRUE(LoggedLine("Err:FAILED, load tool types, file not found (" + Path("TTypeDef.ktf") + ")"));
  EXPECT_EQ(Glob.MillToolType.size(), 9u);
}

TEST_F(ToolLibTest, ExportsImportBackEqual) {
  // Library tool 2 is the 4 mm cutter. A second material with changed tech, plunge and output
  // values lets the exports show both materials.
  TToolLib entry = Glob.ToolLib[2];
  entry.Tool.Tnum = 7;
  entry.Tool.Radius = 0.5L;
  entry.Material.push_back(entry.Material[0]);
  entry.Material[1].Jmeno = "Hliník";
  entry.Material[1].Tech.Vc = 250;
  entry.Material[1].Tech.AePercent = false;
  entry.Material[1].Zapich[4].Method = 2;
  entry.Material[1].Zapich[4].SpiralLeft = true;
  entry.Material[1].Zapich[1].TangRad = 1.25L;
  entry.Material[1].Vystup.CoolantType = Mlha;
  entry.Material[1].Vystup.OfukTime = 0.5L;

  // The GEO export takes CisloPozice from Tnum (7). It carries no VyskaKuzele line.
  const std::vector<std::string> geo = ToolExportLines(TToolExport::Geo, entry, -1);
  EXPECT_EQ(geo, (std::vector<std::string>{"GEO", "  JmNastroje=Fréza válc. 4mm", "  MatNastroje=Slinutý karbid",
                                           "  SpodniPrumer=4", "  Radius=0.5", "  UhelSpicky=0", "  HorniPrumer=4",
                                           "  DelkaBritu=8", "  CisloPozice=7", "  CisloKorekce=0", "  TypNastroje=0",
                                           "  PocetBritu=2", "ENDGEO"}));
  // With material index 1, the TECH export writes only that material: its name first, then the
  // rest, 15 lines in all.
  const std::vector<std::string> tech = ToolExportLines(TToolExport::Tech, entry, 1);
  EXPECT_EQ(tech.front(), "TECH");
  EXPECT_EQ(tech[1], "MatName=Hliník");
  EXPECT_EQ(tech.size(), 15u);
  // With -1 every material is written: 2 materials × 5 plunge sets × 19 lines gives 190 lines,
  // plus three more.
  EXPECT_EQ(ToolExportLines(TToolExport::Plun, entry, -1).size(), 2u + 2 * 5 * 19 + 1);

  for (TToolExport kind : {TToolExport::Tool, TToolExport::Tech, TToolExport::Plun, TToolExport::Outs}) {
    // The file name takes the extension ExportExtension gives for the kind, so SaveToolExport
    // accepts it.
    const std::string name = Path(std::string("t") + ExportExtension(kind));
    ASSERT_TRUE(SaveToolExport(kind, name, entry, 2, -1));
    std::string bytes;
    ASSERT_TRUE(ReadFileBytes(name, bytes));
    TToolLib back = Glob.ToolLib[0];
    // The plunge import does not add a material while the other imports do, so only here the
    // target is given a second one. All kinds must end with two.
    if (kind == TToolExport::Plun) back.Material.push_back(back.Material[0]);
    ReadToolImport(bytes, kind, back);
    ASSERT_EQ(back.Material.size(), 2u) << ExportExtension(kind);
    // Exporting what was imported must give the saved bytes again, so every exported value
    // survives its import.
    EXPECT_EQ(FileOf(ToolExportLines(kind, back, -1)), bytes) << ExportExtension(kind);
  }
  EXPECT_TRUE(LoggedLine("Sys:Save Tool tech Start (" + Path("t.tech") + ", Tnum:2, Mnum:-1)"));

  Dialogs.Messages.clear();
  // An extension that does not belong to the kind is refused with a message, and no file is made.
  EXPECT_FALSE(SaveToolExport(TToolExport::Geo, Path("t.txt"), entry, 2, -1));
  EXPECT_FALSE(SaveToolExport(TToolExport::Outs, Path("t.tech"), entry, 2, -1));
  EXPECT_EQ(Dialogs.Messages, std::vector<std::string>(2, "Chybná přípona pro uložení, neuloženo."));
  EXPECT_FALSE(std::filesystem::exists(Path("t.txt")));
}

TEST_F(ToolLibTest, MaterialNamesCompareWithCzechCapitals) {
  // The upper-casing covers Czech letters with diacritics such as í, ž and ď.
  EXPECT_EQ(UpperMaterialName("hliník žlutý ďábel"), "HLINÍK ŽLUTÝ ĎÁBEL");
  std::vector<TMaterial> list(2);
  list[1].Jmeno = "HLINÍK";
  // The name lookup ignores case through that upper-casing, and it gives -1 when no name matches.
  EXPECT_EQ(FindMaterialByName(list, "hliník"), 1);
  EXPECT_EQ(FindMaterialByName(list, "ocel"), -1);
  // The default library uses TIDs 0 to 4, so the next free id is 5. An empty library starts at 0.
  EXPECT_EQ(NextToolId(Glob.ToolLib), 5);
  EXPECT_EQ(NextToolId({}), 0);
}

TEST_F(ToolLibTest, ApplyToolToLayFillsTheLayerAndRebuildsItsPasses) {
  // Before the apply, layer 3's deepest pass is 1.0 (pass 2), and pass 1 is 0.5.
  Glob.Tool[3].Pruchod[1].Hloubka = 0.5L;
  Glob.Tool[3].Pruchod[2] = {1, -1, 2, 9000};
  TToolLib entry = Glob.ToolLib[2];  // 4 mm
  entry.Material.push_back(entry.Material[0]);
  entry.Material[1].Jmeno = "Hliník";
  entry.Material[1].Tech.Ap = 10;  // % of 4 mm: passes of 0.4
  // Applies library material 1 to layer 3 with the editor flag off, so Glob.Tool itself changes.
  ApplyToolToLay(3, entry, 1, false);
  const TTool& t = Glob.Tool[3];
  EXPECT_EQ(t.JmNastroje, "Fréza válc. 4mm");
  EXPECT_EQ(t.SpodniPrumer, 4);
  EXPECT_EQ(t.TID, 2);
  EXPECT_EQ(t.Material.Jmeno, "Hliník");
  // The passes are rebuilt down to the old deepest depth of 1.0 in steps of Ap: 0.4, 0.8, then 1.0
  // as the last, shorter step. Pass 4 is freed.
  EXPECT_NEAR(static_cast<double>(t.Pruchod[1].Hloubka), 0.4, 1e-12);
  EXPECT_NEAR(static_cast<double>(t.Pruchod[2].Hloubka), 0.8, 1e-12);
  EXPECT_NEAR(static_cast<double>(t.Pruchod[3].Hloubka), 1.0, 1e-12);
  EXPECT_EQ(t.Pruchod[4].Hloubka, FreeDepth);
  // The working copy alone changes when the editor applies it.
  MainVars.ToolCopy = Glob.Tool;
  ApplyToolToLay(5, Glob.ToolLib[0], 0, true);
  EXPECT_EQ(MainVars.ToolCopy[5].JmNastroje, "Fréza válc. 2mm");
  EXPECT_EQ(Glob.Tool[5].JmNastroje, "???");
}

}  // namespace
