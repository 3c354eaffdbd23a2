// The previews of the selection edits against the edits themselves: for pointers drawn with a fixed
// seed over a drawing of every kind, what the preview shows is what a click there leaves, and the
// unselected record and the drawing's marks stay as they were.
#include <gtest/gtest.h>

#include <random>

#include "../model/drawing_images.h"
#include "command_fixture.h"
#include "model/editor/selection.h"
#include "view/edit_preview.h"

namespace {

struct TPreviewRow {
  const char* Name;
  std::vector<std::string> Steps;  // after the command's name and the selection
  TMouseMove Move;
};

class EditPreviewTest : public CommandTest, public ::testing::WithParamInterface<TPreviewRow> {};

TEST_P(EditPreviewTest, AClickLeavesWhatThePreviewShowed) {
  const TPreviewRow& row = GetParam();
  Glob.Dialogs.RotateLeave = false;
  Glob.Dialogs.MirrorLeave = false;
  std::mt19937 random(20);
  std::uniform_real_distribution<double> coordinate(-30, 30);
  for (int sample = 0; sample < 8; ++sample) {
    SCOPED_TRACE(sample);
    FreeList(MainVars.DataStart, MainVars.DataEnd);
    AddSeedDrawing(MainVars.DataStart, MainVars.DataEnd);
    const Adr apart = drawing_images::Point(MainVars.DataStart, MainVars.DataEnd, 1, Osy{50, 50});
    Type(row.Steps.front());
    SelectAll(MainVars.DataStart, MainVars.DataEnd);
    DeselectAll(apart, apart);
    Type("");
    const std::string apartImage = drawing_images::ImageHex(apart);  // with its saved marks
    for (size_t i = 1; i < row.Steps.size(); ++i) Type(row.Steps[i]);
    ASSERT_EQ(MainVars.Mouse.NextMove, row.Move);

    const Osy p{coordinate(random), coordinate(random)};
    TEditTransform t;
    if (!PreviewTransform(row.Move, p, t)) continue;  // a click there would be refused
    const std::vector<std::string> before = RecordImages(MainVars.DataStart);
    const bool saved = MainVars.FileSaved;
    Adr start = 0, end = 0;
    BuildEditPreview(t, start, end);
    EXPECT_EQ(RecordImages(MainVars.DataStart), before) << "the preview touched the drawing";
    EXPECT_EQ(MainVars.FileSaved, saved);
    DeleteRec(end, start, end);  // the envelope
    DeselectAll(start, end);
    std::vector<std::string> shown = RecordImages(start);
    FreeList(start, end);

    MainVars.Mouse.Down = MainVars.Mouse.NextDown;
    MouseButton(TMouseButton::Left, p);
    EXPECT_EQ(MainVars.ComCnt, -1);
    std::vector<std::string> after = RecordImages(MainVars.DataStart);
    ASSERT_FALSE(after.empty());
    EXPECT_EQ(drawing_images::ImageHex(MainVars.DataEnd), apartImage);
    after.pop_back();
    EXPECT_EQ(after, shown);
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, EditPreviewTest,
                         ::testing::Values(TPreviewRow{"Move", {"MOVE", "1 2"}, mmDragEnv},
                                           TPreviewRow{"Rotate", {"ROTATE", "3 -1"}, mmRotEnv},
                                           TPreviewRow{"Mirror", {"MIRROR", "2 2"}, mmMirEnv},
                                           TPreviewRow{"Scale", {"SCALE", "-2 -3"}, mmScalEnv},
                                           TPreviewRow{"Size", {"SIZE"}, mmSizeEnv}),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
