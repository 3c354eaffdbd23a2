// "Parametry textu": the text dialog of STYLE and EDITTEXT, shown from and read back into its form
// model TextDg, so that the desktop program and scripts answer the same controls.
#pragma once
#include <QDialog>
#include <QPointer>
#include <map>

#include "model/entities/par_text.h"
#include "platform/ports.h"

class QAbstractButton;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QWidget;

class TTextPreview;

class TTextParamsDialog : public QDialog {
  Q_OBJECT
 public:
  // form is TextDg's form; text the parameters it was made from (what the preview starts from).
  TTextParamsDialog(const TDialogForm& form, const ParText& text, QWidget* parent = nullptr);
  // The controls' values back into form.
  void Collect(TDialogForm& form) const;
  // The parameters as the controls stand now (the preview's).
  ParText CurrentText() const;

 private:
  void BuildFontList(const std::string& current);
  QWidget* BuildFields();
  QWidget* BuildJustifyGrid();
  // Shows the slant or the spacing label and the style boxes for the selected font's kind.
  void FontKindChanged();
  void FontPicked();
  bool ShpSelected() const;

  ParText Start;
  TDialogForm Form;  // the controls' names and the values they opened with
  QListWidget* FontList = nullptr;
  QLineEdit* TextEdit = nullptr;
  QLabel* LabAngle = nullptr;
  QLabel* LabSpace = nullptr;
  QCheckBox* Bold = nullptr;
  QCheckBox* Italic = nullptr;
  TTextPreview* Preview = nullptr;
  // Edit fields and check boxes or radio buttons by control name.
  std::map<std::string, QLineEdit*> Edits;
  std::map<std::string, QAbstractButton*> Switches;
};

// Shows TextDg modally from Glob.CurText's form; true for OK with the fields updated.
bool ShowTextParamsDialog(TDialogForm& form, QWidget* parent);
