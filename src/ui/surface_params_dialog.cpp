// The surface dialog's window.
#include "ui/surface_params_dialog.h"

#include <QEvent>
#include <QAbstractButton>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QTabWidget>
#include <QVBoxLayout>

#include "commands/form_fields.h"
#include "commands/surface_dialog.h"
#include "model/state/state.h"

namespace {

QString Q(const std::string& text) {
  return QString::fromStdString(text);
}

QPixmap Picture(const std::string& name) {
  return QPixmap(Q(Glob.ProgramDir + "/Img/" + name + ".png"));
}

}  // namespace

TSurfaceParamsDialog::TSurfaceParamsDialog(const TDialogForm& form, QWidget* parent)
    : TFormWindow(form, "SurfacingDialog", parent) {
  QTabWidget* tabs = AddTabsAndButtons();
  tabs->addTab(BuildMainPage(), "Obrábění");
  tabs->addTab(BuildPlungePage(), "Zápich");
  Fill(Form);
  for (const char* control : {"RBtnInside", "RBtnOnEdge", "RBtnOutside"})
    connect(Switches[control], &QAbstractButton::toggled, this, &TSurfaceParamsDialog::Switch);
  for (const char* control : {"RBtnPlungeVert", "RBtnPlungeTang", "RBtnPlungeRamp", "RBtnPlungeHelix"})
    connect(Switches[control], &QAbstractButton::toggled, this, &TSurfaceParamsDialog::SetPlungeType);
  connect(Edits["EditDepth"], &QLineEdit::textChanged, this, [this] {
    const std::string* la = FormValue(Form, "GrBoxTool");
    Labels["LabOdstup"]->setText(Q(SurfaceOffsetText(la ? std::atoi(la->c_str()) : 0, Edits["EditDepth"]->text().toStdString())));
  });
}

QWidget* TSurfaceParamsDialog::BuildMainPage() {
  auto* page = new QWidget(this);
  auto* layout = new QVBoxLayout(page);
  auto* top = new QFormLayout;
  top->addRow("Název operace", Edit("EditName", page));
  layout->addLayout(top);

  ToolGroup = new QGroupBox(" Nástroj ", page);
  ToolGroup->setObjectName("GrBoxTool");
  ToolGroup->setCursor(Qt::PointingHandCursor);
  ToolGroup->installEventFilter(this);
  auto* toolLayout = new QFormLayout(ToolGroup);
  toolLayout->addRow("Aktuální nástroj:", Label("LabToolName", ToolGroup));
  toolLayout->addRow("", Label("LabOdstup", ToolGroup));
  toolLayout->addRow("Hloubka", Edit("EditDepth", ToolGroup));
  toolLayout->addRow("Posuv", Edit("EditFeed", ToolGroup));
  // Depth and feed rebuild the layer's passes, which only AutoApplyToolOpen allows.
  Edits["EditDepth"]->setEnabled(Glob.AutoApplyToolOpen);
  Edits["EditFeed"]->setEnabled(Glob.AutoApplyToolOpen);
  layout->addWidget(ToolGroup);

  auto* middle = new QHBoxLayout;
  auto* where = new QGroupBox(" Kde obrábět ", page);
  auto* whereLayout = new QFormLayout(where);
  auto* sides = new QVBoxLayout;
  RadioGroup({{"RBtnInside", "Uvnitř"}, {"RBtnOnEdge", "Na hraně"}, {"RBtnOutside", "Zvenčí"}}, sides, where);
  whereLayout->addRow(sides);
  whereLayout->addRow("Od hrany (mm)", Edit("EditEdgeDist", where));
  middle->addWidget(where);
  EdgePicture = new QLabel(page);
  EdgePicture->setObjectName("ImgSurface");
  middle->addWidget(EdgePicture);
  layout->addLayout(middle);

  auto* overlap = new QFormLayout;
  overlap->addRow("Přesah (mm)", Edit("EditOverlap", page));
  layout->addLayout(overlap);
  auto* how = new QGroupBox(" Jak obrábět ", page);
  RadioGroup({{"RBtnSousledne", "Sousledně"}, {"RBtnNesousledne", "Nesousledně"}}, new QHBoxLayout(how), how);
  layout->addWidget(how);
  auto* along = new QGroupBox("Směr obrábění", page);
  RadioGroup({{"RBtnAlongX", "Podél X"}, {"RBtnAlongY", "Podél Y"}}, new QHBoxLayout(along), along);
  layout->addWidget(along);
  return page;
}

QWidget* TSurfaceParamsDialog::BuildPlungePage() {
  auto* page = new QWidget(this);
  auto* layout = new QHBoxLayout(page);
  auto* left = new QVBoxLayout;
  PlungeMethods(left, page, true);
  auto* values = new QFormLayout;
  values->addRow("Rychlost", Edit("EditPlungeSpeed", page));
  values->addRow("Úhel rampy (°)", Edit("EditRampAngle", page));
  values->addRow("Délka rampy (mm)", Edit("EditRampLength", page));
  values->addRow("Úhel šroubovice (°)", Edit("EditSpiralAngle", page));
  values->addRow("Poloměr tangenty (mm)", Edit("EditTgPolomer", page));
  values->addRow("Úhel tangenty (°)", Edit("EditTgUhel", page));
  left->addLayout(values);
  left->addStretch();
  layout->addLayout(left);
  PlungePicture = new QLabel(page);
  PlungePicture->setObjectName("ImgPlunge");
  layout->addWidget(PlungePicture, 0, Qt::AlignTop);
  return page;
}

void TSurfaceParamsDialog::Fill(const TDialogForm& form) {
  Form = form;
  ShowFields(Form);
  KeptEdgeDist = Edits["EditEdgeDist"]->text().toStdString();
  Switch();
  SetPlungeType();
}

// "Od hrany" means nothing on the edge: disabled there, its text kept and put back when enabled.
void TSurfaceParamsDialog::Switch() {
  QLineEdit* dist = Edits["EditEdgeDist"];
  const bool onEdge = Switches["RBtnOnEdge"]->isChecked();
  if (onEdge && dist->isEnabled()) {
    KeptEdgeDist = dist->text().toStdString();
    dist->clear();
  } else if (!onEdge && !dist->isEnabled()) {
    dist->setText(Q(KeptEdgeDist));
  }
  dist->setEnabled(!onEdge);
  const int mode = Switches["RBtnInside"]->isChecked() ? 0 : onEdge ? 1 : 2;
  EdgePicture->setPixmap(Picture("ImgSurface" + std::to_string(mode)));
}

void TSurfaceParamsDialog::SetPlungeType() {
  static const std::pair<const char*, const char*> pictures[] = {{"RBtnPlungeVert", "ImgPlungeVert"},
                                                                 {"RBtnPlungeTang", "ImgPlungeTang"},
                                                                 {"RBtnPlungeRamp", "ImgPlungeRamp"},
                                                                 {"RBtnPlungeHelix", "ImgPlungeHelixCont"}};
  for (auto [control, picture] : pictures)
    if (Switches[control]->isChecked()) PlungePicture->setPixmap(Picture(picture));
  const bool ramp = Switches["RBtnPlungeRamp"]->isChecked();
  const bool tangent = Switches["RBtnPlungeTang"]->isChecked();
  Edits["EditRampAngle"]->setEnabled(ramp);
  Edits["EditRampLength"]->setEnabled(ramp);
  Edits["EditSpiralAngle"]->setEnabled(Switches["RBtnPlungeHelix"]->isChecked());
  Edits["EditTgPolomer"]->setEnabled(tangent);
  Edits["EditTgUhel"]->setEnabled(tangent);
}

bool TSurfaceParamsDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == ToolGroup && event->type() == QEvent::MouseButtonPress) {
    ChooseTool();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

// The tool editor on the operation's layer; its confirmed tab becomes the layer, and the labels,
// depth and plunge page follow it.
void TSurfaceParamsDialog::ChooseTool() {
  TDialogForm form = Form;
  Collect(form);
  if (ChooseSurfaceTool(form)) Fill(form);
}

void TSurfaceParamsDialog::Collect(TDialogForm& form) const {
  TFormWindow::Collect(form);
  // Disabled on the edge, the field answers with the text it keeps for when it is enabled again.
  if (!Edits.at("EditEdgeDist")->isEnabled())
    for (TFormField& field : form.Fields)
      if (field.Control == "EditEdgeDist") field.Value = KeptEdgeDist;
}
