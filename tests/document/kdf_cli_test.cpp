// The drawing file as a user meets it in quillmark-cli: drawn, saved, opened again, and opened at
// start-up.
#include <sys/wait.h>

#include <cstdio>
#include <cstring>

#include "kdf_fixture.h"

namespace {

const std::string Cli = QM_CLI_PATH;

// A saved drawing from its OBJECTS line on (the header holds the time of the save).
std::string Objects(const std::string& path) {
  const std::string file = ReadBytes(path);
  const size_t at = file.find("OBJECTS\r\n");
  return at == std::string::npos ? "(no OBJECTS in " + path + ")" : file.substr(at);
}

class KdfCliTest : public KdfTest {
 protected:
  // Runs quillmark-cli in the scratch folder with its own program folder; the exit status.
  int RunCli(const std::string& args, const std::string& script) {
    WriteBytes(Dir + "/script.qms", script);
    const std::string command = "cd '" + Dir + "' && '" + Cli + "' --home '" + Dir +
                                "/home' --script script.qms " + args + " > out.txt 2>&1";
    const int raw = std::system(command.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  }
};

}  // namespace

TEST_F(KdfCliTest, ADrawingSavedNewAndOpenedAgainIsBack) {
  ASSERT_EQ(RunCli("",
                   "LINE\n0 0\n10 10\n20 0\n:esc\nPOINT\n3 4\n:file a.kdf\nSAVEAS\nNEW\n"
                   ":file a.kdf\nOPEN\n:file b.kdf\nSAVEAS\n"),
            0)
      << ReadBytes(Dir + "/out.txt");
  const std::string saved = Objects(Dir + "/a.kdf");
  EXPECT_EQ(
      saved,
      "OBJECTS\r\n"
      "  PLINE\r\n    Layer=Orig\r\n    Start x=0.0 y=0.0\r\n    LineTo x=10.0 y=10.0\r\n  ENDPLINE\r\n"
      "  PLINE\r\n    Layer=Orig\r\n    Start x=10.0 y=10.0\r\n    LineTo x=20.0 y=0.0\r\n  ENDPLINE\r\n"
      "  POINT\r\n    Layer=Orig\r\n    Start x=3.0 y=4.0\r\n  ENDPOINT\r\n"
      "ENDOBJECTS\r\nEOF\r\n");
  EXPECT_EQ(Objects(Dir + "/b.kdf"), saved);
}

TEST_F(KdfCliTest, ADrawingNamedOnTheCommandLineIsOpenedAtStart) {
  const std::string drawing = GoldenFile("read_nested_groups.expected.kdf");
  WriteBytes(Dir + "/part.kdf", drawing);
  ASSERT_EQ(RunCli("--log part.kdf", ":file copy.kdf\nSAVEAS\n"), 0) << ReadBytes(Dir + "/out.txt");
  // The drawing has no CAMOPLIST: its records' links name operations that were not read and go.
  std::string objects = drawing.substr(drawing.find("OBJECTS\r\n"));
  for (const char* link : {"  OpParrent=4\r\n", "    OpChild=5\r\n"}) objects.erase(objects.find(link), std::strlen(link));
  EXPECT_EQ(Objects(Dir + "/copy.kdf"), objects);
  const std::string out = ReadBytes(Dir + "/out.txt");
  EXPECT_NE(out.find("Sys:Load KDF Start (" + Dir + "/part.kdf)"), std::string::npos);
  EXPECT_NE(out.find("Err:Load Ops, 1 OpChild links to operations not read dropped"), std::string::npos);
}

// A drawing of a million segments: opened, a line drawn with object snap on, a click snapping to the
// new line's end, saved under a new name. What was read is written back byte for byte.
TEST_F(KdfCliTest, AMillionSegmentsOpenedDrawnOnWithSnapAndSavedAsTheyWere) {
  // Coordinates in 64ths, whose decimal forms are short and exact.
  const auto number = [](double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6f", v);
    std::string s = text;
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s += '0';
    return s;
  };
  std::string objects = "OBJECTS\r\n";
  for (int p = 0; p < 10000; ++p) {
    const double x0 = 3 * (p % 100), y0 = 2 * (p / 100);
    objects += "  PLINE\r\n    Layer=Orig\r\n    Start x=" + number(x0) + " y=" + number(y0) + "\r\n";
    for (int s = 1; s <= 100; ++s)
      objects += "    LineTo x=" + number(x0 + (s % 4) * 0.25) + " y=" + number(y0 + s / 64.0) + "\r\n";
    objects += "  ENDPLINE\r\n";
  }
  const std::string tail = "ENDOBJECTS\r\nEOF\r\n";
  WriteBytes(Dir + "/big.kdf", "Ver=2.5 beta 10 <build>\r\nDate=24.12.2024\r\nTime=15:30:45\r\n" + objects + tail);
  ASSERT_EQ(RunCli("big.kdf", ":key F11\n:osnap end\nLINE\n100 210\n150 210\n:esc\n"
                              "LINE\n:click 150.3 210.2\n160 220\n:esc\n:file saved.kdf\nSAVEAS\n"),
            0)
      << ReadBytes(Dir + "/out.txt");
  const std::string drawn =
      "  PLINE\r\n    Layer=Orig\r\n    Start x=100.0 y=210.0\r\n    LineTo x=150.0 y=210.0\r\n  ENDPLINE\r\n"
      "  PLINE\r\n    Layer=Orig\r\n    Start x=150.0 y=210.0\r\n    LineTo x=160.0 y=220.0\r\n  ENDPLINE\r\n";
  const std::string saved = Objects(Dir + "/saved.kdf");
  EXPECT_TRUE(saved == objects + drawn + tail) << "the saved drawing differs, ending: "
                                                << saved.substr(saved.size() - std::min<size_t>(saved.size(), 400));
}
