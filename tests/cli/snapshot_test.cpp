// Golden pictures of the drawing area: quillmark-cli's :snapshot of small scripts, and renders of
// states no script reaches yet (a selected line) through the same Qt canvas. Compared pixel by pixel;
// a picture that differs leaves NAME.actual.png beside the golden one. QM_UPDATE_GOLDEN=1 rewrites
// the golden pictures instead (see common/golden.h).
#include <gtest/gtest.h>

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "common/golden.h"
#include "model/records/pline_builder.h"
#include "model/records/record_lists.h"
#include "model/editor/selection.h"
#include "model/records/records.h"
#include "model/state/state.h"
#include "platform/font_service.h"
#include "text/font_table.h"
#include "text/text_entity.h"
#include "ui/qt_canvas.h"
#include "view/view_transform.h"
#include "view/zoom.h"

namespace {

const std::string SnapshotsDir = std::string(QM_TEST_DATA_DIR) + "/snapshots/";
constexpr QRgb White = 0xFFFFFFFF;

// The canvas reads fonts through the application object, on the windowless platform.
class QtEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    static int argc = 3;
    static char name[] = "qm_cli_tests", option[] = "-platform", platform[] = "offscreen";
    static char* argv[] = {name, option, platform, nullptr};
    App = new QGuiApplication(argc, argv);
  }
  void TearDown() override { delete App; }
  QGuiApplication* App = nullptr;
};
const auto* const Environment = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

// Compares with the golden picture NAME.png pixel by pixel (the bytes of a PNG file depend on its
// encoder); on a difference writes NAME.actual.png beside it.
void ExpectGolden(const std::string& name, const QImage& picture) {
  const QString golden = QString::fromStdString(SnapshotsDir + name + ".png");
  const QString actualPath = QString::fromStdString(SnapshotsDir + name + ".actual.png");
  const QImage actual = picture.convertToFormat(QImage::Format_RGB32);
  if (UpdatingGoldens()) {
    QDir().mkpath(QString::fromStdString(SnapshotsDir));
    ASSERT_TRUE(actual.save(golden, "PNG"));
    QFile::remove(actualPath);
    return;
  }
  const QImage expected = QImage(golden).convertToFormat(QImage::Format_RGB32);
  ASSERT_FALSE(expected.isNull()) << "no golden picture " << golden.toStdString()
                                  << " (QM_UPDATE_GOLDEN=1 makes it)";
  int differing = 0;
  QPoint first(-1, -1);
  if (expected.size() == actual.size()) {
    for (int y = 0; y < actual.height(); ++y) {
      for (int x = 0; x < actual.width(); ++x) {
        if (actual.pixel(x, y) == expected.pixel(x, y)) continue;
        if (differing++ == 0) first = QPoint(x, y);
      }
    }
  }
  if (expected.size() == actual.size() && differing == 0) {
    QFile::remove(actualPath);
    return;
  }
  actual.save(actualPath, "PNG");
  ADD_FAILURE() << name << ": " << differing << " pixels differ, the first at (" << first.x() << ", "
                << first.y() << "); sizes " << actual.width() << "x" << actual.height() << " and "
                << expected.width() << "x" << expected.height() << "; see " << actualPath.toStdString();
}

// A 200 x 150 area of the default settings, limits (0,0)-(300,200) framed, Orig shown white.
class SnapshotTest : public ::testing::Test {
 protected:
  struct TAreaUi : TUiHost {
    void DrawingAreaSize(int& width, int& height) const override {
      width = 200;
      height = 150;
    }
  };

  void SetUp() override {
    ArenaReset();
    SetGlobDefaults(Glob);
    MainVars = TMainVars{};
    MainVars.Ports.Ui = &Ui;
    Glob.TabLayer[LayerOrig].Show = true;
    Glob.TabLayer[LayerOrig].Color = 0xFFFFFF;
    ComZoomLim();
  }
  void TearDown() override {
    MainVars = TMainVars{};
    ArenaReset();
    SetGlobDefaults(Glob);
  }
  static Adr AddLine(const Osy& a, const Osy& b) {
    Adr rec = NewRecord(OffPlineFirstSeg + PlineSegSize, KindPline, LayerOrig);
    PutOsy(rec + OffPlineStart, a);
    PutSeg(rec + OffPlineFirstSeg, b, 0);
    return LinkRec(rec, MainVars.DataStart, MainVars.DataEnd);
  }
  QImage Render() { return RenderDrawingImage(Pictures); }

  TAreaUi Ui;
  TQtPictureCache Pictures;
};

TEST_F(SnapshotTest, LineOnOrigInItsLayerColour) {
  AddLine(Osy{0, 100}, Osy{300, 100});
  int row = 0;
  ASSERT_TRUE(PixelRow(100, row));
  const QImage picture = Render();
  EXPECT_EQ(picture.pixel(100, row), White) << "row " << row;
  EXPECT_NE(picture.pixel(100, row - 1), White);
  EXPECT_NE(picture.pixel(100, row + 1), White);
  ExpectGolden("line_orig", picture);
}

TEST_F(SnapshotTest, SelectedLineInTheSelectionColour) {
  SetRecFlags(AddLine(Osy{0, 100}, Osy{300, 100}), FlagSelected);
  Glob.SelObjOpac = 1;  // the colour itself, not blended with the background
  int row = 0;
  ASSERT_TRUE(PixelRow(100, row));
  const QImage picture = Render();
  const TColor c = Glob.SelObjColor;
  EXPECT_EQ(picture.pixel(100, row), qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF));
  ExpectGolden("line_selected", picture);
}

// Texts in the built-in stroke font and in DejaVu Sans (the tests' own font folder), about 7.5 pixels
// to the millimetre.
class TextSnapshotTest : public SnapshotTest {
 protected:
  void SetUp() override {
    SnapshotTest::SetUp();
    ASSERT_TRUE(InitPlineBuilder());
    FontFreeMem();
    ASSERT_TRUE(LoadInternalFont());
    MainVars.Ports.Fonts = Fonts.get();
    InstallTextHooks();
    Glob.TextEnv = false;
    ASSERT_TRUE(ZoomWindow(Osy{0, 0}, Osy{26, 19.5L}));
  }
  void TearDown() override {
    FontFreeMem();
    SnapshotTest::TearDown();
  }
  static Adr AddText(const std::string& font, const std::string& text, const Osy& origin) {
    Glob.CurText = DefaultTextStyle(font);
    Glob.CurText.Text = text;
    Glob.CurText.Origin = origin;
    Glob.CurText.Vyska = 6;
    return EnText.Add(LayerOrig, MainVars.DataStart, MainVars.DataEnd, false);
  }
  // "Sg&" in each kind of font: straight strokes, arcs and curves of both turns.
  void AddBothKinds() {
    ASSERT_NE(AddText(BuiltInFontName, "Sg&", Osy{2, 11}), 0u);
    ASSERT_NE(AddText("DejaVu Sans", "Sg&", Osy{2, 2}), 0u);
  }

  std::unique_ptr<TFontService> Fonts = NewFreeTypeFontService(QM_TEST_FONTS_CONF);
};

// The pixels that are not the background.
std::vector<QPoint> Inked(const QImage& picture) {
  std::vector<QPoint> inked;
  const QRgb background = picture.pixel(0, 0);
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) {
      if (picture.pixel(x, y) != background) inked.emplace_back(x, y);
    }
  }
  return inked;
}

// How many inked pixels of a have no inked pixel of b within one pixel.
int Unmatched(const QImage& a, const QImage& b) {
  const QRgb background = b.pixel(0, 0);
  int unmatched = 0;
  for (const QPoint& p : Inked(a)) {
    bool near = false;
    for (int dy = -1; dy <= 1 && !near; ++dy) {
      for (int dx = -1; dx <= 1 && !near; ++dx) {
        const QPoint q(p.x() + dx, p.y() + dy);
        near = b.rect().contains(q) && b.pixel(q) != background;
      }
    }
    unmatched += !near;
  }
  return unmatched;
}

// A text is drawn as the polylines TEXTTOPLINE makes of it: stroke texts are stroked on the screen
// by chords and built as arcs, so the two pictures agree within the chord tolerance (a pixel, with
// the whole-pixel drawing of Antialias off).
TEST_F(TextSnapshotTest, TextAndItsPolylinesDrawAlike) {
  Glob.Antialias = false;
  for (const char* font : {BuiltInFontName, "DejaVu Sans"}) {
    FreeList(MainVars.DataStart, MainVars.DataEnd);
    const Adr text = AddText(font, "Sg&", Osy{2, 6});
    ASSERT_NE(text, 0u) << font;
    const QImage drawn = Render();
    EnText.Explode(text, true, MainVars.DataStart, MainVars.DataEnd);
    ASSERT_NE(MainVars.DataStart, 0u);
    ASSERT_NE(RecKind(MainVars.DataStart), KindText);
    const QImage built = Render();
    EXPECT_GT(Inked(drawn).size(), 300u) << font;
    EXPECT_EQ(Unmatched(drawn, built), 0) << font;
    EXPECT_EQ(Unmatched(built, drawn), 0) << font;
  }
}

TEST_F(TextSnapshotTest, PlainSelectedAndFramedTexts) {
  AddBothKinds();
  ExpectGolden("text_plain", Render());
  Glob.TextEnv = true;
  ExpectGolden("text_framed", Render());
  Glob.TextEnv = false;
  SelectAll(MainVars.DataStart, MainVars.DataEnd);
  ExpectGolden("text_selected", Render());
}

// The headless program's own snapshots of scripted sessions.
class CliSnapshotTest : public ::testing::TestWithParam<std::pair<const char*, std::vector<const char*>>> {};

TEST_P(CliSnapshotTest, MatchesTheGoldenPicture) {
  const auto& [name, lines] = GetParam();
  QTemporaryDir home;
  ASSERT_TRUE(home.isValid());
  const std::string folder = home.path().toStdString();
  const std::string picture = folder + "/" + name + ".png";
  {
    std::ofstream script(folder + "/script.qms");
    for (const char* line : lines) script << line << "\n";
    script << ":snapshot " << picture << "\n";
  }
  const std::string command = std::string(QM_CLI_PATH) + " --home '" + folder + "/home' --script '" + folder +
                              "/script.qms' > '" + folder + "/out.txt' 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << std::ifstream(folder + "/out.txt").rdbuf();
  const QImage snapshot(QString::fromStdString(picture));
  ASSERT_FALSE(snapshot.isNull());
  EXPECT_EQ(snapshot.size(), QSize(200, 150));
  ExpectGolden(name, snapshot);
}

// The grid at two zoom levels: 10 mm at 0.65 pixels per millimetre is shown doubled (13 pixels),
// after a window zoom undoubled.
INSTANTIATE_TEST_SUITE_P(
    Grid, CliSnapshotTest,
    ::testing::Values(
        std::make_pair("grid_limits", std::vector<const char*>{":view 200 150", ":key F5", ":key F7"}),
        std::make_pair("grid_window", std::vector<const char*>{":view 200 150", ":key F5", ":key F7", "ZOOMW",
                                                               "0 0", "100 75"})),
    [](const auto& info) { return std::string(info.param.first); });

// Curves smooth at a high zoom: a 1 mm circle and an arc of radius 1.25 mm on a 2 mm chord, about 50
// pixels to the millimetre.
INSTANTIATE_TEST_SUITE_P(
    Curves, CliSnapshotTest,
    ::testing::Values(
        std::make_pair("circle_1mm", std::vector<const char*>{":view 200 150", "CIRCLE", "50 50", "D1",
                                                              "ZOOMW", "48 48.5", "52 51.5"}),
        std::make_pair("arc_2mm", std::vector<const char*>{":view 200 150", "ARC", "60 50", "62 50", "1.25",
                                                           "ZOOMW", "59 48.5", "63 51.5"})),
    [](const auto& info) { return std::string(info.param.first); });

}  // namespace
