// SORT's window: the form model's fields as widgets, its buttons pressed through the model.
#include "ui/sort_window.h"

#include <QCheckBox>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <map>
#include <sstream>
#include <string>

#include "model/state/state.h"

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

// The sort's percent on the window's own bar, repainted at once (the run holds the event loop).
class TBarProgress : public TProgress {
 public:
  explicit TBarProgress(QProgressBar* bar) : Bar(bar) {}
  void Begin(int /*total*/) override { Show(0); }
  void Step(int done) override { Show(done); }

 private:
  void Show(int percent) {
    if (Bar->value() == percent) return;
    Bar->setValue(percent);
    Bar->repaint();
  }
  QProgressBar* Bar;
};

class TSortWindow : public QDialog {
 public:
  TSortWindow(TDialogForm& form, QWidget* parent) : QDialog(parent), Form(form) {
    setWindowTitle("Automatické třídění");
    setObjectName("SortDg");
    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    auto* layers = new QGroupBox("Hladiny", this);
    auto* grid = new QGridLayout(layers);
    for (int layer = 1; layer <= ToolLayerCount; ++layer) {
      auto* box = new QCheckBox(Q("T" + std::to_string(layer)), layers);
      grid->addWidget(box, (layer - 1) % 16, (layer - 1) / 16);
      Layers.push_back(box);
    }
    left->addWidget(layers);
    auto* choose = new QHBoxLayout;
    choose->addWidget(Button("BtnNone", "Žádná hladina"));
    choose->addWidget(Button("BtnAll", "Všechny hladiny"));
    left->addLayout(choose);
    left->addWidget(Check("ChBoxSortGroup", "Obsah skupin"));
    left->addWidget(Check("ChBoxDivGroup", "Dělení skupin"));
    left->addWidget(Check("ChBoxJoin", "Spojování pline"));
    left->addWidget(Check("ChBoxPlineSwap1", "Změny směrů\npolylin"));
    layout->addLayout(left);
    auto* right = new QVBoxLayout;
    Bar = new QProgressBar(this);
    Bar->setOrientation(Qt::Vertical);
    Bar->setRange(0, 100);
    Bar->setValue(0);
    right->addWidget(Bar, 1, Qt::AlignHCenter);
    right->addWidget(Button("BitBtnStart", "Start"));
    right->addWidget(Button("BtnStatistika", "Statistika"));
    auto* close = new QPushButton("Konec", this);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    right->addWidget(close);
    layout->addLayout(right);
    Show();
  }

 private:
  QPushButton* Button(const char* control, const char* caption) {
    auto* button = new QPushButton(caption, this);
    button->setObjectName(control);
    connect(button, &QPushButton::clicked, this, [this, control] { Press(control); });
    return button;
  }
  QCheckBox* Check(const char* control, const char* caption) {
    auto* box = new QCheckBox(caption, this);
    box->setObjectName(control);
    Checks[control] = box;
    return box;
  }

  // The fields into the widgets.
  void Show() {
    for (const TFormField& field : Form.Fields) {
      if (field.Control == "EditLayer") {
        for (QCheckBox* box : Layers) box->setChecked(false);
        std::istringstream words(field.Value);
        for (std::string word; words >> word;) {
          for (QCheckBox* box : Layers)
            if (box->text() == Q(word)) box->setChecked(true);
        }
      }
      if (auto check = Checks.find(field.Control); check != Checks.end()) check->second->setChecked(field.Value == "TRUE");
    }
  }
  // The widgets into the fields.
  void Collect() {
    std::string checked;
    for (QCheckBox* box : Layers) {
      if (!box->isChecked()) continue;
      if (!checked.empty()) checked += ' ';
      checked += box->text().toStdString();
    }
    for (TFormField& field : Form.Fields) {
      if (field.Control == "EditLayer") field.Value = checked;
      if (auto check = Checks.find(field.Control); check != Checks.end())
        field.Value = check->second->isChecked() ? "TRUE" : "FALSE";
    }
  }
  void Press(const std::string& control) {
    Collect();
    TBarProgress progress(Bar);
    TProgress* saved = MainVars.Ports.Progress;
    if (control == "BitBtnStart") MainVars.Ports.Progress = &progress;
    const bool close = Form.Press && Form.Press(control, Form);
    MainVars.Ports.Progress = saved;
    Show();
    if (close) reject();
  }

  TDialogForm& Form;
  std::vector<QCheckBox*> Layers;
  std::map<std::string, QCheckBox*> Checks;
  QProgressBar* Bar = nullptr;
};

}  // namespace

bool ShowSortWindow(TDialogForm& form, QWidget* parent) {
  TSortWindow window(form, parent);
  window.exec();
  return false;
}
