// The settings dialog and the first-run wizard as Qt windows.
#include "ui/settings_dialogs.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QFontComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cctype>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "commands/first_run_dialog.h"
#include "commands/set_dialog.h"
#include "model/state/log.h"
#include "model/state/state.h"
#include "ui/gui_style.h"

namespace {

QString Text(const std::string& text) { return QString::fromStdString(text); }

bool StartsWith(const std::string& text, const std::string& start) { return text.rfind(start, 0) == 0; }
bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

std::string FieldValue(const TDialogForm& form, const std::string& control) {
  for (const TFormField& field : form.Fields) {
    if (field.Control == control) return field.Value;
  }
  return "";
}

// A list of pages at the left of a stack of them, the buttons below.
void LayOutPages(QDialog* dialog, QListWidget* pagesList, QStackedWidget* stack, QHBoxLayout* buttons) {
  auto* body = new QHBoxLayout;
  body->addWidget(pagesList);
  body->addWidget(stack, 1);
  auto* layout = new QVBoxLayout(dialog);
  layout->addLayout(body, 1);
  layout->addLayout(buttons);
}

// The captions the dialog shows beside its controls.
const std::map<std::string, const char*>& Captions() {
  static const std::map<std::string, const char*> captions = {
      {"EditMinX", "Minimum X"}, {"EditMinY", "Minimum Y"}, {"EditMaxX", "Maximum X"}, {"EditMaxY", "Maximum Y"},
      {"EditColorInLim", "Barva v limitech"}, {"EditColorOutLim", "Barva mimo limity"},
      {"EditColorGrid", "Barva rastru"}, {"EditColorCrossHair", "Barva kurzoru"},
      {"EditSelObjColor", "Vybrané objekty"}, {"EditPrevObjColor", "Náhled objektů"},
      {"EditOsnapColor", "Uchopení objektů"}, {"EditPrevSelContColor", "Náhled vybraných kontur"},
      {"EditPrevSelSurfColor", "Náhled vybraných ploch"}, {"EditSelObjOpac", "Krytí vybraných objektů"},
      {"EditPrevObjOpac", "Krytí náhledu"}, {"EditRapidsOpac", "Krytí přejezdů"},
      {"EditCrosshairOpac", "Krytí kurzoru"}, {"EditRasterOpac", "Krytí rastru"},
      {"EditOsnapOpac", "Krytí uchopení"}, {"EditObjOpac", "Krytí objektů"},
      {"EditPrevSelContOpac", "Krytí náhledu kontur"}, {"EditPrevSelSurfOpac", "Krytí náhledu ploch"},
      {"EditSelObjWidth", "Šířka vybraných objektů"}, {"EditPrevObjWidth", "Šířka náhledu"},
      {"EditRapidsWidth", "Šířka přejezdů"}, {"EditObjWidth", "Šířka objektů"},
      {"EditOsnapWidth", "Šířka uchopení"}, {"EditCrossHairWidth", "Šířka kurzoru"},
      {"EditRasterWidth", "Šířka rastru"}, {"EditPrevSelContWidth", "Šířka náhledu kontur"},
      {"EditGuiStyle", "Vzhled"}, {"EditStartGridX", "Počátek rastru X"}, {"EditStartGridY", "Počátek rastru Y"},
      {"EditDistGridX", "Vzdálenost rastru X"}, {"EditDistGridY", "Vzdálenost rastru Y"},
      {"RBtnGridType0", "Body"}, {"RBtnGridType1", "Linky"}, {"RBtnGridType2", "Křížky"},
      {"EditStartSnapX", "Počátek kroku X"}, {"EditStartSnapY", "Počátek kroku Y"},
      {"EditDistSnapX", "Krok X"}, {"EditDistSnapY", "Krok Y"}, {"EditSnapUpDnRatio", "Poměr změny kroku"},
      {"EditASnapDist", "Úhlový krok [°]"}, {"EditBoxSize", "Výběrový box"}, {"EditObjSnapBox", "Box uchopení"},
      {"EditOsnapSymbSize", "Značka uchopení"}, {"EditCursorType", "Kurzor"},
      {"EditPanRatio", "Posun"}, {"EditZoomInOutRatio", "Zvětšení/zmenšení"}, {"EditWheelRatio", "Kolečko myši"},
      {"CheckBoxWheel", "Kolečkem myši k sobě zvětšovat"}, {"ChBoxZoomCenter", "Polohu kurzoru na střed obrazovky"},
      {"EditBitMapFile", "Obrázek"}, {"EditLength", "Délka [mm]"}, {"ChBoxUseBitMap", "Zobrazit obrázek"},
      {"RBtnDimLayKoty", "Používat hladinu Kóty"}, {"RBtnDimLayActiv", "Aktivní hladina"},
      {"RBtnDimGroup", "Skupina"}, {"RBtnDimObject", "Objekty"},
      {"RBtnHatchLayKoty", "Šrafy do hladiny Kóty"}, {"RBtnHatchLayActiv", "Šrafy do aktivní hladiny"},
      {"RBtnHatchGroup", "Šrafy jako skupina"}, {"RBtnHatchObject", "Šrafy jako objekty"},
      {"EditDecNum", "Desetinná místa kót"}, {"EditArrowLen", "Délka šipky"},
      {"RBtnContGroup", "Kontura jako skupina"}, {"RBtnContObject", "Kontura jako objekty"},
      {"RBtnRotLeave", "Rotace: původní objekt zachovat"}, {"RBtnRotDel", "Rotace: původní objekt smazat"},
      {"RBtnMirLeave", "Zrcadlení: původní objekt zachovat"}, {"RBtnMirDel", "Zrcadlení: původní objekt smazat"},
      {"RBtnOffLeave", "Ekvidistanta: původní objekt zachovat"},
      {"RBtnOffDel", "Ekvidistanta: původní objekt smazat"},
      {"ChBoxManipShowObj", "Zobrazovat objekty při manipulaci"}, {"ChBoxAutoRegen", "Automaticky regenerovat"},
      {"ChBoxAutoLayerRecalc", "Automaticky přepočítat hladiny"},
      {"ChBoxAutoApplyToolOpen", "Nástroj otevřený do hladiny použít"},
      {"ChBoxCopyCamOps", "Kopírovat CAM operace s objekty"}, {"EditDecimalNum", "Desetinná místa"},
      {"EditJoinTolerance", "Tolerance spojení"}, {"EditErrTextExplode1", "Tolerance rozložení"},
      {"EditFilterFile", "Filtr vstupu"}, {"EditOffsetAngle", "Nejmenší oblouk ekvidistanty [°]"},
      {"EditAutoSaveTime", "Automatické ukládání [min]"}, {"EditMaxUndo", "Počet kroků zpět"},
      {"EditMaxFileHist", "Počet souborů v historii"}, {"EditMaxShowLogCount", "Řádků logu"},
      {"EditProgramFontSize", "Výška písma"}, {"EditProgramFont", "Písmo"},
      {"CheckBoxEnvText", "Zobrazovat obálky textů"}, {"ChBoxShowNewFileDg", "Zobrazovat okno nového souboru"},
      {"ChBoxReadKdfCfg", "Načítat nastavení programu z KDF souborů"},
      {"ChBoxCheckUpdates", "Kontrolovat dostupnost aktualizace"},
      {"ChBoxSaveBakFiles", "Ukládat .bak soubory výkresů"}, {"EditBakFilesDir", "Adresář pro BAK soubory"},
      {"ChBoxDefmatToNewTool", "Novým nástrojům výchozí materiál"},
  };
  return captions;
}

QString CaptionOf(const std::string& control) {
  const auto found = Captions().find(control);
  return found == Captions().end() ? Text(control) : QString::fromUtf8(found->second);
}

// Panel modes and tool locations: radio groups named RBtn + key + the choice's number.
const std::map<std::string, std::pair<const char*, std::vector<const char*>>>& ChoiceGroups() {
  static const std::vector<const char*> modes = {"Nezobrazovat", "Vždy viditelný", "Skrývat"};
  static const std::map<std::string, std::pair<const char*, std::vector<const char*>>> groups = {
      {"RBtnViewPanelOps", {"Panel operací", modes}},
      {"RBtnViewPanelLays", {"Panel hladin", modes}},
      {"RBtnViewPanelIcons", {"Lišta ikon", modes}},
      {"RBtnViewPanelMenu", {"Menu", modes}},
      {"RBtnToolLocation", {"Nástroj do hladiny", {"Vždy se zeptat", "Vždy z knihovny", "Vždy ze souboru"}}},
  };
  return groups;
}

// One field's editor: reads its value back and shows a value given.
struct TEditor {
  std::function<std::string()> Get;
  std::function<void(const std::string&)> Set;
};

// The settings dialog's window.
class TSetDialog : public QDialog {
 public:
  TSetDialog(TDialogForm& form, QWidget* parent) : QDialog(parent), Form(form) {
    setObjectName("SetDg");
    setWindowTitle("Nastavení");
    auto* pagesList = new QListWidget(this);
    pagesList->setObjectName("PageList");
    auto* stack = new QStackedWidget(this);
    int shown = 0;
    for (size_t page = 0; page < SetDgPages().size(); ++page) {
      pagesList->addItem(QString::fromUtf8(SetDgPages()[page].Caption));
      stack->addWidget(BuildPage(static_cast<int>(page)));
      if (ValueOf(SetDgPages()[page].Tab) == "TRUE") shown = static_cast<int>(page);
    }
    pagesList->setFixedWidth(pagesList->sizeHintForColumn(0) + 24);
    connect(pagesList, &QListWidget::currentRowChanged, stack, &QStackedWidget::setCurrentIndex);
    pagesList->setCurrentRow(shown);

    auto* save = new QPushButton("Uložit Default.cfg", this);
    save->setObjectName("BtnSave");
    auto* load = new QPushButton("Načíst Default.cfg", this);
    load->setObjectName("BtnLoad");
    auto* ok = new QPushButton("OK", this);
    ok->setObjectName("BitBtnOK");
    ok->setDefault(true);
    auto* cancel = new QPushButton("Storno", this);
    cancel->setObjectName("BitBtnCancel");
    connect(save, &QPushButton::clicked, this, [this] { Press("BtnSave"); });
    connect(load, &QPushButton::clicked, this, [this] { Press("BtnLoad"); });
    connect(ok, &QPushButton::clicked, this, [this] {
      Collect();
      accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(save);
    buttons->addWidget(load);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    LayOutPages(this, pagesList, stack, buttons);
  }

 private:
  std::string ValueOf(const std::string& control) const { return FieldValue(Form, control); }

  void Collect() {
    for (TFormField& field : Form.Fields) {
      const auto editor = Editors.find(field.Control);
      if (editor != Editors.end()) field.Value = editor->second.Get();
    }
  }

  void Press(const std::string& button) {
    Collect();
    if (Form.Press && Form.Press(button, Form)) {
      reject();
      return;
    }
    for (const TFormField& field : Form.Fields) {
      const auto editor = Editors.find(field.Control);
      if (editor != Editors.end()) editor->second.Set(field.Value);
    }
  }

  QWidget* BuildPage(int page) {
    const std::vector<std::string> controls = SetDgPageControls(page);
    auto* widget = new QWidget(this);
    if (!controls.empty() && StartsWith(controls.front(), "Cell")) {
      auto* layout = new QVBoxLayout(widget);
      layout->addWidget(CommandGrid());
      return widget;
    }
    auto* layout = new QFormLayout(widget);
    std::map<std::string, QButtonGroup*> groups;
    for (const std::string& control : controls) AddControl(layout, control, groups);
    return widget;
  }

  void AddControl(QFormLayout* layout, const std::string& control, std::map<std::string, QButtonGroup*>& groups) {
    const std::string value = ValueOf(control);
    if (StartsWith(control, "RBtn")) {
      AddRadio(layout, control, value, groups);
    } else if (StartsWith(control, "ChBox") || StartsWith(control, "CheckBox")) {
      auto* check = new QCheckBox(CaptionOf(control), this);
      check->setObjectName(Text(control));
      check->setChecked(value == "TRUE");
      // Kept and stored, but not offered (the automatic layer numbers).
      if (control == "ChBoxAutoLayerNum") check->hide(); else layout->addRow(check);
      Editors[control] = {[check] { return std::string(check->isChecked() ? "TRUE" : "FALSE"); },
                          [check](const std::string& v) { check->setChecked(v == "TRUE"); }};
    } else if (EndsWith(control, "Opac")) {
      auto* slider = new QSlider(Qt::Horizontal, this);
      slider->setObjectName(Text(control));
      slider->setRange(0, 10);
      slider->setValue(QString::fromStdString(value).toInt());
      layout->addRow(CaptionOf(control), slider);
      Editors[control] = {[slider] { return std::to_string(slider->value()); },
                          [slider](const std::string& v) { slider->setValue(Text(v).toInt()); }};
    } else if (StartsWith(control, "EditColor") || EndsWith(control, "Color")) {
      AddSwatch(layout, control, value);
    } else if (control == "EditGuiStyle" || control == "EditCursorType") {
      auto* list = new QComboBox(this);
      list->setObjectName(Text(control));
      std::vector<std::string> items = control == "EditGuiStyle" ? LookNames() : CursorTypeNames();
      if (control == "EditGuiStyle" && std::find(items.begin(), items.end(), value) == items.end()) {
        items.push_back(value);
        std::sort(items.begin(), items.end());
      }
      for (const std::string& item : items) list->addItem(Text(item));
      list->setCurrentText(Text(value));
      layout->addRow(CaptionOf(control), list);
      Editors[control] = {[list] { return list->currentText().toStdString(); },
                          [list](const std::string& v) { list->setCurrentText(Text(v)); }};
    } else if (control == "EditProgramFont") {
      auto* fonts = new QFontComboBox(this);
      fonts->setObjectName(Text(control));
      fonts->setCurrentFont(QFont(Text(value)));
      layout->addRow(CaptionOf(control), fonts);
      Editors[control] = {[fonts] { return fonts->currentFont().family().toStdString(); },
                          [fonts](const std::string& v) { fonts->setCurrentFont(QFont(Text(v))); }};
    } else {
      AddLine(layout, control, value);
    }
  }

  void AddLine(QFormLayout* layout, const std::string& control, const std::string& value) {
    auto* line = new QLineEdit(Text(value), this);
    line->setObjectName(Text(control));
    Editors[control] = {[line] { return line->text().toStdString(); },
                        [line](const std::string& v) { line->setText(Text(v)); }};
    // The external NC editor is kept and stored, but not offered.
    if (control == "EditGCodeEdit") {
      line->hide();
      return;
    }
    if (control != "EditBakFilesDir" && control != "EditBitMapFile") {
      layout->addRow(CaptionOf(control), line);
      return;
    }
    auto* pick = new QPushButton("…", this);
    pick->setObjectName(control == "EditBakFilesDir" ? "BtnBakFilesDir" : "BtnLoadBitMap");
    connect(pick, &QPushButton::clicked, this, [this, line, control] {
      if (control == "EditBakFilesDir") {
        const QString folder = QFileDialog::getExistingDirectory(this, "Vyberte adresář pro BAK soubory", line->text());
        if (folder.isEmpty()) return;
        Log("Usr:Select bak files dir (" + folder.toStdString() + ")");
        line->setText(folder);
      } else {
        const QString file = QFileDialog::getOpenFileName(this, "Obrázek", line->text(),
                                                          "Obrázky (*.bmp *.png *.jpg *.jpeg)");
        if (!file.isEmpty()) line->setText(file);
      }
    });
    auto* row = new QHBoxLayout;
    row->addWidget(line, 1);
    row->addWidget(pick);
    layout->addRow(CaptionOf(control), row);
  }

  // A colour swatch: a click opens the colour chooser. Colours are 0x00BBGGRR.
  void AddSwatch(QFormLayout* layout, const std::string& control, const std::string& value) {
    auto* swatch = new QPushButton(this);
    swatch->setObjectName(Text(control));
    auto colour = std::make_shared<unsigned long>(std::stoul(value.empty() ? "0" : value));
    const auto show = [swatch, colour] {
      const QColor c(int(*colour & 0xFF), int((*colour >> 8) & 0xFF), int((*colour >> 16) & 0xFF));
      swatch->setStyleSheet("background-color: " + c.name() + ";");
    };
    show();
    connect(swatch, &QPushButton::clicked, this, [this, colour, show] {
      const QColor old(int(*colour & 0xFF), int((*colour >> 8) & 0xFF), int((*colour >> 16) & 0xFF));
      const QColor chosen = QColorDialog::getColor(old, this);
      if (!chosen.isValid()) return;
      *colour = static_cast<unsigned long>(chosen.red()) | (static_cast<unsigned long>(chosen.green()) << 8) |
                (static_cast<unsigned long>(chosen.blue()) << 16);
      show();
    });
    layout->addRow(CaptionOf(control), swatch);
    Editors[control] = {[colour] { return std::to_string(*colour); },
                        [colour, show](const std::string& v) {
                          *colour = std::stoul(v.empty() ? "0" : v);
                          show();
                        }};
  }

  void AddRadio(QFormLayout* layout, const std::string& control, const std::string& value,
                std::map<std::string, QButtonGroup*>& groups) {
    std::string group = control;
    QString caption = CaptionOf(control);
    while (!group.empty() && std::isdigit(static_cast<unsigned char>(group.back()))) group.pop_back();
    const auto choices = ChoiceGroups().find(group);
    if (choices != ChoiceGroups().end()) {
      const size_t choice = std::stoul(control.substr(group.size()));
      caption = QString::fromUtf8(choices->second.first) + ": " + QString::fromUtf8(choices->second.second[choice]);
    } else if (group == control) {
      // Pairs (RBtnDimLayKoty / RBtnDimLayActiv): one group per pair, by the order of the page.
      group = PairGroupOf(control);
    }
    QButtonGroup*& buttons = groups[group];
    if (buttons == nullptr) buttons = new QButtonGroup(this);
    auto* radio = new QRadioButton(caption, this);
    radio->setObjectName(Text(control));
    radio->setChecked(value == "TRUE");
    buttons->addButton(radio);
    layout->addRow(radio);
    Editors[control] = {[radio] { return std::string(radio->isChecked() ? "TRUE" : "FALSE"); },
                        [radio](const std::string& v) { radio->setChecked(v == "TRUE"); }};
  }

  // The radio pairs of the pages, each named by its first button.
  static std::string PairGroupOf(const std::string& control) {
    static const std::vector<std::pair<std::string, std::string>> pairs = {
        {"RBtnDimLayKoty", "RBtnDimLayActiv"}, {"RBtnDimGroup", "RBtnDimObject"},
        {"RBtnHatchLayKoty", "RBtnHatchLayActiv"}, {"RBtnHatchGroup", "RBtnHatchObject"},
        {"RBtnContGroup", "RBtnContObject"}, {"RBtnRotLeave", "RBtnRotDel"},
        {"RBtnMirLeave", "RBtnMirDel"}, {"RBtnOffLeave", "RBtnOffDel"}};
    for (const auto& [first, second] : pairs) {
      if (control == first || control == second) return first;
    }
    return control;
  }

  QTableWidget* CommandGrid() {
    auto* grid = new QTableWidget(BuiltInComCount, 5, this);
    grid->setObjectName("GridCommands");
    grid->setHorizontalHeaderLabels({"Příkaz", "Název v menu", "Zkrácený", "Zkratka", "Opakovat"});
    const int widths[] = {110, 130, 70, 70, 70};
    for (int column = 0; column < 5; ++column) grid->setColumnWidth(column, widths[column]);
    grid->verticalHeader()->hide();
    for (int row = 1; row <= BuiltInComCount; ++row) {
      auto* name = new QTableWidgetItem(Text(MainVars.Prikaz[row].Orig));
      name->setFlags(name->flags() & ~Qt::ItemIsEditable);
      grid->setItem(row - 1, 0, name);
      for (int column = 0; column < 4; ++column) {
        const std::string cell = "Cell" + std::string(1, char('A' + column)) + std::to_string(row);
        grid->setItem(row - 1, column + 1, new QTableWidgetItem(Text(ValueOf(cell))));
        Editors[cell] = {[grid, row, column] { return grid->item(row - 1, column + 1)->text().toStdString(); },
                         [grid, row, column](const std::string& v) { grid->item(row - 1, column + 1)->setText(Text(v)); }};
      }
    }
    return grid;
  }

  TDialogForm& Form;
  std::map<std::string, TEditor> Editors;
};

// The first-run wizard's window.
class TFirstRunDialog : public QDialog {
 public:
  TFirstRunDialog(TDialogForm& form, QWidget* parent) : QDialog(parent), Form(form) {
    setObjectName("FirstRunDg");
    setWindowTitle("Quillmark první spuštění");
    auto* pagesList = new QListWidget(this);
    pagesList->setObjectName("PageList");
    pagesList->setEnabled(false);  // stepped through with the buttons
    auto* stack = new QStackedWidget(this);
    for (const TFirstRunPage& page : FirstRunPages()) {
      pagesList->addItem(Text(page.Caption));
      auto* widget = new QWidget(this);
      auto* layout = new QVBoxLayout(widget);
      auto* title = new QLabel("<b>" + Text(page.Caption) + "</b>", widget);
      layout->addWidget(title);
      auto* group = new QButtonGroup(widget);
      for (size_t choice = 0; choice < page.Choices.size(); ++choice) {
        const std::string control = "RBtn" + page.Key + std::to_string(choice);
        auto* radio = new QRadioButton(Text(page.Choices[choice]), widget);
        radio->setObjectName(Text(control));
        radio->setChecked(ValueOf(control) == "TRUE");
        group->addButton(radio);
        layout->addWidget(radio);
        Radios.emplace_back(control, radio);
        if (page.Key == "GuiStyle") {
          const std::string look = page.Choices[choice];
          connect(radio, &QRadioButton::toggled, this, [look](bool on) {
            if (on) ApplyLook(look);
          });
        }
      }
      layout->addStretch();
      stack->addWidget(widget);
    }
    auto* back = new QPushButton("Zpět", this);
    back->setObjectName("BtnBack");
    auto* next = new QPushButton("Další", this);
    next->setObjectName("BtnNext");
    next->setDefault(true);
    const auto show = [=](int page) {
      stack->setCurrentIndex(page);
      pagesList->setCurrentRow(page);
      back->setEnabled(page > 0);
    };
    show(0);
    connect(back, &QPushButton::clicked, this, [=] {
      Log("Usr:Back");
      show(std::max(stack->currentIndex() - 1, 0));
    });
    connect(next, &QPushButton::clicked, this, [=, this] {
      Log("Usr:Next");
      if (stack->currentIndex() + 1 < stack->count()) {
        show(stack->currentIndex() + 1);
        return;
      }
      for (TFormField& field : Form.Fields) {
        for (const auto& [control, radio] : Radios) {
          if (control == field.Control) field.Value = radio->isChecked() ? "TRUE" : "FALSE";
        }
      }
      accept();
    });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(back);
    buttons->addWidget(next);
    LayOutPages(this, pagesList, stack, buttons);
  }

 private:
  std::string ValueOf(const std::string& control) const { return FieldValue(Form, control); }

  TDialogForm& Form;
  std::vector<std::pair<std::string, QRadioButton*>> Radios;
};

}  // namespace

bool ShowSetDialog(TDialogForm& form, QWidget* parent) {
  TDialogForm edited = form;
  TSetDialog dialog(edited, parent);
  const bool ok = dialog.exec() == QDialog::Accepted;
  if (ok) form.Fields = edited.Fields;
  return ok;
}

bool ShowFirstRunDialog(TDialogForm& form, QWidget* parent) {
  TDialogForm edited = form;
  TFirstRunDialog dialog(edited, parent);
  const bool finished = dialog.exec() == QDialog::Accepted;
  // A look tried on the way is undone when the wizard is left; a finished one is applied at start.
  if (!finished) ApplyGuiStyle();
  if (finished) form.Fields = edited.Fields;
  return finished;
}
