// The layers dialog's OK: the view mode from the open page, the arrows from the page "Pořadí".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/view_dialog.h"
#include "model/state/state.h"

namespace {

class ViewDgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetGlobDefaults(Glob);
    MainVars = TMainVars{};
  }
  void TearDown() override { MainVars = TMainVars{}; }
  // The form as opened, with an answer's values set.
  static TDialogForm Answered(const std::vector<TFormField>& values) {
    TDialogForm form = ViewDgForm();
    for (const TFormField& v : values)
      for (TFormField& f : form.Fields)
        if (f.Control == v.Control) f.Value = v.Value;
    return form;
  }
};

TEST_F(ViewDgTest, TheOpenPageSetsTheViewMode) {
  const struct {
    TView Before;
    std::vector<TFormField> Answer;
    TView After;
    const char* Panel;
  } cases[] = {
      {vLayer, {{"RBtnUp", "TRUE"}}, vToolUp, "NásH"},
      {vLayer, {{"RBtnDn", "TRUE"}, {"TabDir", "TRUE"}}, vDir, "Směr"},
      {vToolDn, {{"TabSort", "TRUE"}}, vSort, "Poř."},
      {vDir, {{"TabLayer", "TRUE"}}, vLayer, "Hlad"},
      {vToolUp, {{"RBtnDn", "TRUE"}}, vToolDn, "NásS"},
  };
  for (const auto& c : cases) {
    Glob.View = c.Before;
    ApplyViewDg(Answered(c.Answer));
    EXPECT_EQ(Glob.View, c.After) << c.Panel;
    EXPECT_EQ(ViewModeName(Glob.View), c.Panel);
  }
}

TEST_F(ViewDgTest, LayersAndArrows) {
  const TColor t6 = Glob.TabLayer[6].Color;
  ApplyViewDg(Answered({{"ChBoxLayShowMat", "FALSE"}, {"RBtnLayActiveT5", "TRUE"}, {"EditLayColorT5", "255"},
                        {"EditLayColorT6", "red"}, {"ChBoxArrow", "FALSE"}, {"ChBoxSortArrow", "TRUE"}}));
  EXPECT_FALSE(Glob.TabLayer[LayerMat].Show);
  EXPECT_EQ(Glob.LayerDraw, 5);
  EXPECT_EQ(Glob.TabLayer[5].Color, 255u);
  EXPECT_EQ(Glob.TabLayer[6].Color, t6) << "a wrong colour is kept";
  EXPECT_TRUE(Glob.Arrow) << "\"Šipky (směry)\" decides";
  ApplyViewDg(Answered({{"ChBoxArrow", "TRUE"}, {"ChBoxSortArrow", "FALSE"}}));
  EXPECT_FALSE(Glob.Arrow);
}

TEST_F(ViewDgTest, ShowAllAndNone) {
  TDialogForm form = ViewDgForm();
  PressViewDgButton("BtnShowNone", form);
  ApplyViewDg(form);
  for (int la = 1; la <= LayerCount; ++la) EXPECT_FALSE(Glob.TabLayer[la].Show) << la;
  form = ViewDgForm();
  PressViewDgButton("BtnShowAll", form);
  ApplyViewDg(form);
  for (int la = 1; la <= LayerCount; ++la) EXPECT_TRUE(Glob.TabLayer[la].Show) << la;
}

}  // namespace
