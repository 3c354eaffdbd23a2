// quillmark-cli --export as a shop runs it: a saved drawing written as G-code, Isel NCP or DXF, and
// the refusals that write nothing.
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "common/golden.h"

namespace {

class ExportCliTest : public ::testing::Test {
 protected:
  std::string Dir;

  void SetUp() override {
    // A folder of each test's own: ctest runs the tests of this fixture side by side.
    Dir = ::testing::TempDir() + "export_cli_test_" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::remove_all(Dir);
    std::filesystem::create_directories(Dir);
    // A line from (0,0) to (10,0) drawn and saved, then moved to layer T1 in the file.
    std::ofstream(Dir + "/script.qms") << "LINE\n0 0\n10 0\n:esc\n:file line.kdf\nSAVEAS\n";
    ASSERT_EQ(Run("--script script.qms"), 0) << ReadBytes(Dir + "/out.txt");
    std::string drawing = ReadBytes(Dir + "/line.kdf");
    const size_t at = drawing.find("Layer=Orig");
    ASSERT_NE(at, std::string::npos);
    drawing.replace(at, 10, "Layer=T1");
    std::ofstream(Dir + "/part.kdf", std::ios::binary) << drawing;
  }

  int Run(const std::string& args) {
    const std::string command = "cd '" + Dir + "' && '" + std::string(QM_CLI_PATH) + "' --home '" + Dir + "/home' " +
                                args + " > out.txt 2> err.txt";
    const int raw = std::system(command.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  }
};

TEST_F(ExportCliTest, WritesTheProgramWithTheNamedPost) {
  ASSERT_EQ(Run("--export part.nc --post grbl part.kdf"), 0) << ReadBytes(Dir + "/err.txt");
  const std::string program = ReadBytes(Dir + "/part.nc");
  EXPECT_NE(program.find("G1 Z-0.2 F60\r\nX10 F300\r\n"), std::string::npos) << program;
  EXPECT_NE(ReadBytes(Dir + "/out.txt").find("  T1 ???: průchodů 1, dráha 10.000 mm"), std::string::npos);

  ASSERT_EQ(Run("--export part.ncp part.kdf"), 0) << ReadBytes(Dir + "/err.txt");
  EXPECT_EQ(ReadBytes(Dir + "/part.ncp").rfind("IMF_PBL_V1.0\r\n", 0), 0u);

  // DXF needs no post: the line on layer T1.
  ASSERT_EQ(Run("--export part.dxf part.kdf"), 0) << ReadBytes(Dir + "/err.txt");
  const std::string dxf = ReadBytes(Dir + "/part.dxf");
  EXPECT_NE(dxf.find("  0\r\nLINE\r\n  8\r\nT1\r\n 10\r\n0.0\r\n 20\r\n0.0\r\n 30\r\n0.0\r\n 11\r\n10.0\r\n"),
            std::string::npos)
      << dxf;
}

TEST_F(ExportCliTest, RefusalsWriteNothing) {
  struct TCase {
    const char* Args;
    const char* Err;
  };
  const TCase cases[] = {
      {"--export out.nc --post nosuch part.kdf", "Err:Export refused: no usable post nosuch"},
      {"--export out.nc part.kdf", "Err:Export refused: a G-code export needs --post NAME"},
      {"--export out.txt --post grbl part.kdf", "Err:Export refused: out.txt is not a G-code"},
      {"--export out.nc --post grbl missing.kdf", "Err:Export refused: no drawing missing.kdf"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Args);
    EXPECT_EQ(Run(c.Args), 1);
    EXPECT_NE(ReadBytes(Dir + "/err.txt").find(c.Err), std::string::npos) << ReadBytes(Dir + "/err.txt");
    EXPECT_FALSE(std::filesystem::exists(Dir + "/out.nc"));
  }
  EXPECT_EQ(Run("--post grbl part.kdf"), 2);  // --post alone is bad usage
}

}  // namespace
