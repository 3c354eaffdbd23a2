// The drawing file as a user meets it in quillmark-cli: drawn, saved, opened again, and opened at
// start-up.
#include <sys/wait.h>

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
  EXPECT_EQ(Objects(Dir + "/copy.kdf"), drawing.substr(drawing.find("OBJECTS\r\n")));
  EXPECT_NE(ReadBytes(Dir + "/out.txt").find("Sys:Load KDF Start (" + Dir + "/part.kdf)"), std::string::npos);
}
