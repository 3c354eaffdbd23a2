// Tests of the reporting number and point parsers the commands and plug-ins use.
#include "commands/command_steps.h"

#include "command_fixture.h"

namespace {

TEST_F(CommandTest, ParsersReportOnlyWrongNumbers) {
  Extended value = 7;
  Osy p{-1, -1};
  const Osy ref{10, 10};
  MainVars.ComLine2 = "?>";
  EXPECT_TRUE(ParseNumberReported("1+1", value, true));
  EXPECT_FALSE(ParseNumberReported("1+", value, false));
  EXPECT_FALSE(ParsePointReported("5", ref, p));  // not a point, but no number was wrong
  EXPECT_TRUE(ParsePointReported("@1 2", ref, p));
  EXPECT_EQ(MainVars.ComLine2, "?>");
  EXPECT_EQ(value, 2);
  EXPECT_EQ(p.x, 11);

  EXPECT_FALSE(ParseNumberReported("1+", value, true));
  EXPECT_EQ(MainVars.ComLine2, "?> = INVALID");
  MainVars.ComLine2 = "?>";
  EXPECT_FALSE(ParsePointReported("5 a", ref, p));
  EXPECT_EQ(MainVars.ComLine2, "?> = INVALID");
  MainVars.ComLine2 = "?>";
  EXPECT_FALSE(ParsePointReported("@1e4932 1", Osy{1e4932L, 0}, p));  // the sum leaves the range
  EXPECT_EQ(MainVars.ComLine2, "?> = INVALID");
  EXPECT_EQ(value, 2);  // failures leave the results alone
  EXPECT_EQ(p.x, 11);
}

}  // namespace
