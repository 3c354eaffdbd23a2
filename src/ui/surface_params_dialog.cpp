// The surface dialog's window.
#include "ui/surface_params_dialog.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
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

TSurfaceParamsDialog::TSurfaceParamsDialog(const TDialogForm& form, QWidget* parent) : QDialog(parent), Form(form) {
  setWindowTitle("SurfacingDialog");
  setObjectName("SurfaceDg");
  auto* layout = new QVBoxLayout(this);
  auto* tabs = new QTabWidget(this);
  tabs->addTab(BuildMainPage(), "Obrábění");
  tabs->addTab(BuildPlungePage(), "Zápich");
  layout->addWidget(tabs);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Cancel)->setText("Storno");
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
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

QLineEdit* TSurfaceParamsDialog::Edit(const char* control, QWidget* parent) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(control);
  Edits[control] = edit;
  return edit;
}

QAbstractButton* TSurfaceParamsDialog::Radio(const char* control, const char* caption, QWidget* parent) {
  auto* button = new QRadioButton(caption, parent);
  button->setObjectName(control);
  Switches[control] = button;
  return button;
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
  for (auto [control, caption] : {std::pair{"LabToolName", "Aktuální nástroj:"}, std::pair{"LabOdstup", ""}}) {
    auto* label = new QLabel(ToolGroup);
    label->setObjectName(control);
    Labels[control] = label;
    toolLayout->addRow(caption, label);
  }
  toolLayout->addRow("Hloubka", Edit("EditDepth", ToolGroup));
  toolLayout->addRow("Posuv", Edit("EditFeed", ToolGroup));
  // Depth and feed rebuild the layer's passes, which only AutoApplyToolOpen allows.
  Edits["EditDepth"]->setEnabled(Glob.AutoApplyToolOpen);
  Edits["EditFeed"]->setEnabled(Glob.AutoApplyToolOpen);
  layout->addWidget(ToolGroup);

  auto* middle = new QHBoxLayout;
  auto* where = new QGroupBox(" Kde obrábět ", page);
  auto* whereLayout = new QFormLayout(where);
  auto* sides = new QButtonGroup(where);
  for (auto [control, caption] : {std::pair{"RBtnInside", "Uvnitř"}, std::pair{"RBtnOnEdge", "Na hraně"},
                                  std::pair{"RBtnOutside", "Zvenčí"}}) {
    QAbstractButton* b = Radio(control, caption, where);
    sides->addButton(b);
    whereLayout->addRow(b);
  }
  whereLayout->addRow("Od hrany (mm)", Edit("EditEdgeDist", where));
  middle->addWidget(where);
  EdgePicture = new QLabel(page);
  EdgePicture->setObjectName("ImgSurface");
  middle->addWidget(EdgePicture);
  layout->addLayout(middle);

  auto* overlap = new QFormLayout;
  overlap->addRow("Přesah (mm)", Edit("EditOverlap", page));
  layout->addLayout(overlap);
  for (auto [caption, first, second] :
       {std::tuple{" Jak obrábět ", std::pair{"RBtnSousledne", "Sousledně"}, std::pair{"RBtnNesousledne", "Nesousledně"}},
        std::tuple{"Směr obrábění", std::pair{"RBtnAlongX", "Podél X"}, std::pair{"RBtnAlongY", "Podél Y"}}}) {
    auto* group = new QGroupBox(caption, page);
    auto* groupLayout = new QHBoxLayout(group);
    auto* buttons = new QButtonGroup(group);
    for (auto [control, text] : {first, second}) {
      QAbstractButton* b = Radio(control, text, group);
      buttons->addButton(b);
      groupLayout->addWidget(b);
    }
    layout->addWidget(group);
  }
  return page;
}

QWidget* TSurfaceParamsDialog::BuildPlungePage() {
  auto* page = new QWidget(this);
  auto* layout = new QHBoxLayout(page);
  auto* left = new QVBoxLayout;
  auto* methods = new QButtonGroup(page);
  for (auto [control, caption] : {std::pair{"RBtnPlungeVert", "Vertikálně (zápich v ose Z)"},
                                  std::pair{"RBtnPlungeTang", "Tangencialně (příjezd v osách XY)"},
                                  std::pair{"RBtnPlungeRamp", "Po rampě (sestup v ose Z)"},
                                  std::pair{"RBtnPlungeHelix", "Po šroubovici (sestup v ose Z)"}}) {
    QAbstractButton* b = Radio(control, caption, page);
    methods->addButton(b);
    left->addWidget(b);
  }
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
  for (const TFormField& field : Form.Fields) {
    if (auto edit = Edits.find(field.Control); edit != Edits.end()) edit->second->setText(Q(field.Value));
    if (auto box = Switches.find(field.Control); box != Switches.end()) box->second->setChecked(field.Value == "TRUE");
    if (auto label = Labels.find(field.Control); label != Labels.end()) label->second->setText(Q(field.Value));
  }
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
  for (TFormField& field : form.Fields) {
    if (field.Control == "EditEdgeDist" && !Edits.at("EditEdgeDist")->isEnabled()) {
      field.Value = KeptEdgeDist;
      continue;
    }
    if (auto edit = Edits.find(field.Control); edit != Edits.end()) field.Value = edit->second->text().toStdString();
    if (auto box = Switches.find(field.Control); box != Switches.end())
      field.Value = box->second->isChecked() ? "TRUE" : "FALSE";
    if (auto label = Labels.find(field.Control); label != Labels.end()) field.Value = label->second->text().toStdString();
  }
}

bool ShowSurfaceParamsDialog(TDialogForm& form, QWidget* parent) {
  TSurfaceParamsDialog dialog(form, parent);
  if (dialog.exec() != QDialog::Accepted) return false;
  dialog.Collect(form);
  return true;
}
