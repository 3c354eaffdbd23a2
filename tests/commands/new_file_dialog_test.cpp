// The new-drawing wizard: where the stock outline lies for each origin, what a wrong size refuses
// and what the finished wizard stores.
#include <algorithm>

#include "cam/tool_defaults.h"
#include "command_fixture.h"
#include "commands/new_file_dialog.h"
#include "model/entities/pline.h"
#include "model/records/records.h"

namespace {

class NewFileTest : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    InitMaterial();
    InitToolLib();
  }
  // The wizard on the stock page with shape and sizes, then "Ok".
  TNewFileWizard Finish(int shape, int origin, const std::string& x, const std::string& y, const std::string& z) {
    TNewFileWizard w;
    PressNewFileNext(w);
    PressNewFileNext(w);
    w.Shape = shape;
    w.Origin = origin;
    w.X = x;
    w.Y = y;
    w.Z = z;
    PressNewFileNext(w);
    return w;
  }
  // The envelope of the only record of the drawing.
  void OnlyRecord(Osy& min, Osy& max) {
    ASSERT_NE(MainVars.DataStart, 0u);
    ASSERT_EQ(MainVars.DataStart, MainVars.DataEnd);
    EXPECT_EQ(RecLayer(MainVars.DataStart), LayerMat);
    EnPline.Envelope(MainVars.DataStart, min, max);
  }
};

TEST_F(NewFileTest, TheNineOriginsPlaceBoxAndCylinder) {
  // Lower-left corner of the box 100 x 50 and of the square around the circle of diameter 40.
  const Osy box[9] = {{0, 0}, {-50, 0}, {-100, 0}, {0, -25}, {-50, -25}, {-100, -25}, {0, -50}, {-50, -50}, {-100, -50}};
  const Osy circle[9] = {{0, 0}, {-20, 0}, {-40, 0}, {0, -20}, {-20, -20}, {-40, -20}, {0, -40}, {-20, -40}, {-40, -40}};
  for (int origin = 1; origin <= 9; ++origin) {
    for (const bool isCircle : {false, true}) {
      MainVars.DataStart = MainVars.DataEnd = 0;
      const TNewFileWizard w = Finish(isCircle ? 2 : 1, origin, isCircle ? "40" : "100", isCircle ? "20" : "50", "10");
      EXPECT_TRUE(w.Closed);
      Osy min, max;
      OnlyRecord(min, max);
      const Osy low = isCircle ? circle[origin - 1] : box[origin - 1];
      const Osy size = isCircle ? Osy{40, 40} : Osy{100, 50};
      EXPECT_NEAR(min.x, low.x, 1e-9) << origin << isCircle;
      EXPECT_NEAR(min.y, low.y, 1e-9) << origin << isCircle;
      EXPECT_NEAR(max.x, low.x + size.x, 1e-9) << origin << isCircle;
      EXPECT_NEAR(max.y, low.y + size.y, 1e-9) << origin << isCircle;
      EXPECT_EQ(Glob.StockOrigin, origin);
    }
  }
}

TEST_F(NewFileTest, WrongSizesKeepTheStockPage) {
  struct TCase {
    int Shape;
    const char *X, *Y, *Z;
    const char* Letter;
  } cases[] = {{1, "0", "50", "10", "X"},  {1, "abc", "50", "10", "X"}, {1, "100", "-1", "10", "Y"},
               {1, "100", "50", "z", "Z"}, {2, "0", "20", "", "X"},     {2, "40", "?", "", "Y"}};
  for (const TCase& c : cases) {
    Dialogs.Messages.clear();
    const TNewFileWizard w = Finish(c.Shape, 1, c.X, c.Y, c.Z);
    EXPECT_FALSE(w.Closed) << c.X << c.Y << c.Z;
    EXPECT_EQ(w.Page, 2);
    EXPECT_EQ(Dialogs.Messages, std::vector<std::string>{std::string("Špatně zadaný rozměr polotovaru ") + c.Letter});
    EXPECT_EQ(MainVars.DataStart, 0u);
  }
  const TNewFileWizard zeroHeight = Finish(1, 1, "30", "20", "0");
  EXPECT_TRUE(zeroHeight.Closed);
  EXPECT_EQ(Glob.StockSize.z, 0);
}

TEST_F(NewFileTest, FinishedWizardStoresStockAndMaterial) {
  Glob.Material.push_back(Glob.Material[0]);
  Glob.Material[1].Jmeno = "Hliník";
  Glob.Material[1].MID = 1;
  Glob.ToolLib[3].Material[0].MID = 1;
  TNewFileWizard w;
  PressNewFileNext(w);
  TDialogForm form = NewFileDgForm(w);
  for (TFormField& f : form.Fields) {
    if (f.Control == "EditMaterial") f.Value = "2";
  }
  ApplyNewFileDg(form, {"EditMaterial"}, w);
  EXPECT_EQ(w.Material, 1);
  EXPECT_EQ(NewFileToolsOf(1), std::vector<std::string>{"Fréza válc. 5mm"});
  Glob.ToolLib[3].Material[0].MID = 0;
  EXPECT_EQ(NewFileToolsOf(1), std::vector<std::string>{"( Žádné nástroje )"});
  PressNewFileNext(w);
  w.Shape = 1;
  w.X = "100";
  w.Y = "50";
  w.Z = "10";
  w.Origin = 5;
  PressNewFileNext(w);
  ASSERT_TRUE(w.Closed);
  EXPECT_EQ(Glob.StockShape, 1);
  EXPECT_EQ(Glob.MID, 1);
  EXPECT_EQ(Glob.SpolParObr.MatPolot, "Hliník");
  EXPECT_EQ(Glob.SpolParObr.RozmerPolot, "100x50x10");
  EXPECT_EQ(Glob.StockSize.x, 100);
  EXPECT_TRUE(std::find(Logged.begin(), Logged.end(), "Sys:Stock size X:100 Y:50 Z:10)") != Logged.end());
  // A cylinder keeps the height last entered for the box.
  const TNewFileWizard cylinder = Finish(2, 1, "40", "20", "");
  ASSERT_TRUE(cylinder.Closed);
  EXPECT_EQ(Glob.SpolParObr.RozmerPolot, "40x20x10");
}

TEST_F(NewFileTest, HiddenJobsAndAnEmptyHistoryCannotBeChosen) {
  Glob.FileHist.clear();
  TNewFileWizard w;
  for (const char* job : {"RBtnJob2", "RBtnJob4"}) {
    TDialogForm form = NewFileDgForm(w);
    for (TFormField& f : form.Fields) f.Value = f.Control == job ? "TRUE" : f.Value;
    ApplyNewFileDg(form, {job}, w);
    EXPECT_EQ(w.JobType, 0) << job;
  }
  Glob.FileHist = {"/d/old.kdf", "/d/new.kdf"};
  TDialogForm form = NewFileDgForm(w);
  for (TFormField& f : form.Fields) f.Value = f.Control == "EditHistory" ? "2" : f.Value;
  ApplyNewFileDg(form, {"EditHistory"}, w);
  EXPECT_EQ(w.JobType, 4);
  EXPECT_EQ(w.History, 1);
}

}  // namespace
