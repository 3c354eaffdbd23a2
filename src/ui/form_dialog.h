// A form dialog shown from its fields alone: one row per control, for forms without a window of their own.
#pragma once
#include <QDialog>
#include <vector>

#include "platform/ports.h"

class QCheckBox;
class QLineEdit;

class TFormDialog : public QDialog {
  Q_OBJECT
 public:
  TFormDialog(const TDialogForm& form, QWidget* parent = nullptr);
  // The user's values, back into form (after OK).
  void Collect(TDialogForm& form) const;

 private:
  // Per field, exactly one of the two editors: a check box for "TRUE"/"FALSE", else a line.
  std::vector<QCheckBox*> Checks;
  std::vector<QLineEdit*> Lines;
};

// Shows the form modally; true for OK with the fields updated, false for Cancel (fields untouched).
bool ShowFormDialog(TDialogForm& form, QWidget* parent);
