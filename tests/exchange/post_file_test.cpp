// Post files: the shipped dialects read, bad files are refused naming file and line, and the
// numbers are written as each dialect wants them.
#include <filesystem>
#include <fstream>

#include "exchange/nc_writer.h"
#include "exchange/post_file.h"
#include "model/state/state.h"

namespace {

TEST(PostFile, EveryShippedPostReads) {
  SetGlobDefaults(Glob);
  const std::vector<TPost> posts = LoadPosts(QM_RESOURCES_DIR);
  std::vector<std::string> names;
  for (const TPost& p : posts) names.push_back(p.Name);
  EXPECT_EQ(names, (std::vector<std::string>{"grbl", "isel", "iso", "linuxcnc", "sinumerik"}));
  for (const TPost& p : posts) {
    SCOPED_TRACE(p.Name);
    EXPECT_FALSE(p.Title.empty());
    EXPECT_FALSE(p.SpindleCw.empty());
    EXPECT_FALSE(p.Dwell.empty());
  }
  EXPECT_TRUE(posts[0].ToolChange.empty());  // GRBL: no changer
  EXPECT_EQ(posts[4].Tapping, "G63");        // only the Sinumerik post taps
  EXPECT_EQ(posts[1].Units, TPostUnits::Micron);
}

TEST(PostFile, BlockKeysAddLinesAndReplaceTheDefault) {
  TPost post;
  post.Start = {"old"};
  std::string error;
  ASSERT_TRUE(ParsePostLines("x.post", {"# comment", "", "start = G21", "  start=G90  ", "end = none"}, post, error))
      << error;
  EXPECT_EQ(post.Start, (TPostBlock{"G21", "G90"}));
  EXPECT_TRUE(post.End.empty());
}

struct TBadCase {
  const char* Name;
  std::vector<std::string> Lines;
  const char* Error;
};

const TBadCase BadCases[] = {
    {"unknown_key", {"units = mm", "colour = red"}, "Err:Bad post file my.post line 2: unknown key \"colour\""},
    {"no_equals", {"units mm"}, "Err:Bad post file my.post line 1: no \"=\""},
    {"bad_units", {"units = furlong"}, "line 1: bad value \"furlong\" of units"},
    {"too_many_decimals", {"decimals = 7"}, "line 1: bad value \"7\" of decimals"},
    {"decimals_not_a_number", {"decimals = 3x"}, "line 1: bad value"},
    {"unknown_placeholder", {"tool_change = T{X} M6"}, "line 1: unknown placeholder"},
    {"open_brace", {"spindle_cw = M3 S{S"}, "line 1: unknown placeholder"},
    {"none_among_lines", {"start = G21", "start = none"}, "line 2: \"none\""},
    {"feed_block_without_feed", {"feed = VEL"}, "line 1: bad value"},
    {"motion_word_with_space", {"rapid = G0 X"}, "line 1: bad value"},
    {"radius_half_turn", {"arcs = r", "arc_max_angle = 180"}, "line 2: arcs by radius need arc_max_angle below 180"},
    {"zero_line_step", {"line_step = 0"}, "line 1: bad value"},
};

class PostFileBad : public ::testing::TestWithParam<TBadCase> {};

TEST_P(PostFileBad, IsRefusedNamingFileAndLine) {
  TPost post;
  post.Title = "kept";
  std::string error;
  EXPECT_FALSE(ParsePostLines("my.post", GetParam().Lines, post, error));
  EXPECT_NE(error.find(GetParam().Error), std::string::npos) << error;
  EXPECT_EQ(error.rfind("Err:Bad post file my.post line ", 0), 0u) << error;
  EXPECT_EQ(post.Title, "kept");
}

INSTANTIATE_TEST_SUITE_P(Lines, PostFileBad, ::testing::ValuesIn(BadCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// A bad file in the folder is logged and not offered; the good ones still are.
TEST(PostFile, BadFileIsNotOffered) {
  SetGlobDefaults(Glob);
  std::vector<std::string> logged;
  Glob.LogRing.Echo = [&](const std::string& entry) { logged.push_back(entry.substr(entry.find("] ") + 2)); };
  const std::string dir = ::testing::TempDir() + "post_folder_test";
  std::filesystem::create_directories(dir + "/POST");
  std::ofstream(dir + "/POST/good.post") << "title = Good\r\nextension = nc\r\n";
  std::ofstream(dir + "/POST/bad.post") << "title = Bad\r\nspeed = 3\r\n";
  const std::vector<TPost> posts = LoadPosts(dir);
  Glob.LogRing.Echo = nullptr;
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(posts[0].Name, "good");
  EXPECT_EQ(logged, (std::vector<std::string>{"Err:Bad post file bad.post line 2: unknown key \"speed\""}));
}

struct TNumberCase {
  double Value;
  TNumberForm Form;
  const char* Text;
};

class NcNumber : public ::testing::TestWithParam<TNumberCase> {};

TEST_P(NcNumber, IsWrittenInTheDialectsForm) {
  std::string out;
  AppendNcNumber(out, GetParam().Value, GetParam().Form);
  EXPECT_EQ(out, GetParam().Text);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, NcNumber,
    ::testing::Values(TNumberCase{10, {3, true, false}, "10"}, TNumberCase{10, {3, true, true}, "10."},
                      TNumberCase{0.5, {3, true, false}, "0.5"}, TNumberCase{0.5, {3, false, false}, ".5"},
                      TNumberCase{-0.25, {3, false, false}, "-.25"}, TNumberCase{-0.0004, {3, true, false}, "0"},
                      TNumberCase{1.23456, {4, true, false}, "1.2346"}, TNumberCase{-12.0005, {3, true, false}, "-12.001"},
                      TNumberCase{0, {3, true, true}, "0."}, TNumberCase{1234.6, {0, true, false}, "1235"},
                      TNumberCase{1e9, {6, true, false}, "1000000000"}, TNumberCase{0.000001, {6, true, false}, "0.000001"}));

}  // namespace
