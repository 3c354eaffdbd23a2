// The surface dialog's window: "Od hrany" emptied and disabled on the edge and its text back
// afterwards, the picture following the way of working, the answer handed back.
#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "cam/tool_defaults.h"
#include "commands/surface_dialog.h"
#include "model/state/state.h"
#include "ui/surface_params_dialog.h"
#include "ui_tests.h"

namespace {

// Returns "(none)" when the control is absent from the form.
std::string Field(const TDialogForm& form, const std::string& control) {
  for (const TFormField& f : form.Fields)
    if (f.Control == control) return f.Value;
  return "(none)";
}

class TSurfaceUiTest : public QObject {
  Q_OBJECT
 private slots:
  // ProgramDir points at the test resources before the material and tool tables are initialised.
  void init() {
    SetGlobDefaults(Glob);
    Glob.ProgramDir = QM_RESOURCES_DIR;
    InitMaterial();
    InitToolType();
    InitTool();
  }

  void EdgeDistanceFollowsTheWayOfWorking() {
    // EdgeMode 0 is the start from which the distance field is expected to be enabled with a
    // picture shown. The comma value is carried as text.
    TSurfaceDgValues v = NewSurfaceDgValues(0);
    v.EdgeMode = 0;
    v.EdgeDist = "1,5";
    const TDialogForm initial = SurfaceDgForm(v);
    TSurfaceParamsDialog dialog(initial);
    auto* dist = dialog.findChild<QLineEdit*>("EditEdgeDist");
    auto* picture = dialog.findChild<QLabel*>("ImgSurface");
    QVERIFY(dist != nullptr && picture != nullptr);
    QVERIFY(dist->isEnabled());
    QVERIFY(!picture->pixmap().isNull());
    // The pixmap's cache key is kept to detect, without comparing pixels, that a new picture has
    // replaced it.
    const qint64 inside = picture->pixmap().cacheKey();
    dialog.findChild<QAbstractButton*>("RBtnOnEdge")->click();
    QVERIFY(!dist->isEnabled());
    QVERIFY(dist->text().isEmpty());
    QVERIFY(picture->pixmap().cacheKey() != inside);
    TDialogForm form = initial;
    // Collect reads the controls into the form. The distance still comes back as "1,5" even though
    // the line edit is shown empty.
    dialog.Collect(form);
    QCOMPARE(Field(form, "EditEdgeDist"), std::string("1,5"));  // kept while disabled
    QCOMPARE(Field(form, "RBtnOnEdge"), std::string("TRUE"));
    // Leaving the edge position must re-enable the field and put the kept text back.
    dialog.findChild<QAbstractButton*>("RBtnOutside")->click();
    QVERIFY(dist->isEnabled());
    QCOMPARE(dist->text().toStdString(), std::string("1,5"));
    // The direction buttons are exclusive, so choosing Y is expected to make X read back as
    // "FALSE".
    dialog.findChild<QAbstractButton*>("RBtnAlongY")->click();
    dialog.Collect(form);
    QCOMPARE(Field(form, "RBtnOutside"), std::string("TRUE"));
    QCOMPARE(Field(form, "RBtnAlongY"), std::string("TRUE"));
    QCOMPARE(Field(form, "RBtnAlongX"), std::string("FALSE"));
  }
};

}  // namespace

int RunSurfaceUiTests(int argc, char** argv) {
  TSurfaceUiTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "surface_ui_test.moc"
