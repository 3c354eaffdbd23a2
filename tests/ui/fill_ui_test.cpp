// The pocket dialog's window: exclusive choices, layers picked by number, the tool labels following.
#include <QAbstractButton>
#include <QLabel>
#include <QSpinBox>
#include <QTest>

#include "cam/tool_defaults.h"
#include "commands/pocket_dialog.h"
#include "model/state/state.h"
#include "ui/fill_params_dialog.h"
#include "ui_tests.h"

namespace {

std::string Field(const TDialogForm& form, const std::string& control) {
  for (const TFormField& f : form.Fields)
    if (f.Control == control) return f.Value;
  return "(none)";
}

class TFillUiTest : public QObject {
  Q_OBJECT
 private slots:
  void init() {
    SetGlobDefaults(Glob);
    InitMaterial();
    InitToolType();
    InitTool();
  }

  void DialogHandsBackItsControls() {
    const TDialogForm initial = FillDgForm(NewFillDgValues(0));
    TFillParamsDialog dialog(initial);
    auto* distance = dialog.findChild<QLabel*>("LabDistanceMain");
    QVERIFY(distance != nullptr);
    QCOMPARE(distance->text().toStdString(), Field(initial, "LabDistanceMain"));
    dialog.findChild<QSpinBox*>("GrBoxSmallTool")->setValue(7);
    dialog.findChild<QAbstractButton*>("RBtnOffset")->click();
    dialog.findChild<QAbstractButton*>("RBtnDoubleTool")->click();
    dialog.findChild<QAbstractButton*>("RBtnPlungeRampFin")->click();
    TDialogForm form = initial;
    dialog.Collect(form);
    QCOMPARE(Field(form, "RBtnOffset"), std::string("TRUE"));
    QCOMPARE(Field(form, "RBtnMeandr"), std::string("FALSE"));
    QCOMPARE(Field(form, "RBtnSingleTool"), std::string("FALSE"));
    QCOMPARE(Field(form, "RBtnPlungeRampFin"), std::string("TRUE"));
    QCOMPARE(Field(form, "RBtnPlungeVertFin"), std::string("FALSE"));
    QCOMPARE(Field(form, "GrBoxSmallTool"), std::string("7"));
    QCOMPARE(Field(form, "LabToolNameSmall"), FillToolNameText(7));
  }
};

}  // namespace

int RunFillUiTests(int argc, char** argv) {
  TFillUiTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "fill_ui_test.moc"
