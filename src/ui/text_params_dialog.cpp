// The text dialog "Parametry textu" over the TextDg form model.
#include "ui/text_params_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "commands/text_dialog.h"
#include "model/state/log.h"
#include "model/state/state.h"
#include "platform/text_files.h"
#include "text/text_entity.h"
#include "ui/qt_canvas.h"

namespace {

constexpr int NameRole = Qt::UserRole;
constexpr int ShpRole = Qt::UserRole + 1;
constexpr int JustifyCodes = 9;
// The face preview's letters are this many pixels high.
constexpr int FacePreviewPixels = 45;

QString Q(const std::string& text) {
  return QString::fromStdString(text);
}

// The list's marks of the two font kinds: a single red stroke for a stroke font, a filled blue
// letter for a face.
QIcon KindIcon(bool shp) {
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  if (shp) {
    QPainterPath path(QPointF(12, 3));
    path.cubicTo(QPointF(4, 0), QPointF(1, 7), QPointF(8, 8));
    path.cubicTo(QPointF(15, 9), QPointF(12, 17), QPointF(3, 13));
    painter.setPen(QPen(QColor(200, 0, 0), 1.6, Qt::SolidLine, Qt::RoundCap));
    painter.drawPath(path);
  } else {
    painter.fillRect(QRectF(2, 2, 12, 3), QColor(0, 0, 190));
    painter.fillRect(QRectF(6.5, 2, 3, 12), QColor(0, 0, 190));
  }
  return QIcon(pixmap);
}

QString Flag(bool on) {
  return on ? "TRUE" : "FALSE";
}

const std::string* ValueOf(const TDialogForm& form, const std::string& control) {
  for (const TFormField& field : form.Fields) {
    if (field.Control == control) return &field.Value;
  }
  return nullptr;
}

}  // namespace

// Both previews: stroke fonts through the text's own strokes, faces printed by Qt.
class TTextPreview : public QWidget {
 public:
  explicit TTextPreview(const TTextParamsDialog& dialog, QWidget* parent) : QWidget(parent), Dialog(dialog) {
    setMinimumSize(260, 90);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    const ParText text = Dialog.CurrentText();
    if (IsShpFontName(text.JmFontu)) {
      TQtPictureCache pictures;
      TQtCanvas canvas(painter, pictures);
      PaintStrokePreview(text, canvas, width(), height());
      return;
    }
    painter.fillRect(rect(), Qt::white);
    QFont font(Q(Cp1250ToUtf8(text.JmFontu)));
    font.setPixelSize(FacePreviewPixels);
    font.setBold(text.Justify & JustifyBold);
    font.setItalic(text.Justify & JustifyItalic);
    painter.setFont(font);
    painter.setPen(Qt::blue);
    const QString shown = text.Text.empty() ? QString("Text") : Q(Cp1250ToUtf8(text.Text));
    painter.drawText(QPoint(4, height() / 2 + FacePreviewPixels / 3), shown);
  }

 private:
  const TTextParamsDialog& Dialog;
};

TTextParamsDialog::TTextParamsDialog(const TDialogForm& form, const ParText& text, QWidget* parent)
    : QDialog(parent), Start(text), Form(form) {
  setWindowTitle("Parametry textu");
  setObjectName("TextDg");
  auto* layout = new QVBoxLayout(this);

  auto* textRow = new QHBoxLayout;
  auto* labText = new QLabel("Text", this);
  labText->setObjectName("LabText");
  TextEdit = new QLineEdit(this);
  TextEdit->setObjectName("EditText");
  labText->setBuddy(TextEdit);
  Edits["EditText"] = TextEdit;
  textRow->addWidget(labText);
  textRow->addWidget(TextEdit, 1);
  layout->addLayout(textRow);

  auto* middle = new QHBoxLayout;
  auto* fontColumn = new QVBoxLayout;
  auto* labFont = new QLabel("Font", this);
  labFont->setObjectName("LabFont");
  FontList = new QListWidget(this);
  FontList->setObjectName("EditFont");
  FontList->setMinimumWidth(200);
  labFont->setBuddy(FontList);
  fontColumn->addWidget(labFont);
  fontColumn->addWidget(FontList, 1);
  middle->addLayout(fontColumn);
  middle->addWidget(BuildFields());
  layout->addLayout(middle, 1);

  auto* bottom = new QHBoxLayout;
  bottom->addWidget(BuildJustifyGrid());
  auto* show = new QGroupBox("Náhled", this);
  show->setObjectName("LabShow");
  auto* showLayout = new QVBoxLayout(show);
  Preview = new TTextPreview(*this, show);
  Preview->setObjectName("TextPreview");
  showLayout->addWidget(Preview);
  bottom->addWidget(show, 1);
  layout->addLayout(bottom);

  auto* buttons = new QDialogButtonBox(this);
  QPushButton* ok = buttons->addButton("OK", QDialogButtonBox::AcceptRole);
  ok->setObjectName("BitBtnOK");
  ok->setDefault(true);
  QPushButton* cancel = buttons->addButton("Storno", QDialogButtonBox::RejectRole);
  cancel->setObjectName("BitBtnCancel");
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);

  for (const TFormField& field : Form.Fields) {
    if (auto edit = Edits.find(field.Control); edit != Edits.end()) edit->second->setText(Q(field.Value));
    if (auto box = Switches.find(field.Control); box != Switches.end())
      box->second->setChecked(field.Value == "TRUE");
  }
  // Several texts edited together keep their own insertion points.
  if (const std::string* shown = ValueOf(Form, "EditText"); shown && *shown == SeveralTexts) {
    Edits["EditInsertPointX"]->setEnabled(false);
    Edits["EditInsertPointY"]->setEnabled(false);
  }
  const std::string* font = ValueOf(Form, "EditFont");
  BuildFontList(font ? *font : std::string());
  FontKindChanged();
  connect(FontList, &QListWidget::currentRowChanged, this, &TTextParamsDialog::FontPicked);
  for (const auto& [control, edit] : Edits)
    connect(edit, &QLineEdit::textChanged, Preview, qOverload<>(&QWidget::update));
  for (const auto& [control, box] : Switches)
    connect(box, &QAbstractButton::toggled, Preview, qOverload<>(&QWidget::update));
  TextEdit->setFocus();
}

void TTextParamsDialog::BuildFontList(const std::string& current) {
  const QIcon shpIcon = KindIcon(true), faceIcon = KindIcon(false);
  int selected = -1;
  for (const TTextDgFont& font : TextDgFonts()) {
    auto* item = new QListWidgetItem(font.Shp ? shpIcon : faceIcon, Q(font.Shown), FontList);
    item->setData(NameRole, Q(font.Name));
    item->setData(ShpRole, font.Shp);
    if (selected < 0 && Q(font.Name).compare(Q(current), Qt::CaseInsensitive) == 0)
      selected = FontList->count() - 1;
  }
  // A font this machine does not offer stays the text's until another is picked.
  if (selected < 0 && !current.empty()) {
    const bool shp = IsShpFontName(current);
    auto* item = new QListWidgetItem(shp ? shpIcon : faceIcon, Q(current));
    item->setData(NameRole, Q(current));
    item->setData(ShpRole, shp);
    FontList->insertItem(0, item);
    selected = 0;
  }
  FontList->setCurrentRow(selected);
}

QWidget* TTextParamsDialog::BuildFields() {
  auto* box = new QWidget(this);
  auto* grid = new QGridLayout(box);
  grid->setContentsMargins(0, 0, 0, 0);
  int row = 0;
  auto addEdit = [&](const char* label, const char* labelName, const char* control) {
    auto* lab = new QLabel(label, box);
    lab->setObjectName(labelName);
    auto* edit = new QLineEdit(box);
    edit->setObjectName(control);
    lab->setBuddy(edit);
    Edits[control] = edit;
    grid->addWidget(lab, row, 0);
    grid->addWidget(edit, row, 1, 1, 2);
    ++row;
    return lab;
  };
  auto addCheck = [&](const char* label, const char* control) {
    auto* check = new QCheckBox(label, box);
    check->setObjectName(control);
    Switches[control] = check;
    grid->addWidget(check, row++, 0, 1, 3);
    return check;
  };
  addEdit("Výška verzálky", "LabHeight", "EditHeight");
  addEdit("Šířkový faktor", "LabWidthFactor", "EditWidthFactor");
  LabAngle = addEdit("Zkosení", "LabAngle", "EditAngle");
  // The same field is the spacing of a face: the other label takes the row when one is picked.
  LabSpace = new QLabel("Proložka % Vv", box);
  LabSpace->setObjectName("LabSpace");
  LabSpace->setBuddy(Edits["EditAngle"]);
  grid->addWidget(LabSpace, row - 1, 0);
  addEdit("Rotace", "LabRotate", "EditRotate");
  addEdit("Mezi řádky", "LabBetweenRows", "EditBetweenRows");
  addCheck("Zrcadlení", "ChBoxMirror");
  Bold = addCheck("Tučné", "ChBoxBold");
  Italic = addCheck("Kurzíva", "ChBoxItalic");
  // Hidden for stroke fonts without the dialog changing its size.
  for (QCheckBox* style : {Bold, Italic}) {
    QSizePolicy policy = style->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    style->setSizePolicy(policy);
  }
  auto* labPoint = new QLabel("Vkládací bod", box);
  labPoint->setObjectName("LabInsertPoint");
  grid->addWidget(labPoint, row, 0);
  int column = 1;
  for (const char* control : {"EditInsertPointX", "EditInsertPointY"}) {
    auto* edit = new QLineEdit(box);
    edit->setObjectName(control);
    Edits[control] = edit;
    grid->addWidget(edit, row, column++);
  }
  labPoint->setBuddy(Edits["EditInsertPointX"]);
  grid->setRowStretch(row + 1, 1);
  return box;
}

// Codes 0..8 run from bottom left to top right: the top row holds 6, 7, 8.
QWidget* TTextParamsDialog::BuildJustifyGrid() {
  auto* group = new QGroupBox("Zarovnání", this);
  group->setObjectName("GrBoxJustify");
  auto* grid = new QGridLayout(group);
  const char* rows[][2] = {{"Nahoře", "LabTop"}, {"Uprostřed", "LabMiddle"}, {"Dole", "LabBottom"}};
  const char* columns[][2] = {{"Vlevo", "LabLeft"}, {"Na střed", "LabCenter"}, {"Vpravo", "LabRight"}};
  for (int i = 0; i < 3; ++i) {
    auto* rowLabel = new QLabel(rows[i][0], group);
    rowLabel->setObjectName(rows[i][1]);
    grid->addWidget(rowLabel, i + 1, 0);
    auto* columnLabel = new QLabel(columns[i][0], group);
    columnLabel->setObjectName(columns[i][1]);
    grid->addWidget(columnLabel, 0, i + 1, Qt::AlignHCenter);
  }
  auto* buttons = new QButtonGroup(group);
  for (int code = 0; code < JustifyCodes; ++code) {
    const std::string control = "RBtnJustify" + std::to_string(code);
    auto* radio = new QRadioButton(group);
    radio->setObjectName(Q(control));
    buttons->addButton(radio, code);
    Switches[control] = radio;
    grid->addWidget(radio, 3 - code / 3, code % 3 + 1, Qt::AlignHCenter);
  }
  return group;
}

bool TTextParamsDialog::ShpSelected() const {
  const QListWidgetItem* item = FontList->currentItem();
  return item == nullptr || item->data(ShpRole).toBool();
}

void TTextParamsDialog::FontKindChanged() {
  const bool shp = ShpSelected();
  LabAngle->setVisible(shp);
  LabSpace->setVisible(!shp);
  Bold->setVisible(!shp);
  Italic->setVisible(!shp);
  Preview->update();
}

void TTextParamsDialog::FontPicked() {
  if (const QListWidgetItem* item = FontList->currentItem()) {
    Log("Usr:Select font:" + item->data(NameRole).toString().toStdString());
  }
  FontKindChanged();
}

void TTextParamsDialog::Collect(TDialogForm& form) const {
  for (TFormField& field : form.Fields) {
    if (auto edit = Edits.find(field.Control); edit != Edits.end()) {
      field.Value = edit->second->text().toStdString();
    } else if (auto box = Switches.find(field.Control); box != Switches.end()) {
      field.Value = Flag(box->second->isChecked()).toStdString();
    } else if (field.Control == "EditFont" && FontList->currentItem() != nullptr) {
      field.Value = FontList->currentItem()->data(NameRole).toString().toStdString();
    }
  }
}

ParText TTextParamsDialog::CurrentText() const {
  TDialogForm form = Form;
  Collect(form);
  ParText text = Start;
  ApplyTextDg(form, text);
  return text;
}

bool ShowTextParamsDialog(TDialogForm& form, QWidget* parent) {
  TTextParamsDialog dialog(form, Glob.CurText, parent);
  if (dialog.exec() != QDialog::Accepted) return false;
  dialog.Collect(form);
  return true;
}
