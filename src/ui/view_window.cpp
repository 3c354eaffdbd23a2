// The window "Zobrazení": every control bound to its field of ViewDg by name, so that the buttons
// that act at once see the fields as they stand and show what they changed.
#include "ui/view_window.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "commands/view_dialog.h"
#include "model/state/state.h"

namespace {

QString Text(const char* text) {
  return QString::fromUtf8(text);
}

QColor FromBgr(unsigned long bgr) {
  return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

class TViewWindow : public QDialog {
 public:
  TViewWindow(TDialogForm& form, QWidget* parent) : QDialog(parent), Form(form) {
    setWindowTitle(Text("Zobrazení"));
    Pages = new QTabWidget(this);
    Pages->addTab(LayerPage(), Text("Hladina"));
    Pages->addTab(DirPage(), Text("Směr"));
    Pages->addTab(SortPage(), Text("Pořadí"));
    for (int page = 0; page < 3; ++page) {
      if (Value(PageControls[page]) == "TRUE") Pages->setCurrentIndex(page);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
      Collect();
      accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Pages);
    layout->addWidget(buttons);
    Show();
  }

 private:
  struct TBinding {
    std::function<std::string()> Get;
    std::function<void(const std::string&)> Set;
  };
  static constexpr const char* PageControls[3] = {"TabLayer", "TabDir", "TabSort"};

  std::string Value(const std::string& control) const {
    for (const TFormField& f : Form.Fields)
      if (f.Control == control) return f.Value;
    return "";
  }
  void Collect() {
    for (TFormField& f : Form.Fields) {
      const auto b = Bindings.find(f.Control);
      if (b != Bindings.end()) f.Value = b->second.Get();
    }
    for (int page = 0; page < 3; ++page) {
      for (TFormField& f : Form.Fields)
        if (f.Control == PageControls[page]) f.Value = Pages->currentIndex() == page ? "TRUE" : "FALSE";
    }
  }
  void Show() {
    for (const TFormField& f : Form.Fields) {
      const auto b = Bindings.find(f.Control);
      if (b != Bindings.end()) b->second.Set(f.Value);
    }
  }
  void Press(const std::string& button) {
    Collect();
    for (TFormField& f : Form.Fields)
      if (f.Control == button) f.Value = "TRUE";
    if (Form.Press && Form.Press(button, Form)) {
      reject();
      return;
    }
    Show();
  }

  QAbstractButton* Check(QAbstractButton* box, const std::string& control) {
    box->setObjectName(QString::fromStdString(control));
    Bindings[control] = {[box] { return std::string(box->isChecked() ? "TRUE" : "FALSE"); },
                         [box](const std::string& v) { box->setChecked(v == "TRUE"); }};
    return box;
  }
  // A colour circle: a click opens the platform's colour dialog. Colours are 0x00BBGGRR.
  QToolButton* Swatch(const std::string& control) {
    auto* swatch = new QToolButton(this);
    swatch->setObjectName(QString::fromStdString(control));
    swatch->setFixedSize(18, 18);
    auto colour = std::make_shared<unsigned long>(0);
    const auto show = [swatch, colour] {
      swatch->setStyleSheet("border: 1px solid gray; border-radius: 9px; background-color: " +
                            FromBgr(*colour).name() + ";");
    };
    connect(swatch, &QToolButton::clicked, this, [this, colour, show] {
      const QColor chosen = QColorDialog::getColor(FromBgr(*colour), this);
      if (!chosen.isValid()) return;
      *colour = static_cast<unsigned long>(chosen.red()) | (static_cast<unsigned long>(chosen.green()) << 8) |
                (static_cast<unsigned long>(chosen.blue()) << 16);
      show();
    });
    Bindings[control] = {[colour] { return std::to_string(*colour); },
                         [colour, show](const std::string& v) {
                           *colour = v.empty() || v.find_first_not_of("0123456789") != std::string::npos
                                         ? 0
                                         : std::stoul(v.substr(0, 9));
                           show();
                         }};
    return swatch;
  }
  QPushButton* Button(const char* caption, const std::string& control) {
    auto* button = new QPushButton(Text(caption), this);
    button->setObjectName(QString::fromStdString(control));
    connect(button, &QPushButton::clicked, this, [this, control] { Press(control); });
    return button;
  }

  QWidget* LayerPage() {
    auto* page = new QWidget(this);
    auto* rows = new QWidget(page);
    auto* grid = new QGridLayout(rows);
    const char* heads[] = {"Hladina", "Aktivní", "Barva", "Zobrazit"};
    for (int c = 0; c < 4; ++c) grid->addWidget(new QLabel(Text(heads[c]), rows), 0, c);
    auto* active = new QButtonGroup(this);
    for (int la = 1; la <= LayerCount; ++la) {
      const std::string name = LayerControlName(la);
      grid->addWidget(new QLabel(QString::fromStdString(Glob.TabLayer[la].Name), rows), la, 0);
      auto* radio = Check(new QRadioButton(rows), "RBtnLayActive" + name);
      active->addButton(radio);
      grid->addWidget(radio, la, 1);
      grid->addWidget(Swatch("EditLayColor" + name), la, 2);
      grid->addWidget(Check(new QCheckBox(rows), "ChBoxLayShow" + name), la, 3);
    }
    auto* scroll = new QScrollArea(page);
    scroll->setWidget(rows);
    scroll->setMinimumHeight(360);

    auto* side = new QVBoxLayout;
    side->addWidget(Button("Vše zobrazit", "BtnShowAll"));
    side->addWidget(Button("Nic nezobrazit", "BtnShowNone"));
    auto* modes = new QGroupBox(page);
    auto* modeLayout = new QVBoxLayout(modes);
    const char* modeCaptions[] = {"Nulová šířka", "Nástroj nahoře", "Nástroj dole"};
    const char* modeControls[] = {"RBtnZero", "RBtnUp", "RBtnDn"};
    for (int m = 0; m < 3; ++m) modeLayout->addWidget(Check(new QRadioButton(Text(modeCaptions[m]), modes), modeControls[m]));
    side->addWidget(modes);
    side->addStretch();
    side->addWidget(Button("Vložit hladinu", "BtnInsert"));
    side->addWidget(Button("Vyjmout hladinu", "BtnDelete"));
    side->addWidget(Button("Výměna 2 hladin", "BtnChange"));

    auto* layout = new QHBoxLayout(page);
    layout->addWidget(scroll, 1);
    layout->addLayout(side);
    return page;
  }

  // The two arrow boxes set one switch, so each follows the other.
  void PairArrows() {
    auto* a = findChild<QCheckBox*>("ChBoxArrow");
    auto* b = findChild<QCheckBox*>("ChBoxSortArrow");
    if (a == nullptr || b == nullptr) return;
    connect(a, &QCheckBox::toggled, b, &QCheckBox::setChecked);
    connect(b, &QCheckBox::toggled, a, &QCheckBox::setChecked);
  }

  QWidget* DirPage() {
    auto* page = new QWidget(this);
    auto* grid = new QGridLayout(page);
    const char* captions[] = {"Levotočivé", "Pravotočivé", "Otevřené", "Překřížené", "Texty"};
    const char* classes[] = {"Left", "Right", "Open", "Cross", "Text"};
    for (int d = 0; d < 5; ++d) {
      grid->addWidget(Check(new QCheckBox(Text(captions[d]), page), std::string("ChBoxDir") + classes[d]), d, 0);
      grid->addWidget(Swatch(std::string("EditDirColor") + classes[d]), d, 1);
    }
    grid->addWidget(Check(new QCheckBox(Text("Šipky"), page), "ChBoxArrow"), 5, 0);
    grid->setRowStretch(6, 1);
    return page;
  }

  QWidget* SortPage() {
    auto* page = new QWidget(this);
    auto* grid = new QGridLayout(page);
    grid->addWidget(Check(new QCheckBox(Text("Přejezdy mezi objekty"), page), "ChBoxPrejezdy"), 0, 0, 1, 2);
    grid->addWidget(Check(new QCheckBox(Text("Číselné popisky objektů"), page), "ChBoxCisla"), 1, 0, 1, 2);
    grid->addWidget(Check(new QCheckBox(Text("Šipky (směry)"), page), "ChBoxSortArrow"), 2, 0, 1, 2);
    const char* captions[] = {"Body", "Polyline", "Texty", "Skupiny", "3D polyline"};
    const char* kinds[] = {"Point", "Pline", "Text", "Group", "Space"};
    for (int k = 0; k < 5; ++k) {
      grid->addWidget(new QLabel(Text(captions[k]), page), 3 + k, 0);
      grid->addWidget(Swatch(std::string("EditSortColor") + kinds[k]), 3 + k, 1);
    }
    grid->setRowStretch(8, 1);
    PairArrows();
    return page;
  }

  TDialogForm& Form;
  QTabWidget* Pages = nullptr;
  std::map<std::string, TBinding> Bindings;
};

}  // namespace

bool ShowViewWindow(TDialogForm& form, QWidget* parent) {
  TViewWindow window(form, parent);
  return window.exec() == QDialog::Accepted;
}
