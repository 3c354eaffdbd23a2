// The post dialog PostDg as a window over its form model.
#include "ui/post_dialog.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>

namespace {

std::string FieldValue(const TDialogForm& form, const std::string& control) {
  for (const TFormField& field : form.Fields)
    if (field.Control == control) return field.Value;
  return "";
}

}  // namespace

bool ShowPostDialog(TDialogForm& form, QWidget* parent) {
  QDialog dialog(parent);
  dialog.setObjectName("PostDg");
  dialog.setWindowTitle("Postprocesor");
  auto* layout = new QFormLayout(&dialog);
  auto* posts = new QComboBox(&dialog);
  posts->setObjectName("EditPost");
  // Editable, so that a post added to the folder while the program runs can be named too.
  posts->setEditable(true);
  posts->addItems(QString::fromStdString(FieldValue(form, "ListPosts")).split('\n', Qt::SkipEmptyParts));
  posts->setCurrentText(QString::fromStdString(FieldValue(form, "EditPost")));
  layout->addRow("Postprocesor", posts);
  auto* buttons = new QDialogButtonBox(&dialog);
  buttons->addButton("OK", QDialogButtonBox::AcceptRole)->setObjectName("BitBtnOK");
  buttons->addButton("Storno", QDialogButtonBox::RejectRole)->setObjectName("BitBtnCancel");
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  layout->addRow(buttons);
  if (dialog.exec() != QDialog::Accepted) return false;
  for (TFormField& field : form.Fields)
    if (field.Control == "EditPost") field.Value = posts->currentText().toStdString();
  return true;
}
