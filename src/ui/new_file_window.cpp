// The window "Nový soubor": every control bound to its field of NewFileDg by name; the wizard's
// model decides what the buttons do and which page is shown.
#include "ui/new_file_window.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>

#include "commands/file_history.h"
#include "commands/new_file_dialog.h"
#include "model/state/state.h"

namespace {

QString Text(const std::string& text) {
  return QString::fromStdString(text);
}

std::string Field(const TDialogForm& form, const std::string& control) {
  for (const TFormField& f : form.Fields) {
    if (f.Control == control) return f.Value;
  }
  return "";
}

// A picture of the program folder's Img; a missing file leaves it empty.
QPixmap Picture(const std::string& name) {
  return QPixmap(Text(Glob.ProgramDir + "/Img/" + name + ".png"));
}

class TNewFileWindow : public QDialog {
 public:
  TNewFileWindow(TDialogForm& form, QWidget* parent) : QDialog(parent), Form(form) {
    setWindowTitle(Text("Nový soubor"));
    setObjectName("NewFileDg");
    auto* layout = new QVBoxLayout(this);
    Pages = new QStackedWidget(this);
    Pages->addWidget(JobPage());
    Pages->addWidget(MaterialPage());
    Pages->addWidget(StockPage());
    layout->addWidget(Pages);
    auto* buttons = new QHBoxLayout;
    Back = new QPushButton(Text("Zpět"), this);
    Back->setObjectName("BtnBack");
    Next = new QPushButton(Text("Další"), this);
    Next->setObjectName("BtnNext");
    Next->setDefault(true);
    buttons->addStretch();
    buttons->addWidget(Back);
    buttons->addWidget(Next);
    layout->addLayout(buttons);
    connect(Back, &QPushButton::clicked, this, [this] { Press("BtnBack"); });
    connect(Next, &QPushButton::clicked, this, [this] { Press("BtnNext"); });
    Show();
  }

 private:
  struct TBinding {
    std::function<std::string()> Get;
    std::function<void(const std::string&)> Set;
  };
  TDialogForm& Form;
  std::map<std::string, TBinding> Bindings;
  QStackedWidget* Pages = nullptr;
  QPushButton* Back = nullptr;
  QPushButton* Next = nullptr;
  QListWidget* History = nullptr;
  QListWidget* Materials = nullptr;
  QLabel* StockPicture = nullptr;
  QLabel* LabelX = nullptr;
  QLabel* LabelY = nullptr;
  QLabel* LabelZ = nullptr;
  QLineEdit* EditZ = nullptr;
  QGroupBox* Origins = nullptr;
  bool Showing = false;

  QRadioButton* Radio(const std::string& control, const std::string& caption, QWidget* parent) {
    auto* button = new QRadioButton(Text(caption), parent);
    button->setObjectName(Text(control));
    Bindings[control] = {[button] { return std::string(button->isChecked() ? "TRUE" : "FALSE"); },
                         [button](const std::string& v) { button->setChecked(v == "TRUE"); }};
    connect(button, &QRadioButton::toggled, this, [this](bool on) {
      if (on) Changed();
    });
    return button;
  }

  QLineEdit* Line(const std::string& control, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(Text(control));
    Bindings[control] = {[edit] { return edit->text().toStdString(); },
                         [edit](const std::string& v) { edit->setText(Text(v)); }};
    return edit;
  }

  // A list bound by the text of its current item.
  QListWidget* List(const std::string& control, QWidget* parent) {
    auto* list = new QListWidget(parent);
    list->setObjectName(Text(control));
    Bindings[control] = {[list] { return list->currentItem() ? list->currentItem()->text().toStdString() : ""; },
                         [list](const std::string& v) {
                           const auto found = list->findItems(Text(v), Qt::MatchExactly);
                           list->setCurrentItem(found.isEmpty() ? nullptr : found.front());
                         }};
    connect(list, &QListWidget::currentRowChanged, this, [this] { Changed(); });
    return list;
  }

  QWidget* JobPage() {
    auto* page = new QWidget(this);
    auto* layout = new QGridLayout(page);
    auto* jobs = new QGroupBox(Text("Možnosti"), page);
    auto* jobLayout = new QVBoxLayout(jobs);
    const char* captions[] = {"2,5D frézování / gravírování", "2,5D + 4 osá indexace", "2,5D + 4 osé kontinuální",
                              "2,5D frézování / soustružení", "Otevřít nedávno uložený"};
    for (int j = 0; j < 5; ++j) {
      QRadioButton* button = Radio("RBtnJob" + std::to_string(j), captions[j], jobs);
      // The jobs of the other machines are not offered.
      button->setVisible(j == 0 || j == 4);
      button->setEnabled(j == 0 || (j == 4 && !Glob.FileHist.empty()));
      jobLayout->addWidget(button);
    }
    auto* picture = new QLabel(page);
    picture->setPixmap(Picture("JobType0"));
    layout->addWidget(jobs, 0, 0);
    layout->addWidget(picture, 0, 1);
    layout->addWidget(new QLabel(Text("Naposledy uložené soubory:"), page), 1, 0, 1, 2);
    History = List("EditHistory", page);
    connect(History, &QListWidget::itemDoubleClicked, this, [this] { Press("BtnOpenHistory"); });
    layout->addWidget(History, 2, 0, 1, 2);
    auto* fullPath = new QCheckBox(Text("Zobrazit celou cestu"), page);
    fullPath->setObjectName("ChBoxFullPath");
    Bindings["ChBoxFullPath"] = {[fullPath] { return std::string(fullPath->isChecked() ? "TRUE" : "FALSE"); },
                                 [fullPath](const std::string& v) { fullPath->setChecked(v == "TRUE"); }};
    connect(fullPath, &QCheckBox::toggled, this, [this] { Changed(); });
    layout->addWidget(fullPath, 3, 0, 1, 2);
    return page;
  }

  QWidget* MaterialPage() {
    auto* page = new QWidget(this);
    auto* layout = new QGridLayout(page);
    layout->addWidget(new QLabel(Text("Materiál"), page), 0, 0);
    Materials = List("EditMaterial", page);
    layout->addWidget(Materials, 1, 0);
    auto* memo = new QPlainTextEdit(page);
    memo->setObjectName("MemoTools");
    memo->setReadOnly(true);
    Bindings["MemoTools"] = {[memo] { return memo->toPlainText().toStdString(); },
                             [memo](const std::string& v) { memo->setPlainText(Text(v)); }};
    layout->addWidget(memo, 1, 1);
    return page;
  }

  QWidget* StockPage() {
    auto* page = new QWidget(this);
    auto* layout = new QGridLayout(page);
    auto* shapes = new QGroupBox(Text("Tvar"), page);
    auto* shapeLayout = new QVBoxLayout(shapes);
    const char* captions[] = {"Žádný", "Čtvercový (deska)", "Kruhový (válec)", "Vlastní (Soubor)"};
    for (int s = 0; s < 4; ++s) shapeLayout->addWidget(Radio("RBtnShape" + std::to_string(s), captions[s], shapes));
    layout->addWidget(shapes, 0, 0);
    StockPicture = new QLabel(page);
    layout->addWidget(StockPicture, 0, 1);
    auto* sizes = new QGridLayout;
    LabelX = new QLabel(Text("X"), page);
    LabelY = new QLabel(Text("Y"), page);
    LabelZ = new QLabel(Text("Z"), page);
    sizes->addWidget(LabelX, 0, 0);
    sizes->addWidget(Line("EditX", page), 0, 1);
    sizes->addWidget(LabelY, 1, 0);
    sizes->addWidget(Line("EditY", page), 1, 1);
    sizes->addWidget(LabelZ, 2, 0);
    EditZ = Line("EditZ", page);
    sizes->addWidget(EditZ, 2, 1);
    for (int r = 0; r < 3; ++r) sizes->addWidget(new QLabel(Text("(mm)"), page), r, 2);
    layout->addLayout(sizes, 1, 0);
    Origins = new QGroupBox(Text("Počátek"), page);
    auto* grid = new QGridLayout(Origins);
    auto* gridPicture = new QLabel(Origins);
    gridPicture->setPixmap(Picture("ImgStockOriginGrid"));
    grid->addWidget(gridPicture, 0, 0, 3, 3);
    for (int o = 1; o <= 9; ++o) {
      // 1 left-down ... 9 right-top: the bottom row first.
      grid->addWidget(Radio("RBtnOrigin" + std::to_string(o), "", Origins), 2 - (o - 1) / 3, (o - 1) % 3,
                      Qt::AlignCenter);
    }
    layout->addWidget(Origins, 1, 1);
    return page;
  }

  void Collect() {
    for (TFormField& f : Form.Fields) {
      const auto b = Bindings.find(f.Control);
      if (b != Bindings.end()) f.Value = b->second.Get();
    }
  }

  void Fill(QListWidget* list, const std::vector<std::string>& items) {
    list->clear();
    for (const std::string& item : items) list->addItem(Text(item));
  }

  void Show() {
    Showing = true;
    Fill(History, FileHistToEdit(Field(Form, "ChBoxFullPath") == "TRUE"));
    std::vector<std::string> materials;
    for (const TMaterial& m : Glob.Material) materials.push_back(m.Jmeno);
    Fill(Materials, materials);
    for (const TFormField& f : Form.Fields) {
      const auto b = Bindings.find(f.Control);
      if (b != Bindings.end()) b->second.Set(f.Value);
    }
    const int page = std::atoi(Field(Form, "PageIndex").c_str());
    Pages->setCurrentIndex(page);
    Back->setEnabled(page > 0);
    const bool last = page == 2 || (page == 0 && Field(Form, "RBtnJob4") == "TRUE");
    Next->setText(Text(last ? "Ok" : "Další"));
    Next->setIcon(QIcon(Picture(last ? "BtnOk" : "BtnRight")));
    const bool cylinder = Field(Form, "RBtnShape2") == "TRUE";
    const bool none = Field(Form, "RBtnShape0") == "TRUE";
    LabelX->setText(Text(cylinder ? "D" : "X"));
    LabelY->setText(Text(cylinder ? "V" : "Y"));
    LabelZ->setVisible(!cylinder);
    EditZ->setVisible(!cylinder);
    Origins->setVisible(!none);
    StockPicture->setPixmap(Picture(none ? "ImgNoStock" : cylinder ? "ImgStockCylinder" : "ImgStockBox"));
    Showing = false;
  }

  // A choice made: the model logs it and may change other controls (a history click picks job 4).
  void Changed() {
    if (Showing) return;
    Press("");
  }

  void Press(const std::string& button) {
    Collect();
    if (Form.Press && Form.Press(button, Form)) {
      reject();
      return;
    }
    Show();
  }
};

}  // namespace

bool ShowNewFileWindow(TDialogForm& form, QWidget* parent) {
  TNewFileWindow window(form, parent);
  return window.exec() == QDialog::Accepted;
}
