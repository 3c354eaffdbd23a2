// The dialog port in the desktop program.
#include "ui/qt_dialog_host.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>

#include "model/state/log.h"
#include "ui/contour_params_dialog.h"
#include "ui/form_dialog.h"
#include "ui/history_window.h"
#include "ui/post_dialog.h"
#include "ui/text_params_dialog.h"
#include "ui/settings_dialogs.h"
#include "ui/tool_dialogs.h"

namespace {

QString Text(const std::string& text) {
  return QString::fromStdString(text);
}

// The description without a trailing "(...)" group, which is rebuilt from the patterns.
QString BareDescription(QString description) {
  description = description.trimmed();
  if (description.endsWith(')')) {
    const qsizetype open = description.lastIndexOf('(');
    if (open >= 0) description = description.left(open).trimmed();
  }
  return description;
}

// "*.*" means every file; on Linux that pattern would miss names without a dot.
QString QtPatterns(const QString& patterns) {
  QStringList list = patterns.split(';', Qt::SkipEmptyParts);
  for (QString& pattern : list) {
    pattern = pattern.trimmed();
    if (pattern == "*.*") pattern = "*";
  }
  return list.join(' ');
}

}  // namespace

QString QtFileFilter(const std::string& filter) {
  const QStringList parts = Text(filter).split('|');
  QStringList filters;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    const QString patterns = QtPatterns(parts[i + 1]);
    if (patterns.isEmpty()) continue;
    QString description = BareDescription(parts[i]);
    if (description.isEmpty()) description = patterns;
    filters << description + " (" + patterns + ")";
  }
  return filters.join(";;");
}

void QtDialogHost::Message(const std::string& text) {
  QMessageBox box(QMessageBox::Information, "Quillmark", Text(text), QMessageBox::Ok, Parent);
  box.exec();
}

bool QtDialogHost::Question(const std::string& text) {
  QMessageBox box(QMessageBox::Question, "Quillmark", Text(text), QMessageBox::NoButton, Parent);
  QPushButton* yes = box.addButton("Ano", QMessageBox::YesRole);
  QPushButton* no = box.addButton("Ne", QMessageBox::NoRole);
  box.setDefaultButton(yes);
  box.setEscapeButton(no);
  box.exec();
  return box.clickedButton() == yes;
}

// Zpět is the escape button, so Escape and the box's window button cancel as it does.
TSaveAnswer QtDialogHost::SaveQuestion(const std::string& text) {
  QMessageBox box(QMessageBox::Question, "Quillmark", Text(text), QMessageBox::NoButton, Parent);
  QPushButton* yes = box.addButton("Ano", QMessageBox::YesRole);
  QPushButton* no = box.addButton("Ne", QMessageBox::NoRole);
  QPushButton* back = box.addButton("Zpět", QMessageBox::RejectRole);
  box.setDefaultButton(yes);
  box.setEscapeButton(back);
  box.exec();
  if (box.clickedButton() == yes) return TSaveAnswer::Yes;
  if (box.clickedButton() == no) return TSaveAnswer::No;
  return TSaveAnswer::Cancel;
}

bool QtDialogHost::OpenFile(const std::string& title, const std::string& filter, std::string& path) {
  const QString chosen = QFileDialog::getOpenFileName(Parent, Text(title), Text(path), QtFileFilter(filter));
  if (chosen.isEmpty()) return false;
  path = chosen.toStdString();
  return true;
}

// The core asks before it overwrites a file, so the dialog does not.
bool QtDialogHost::SaveFile(const std::string& title, const std::string& filter, std::string& path) {
  const QString chosen = QFileDialog::getSaveFileName(Parent, Text(title), Text(path), QtFileFilter(filter),
                                                      nullptr, QFileDialog::DontConfirmOverwrite);
  if (chosen.isEmpty()) return false;
  path = chosen.toStdString();
  return true;
}

void QtDialogHost::ShowText(const std::string& title, const std::string& text) {
  ShowHistoryWindow(Text(title), Text(text), Parent);
}

// Dialogs with a window of their own; the others as a plain form of their fields.
bool QtDialogHost::ShowForm(TDialogForm& form) {
  if (form.Name == "TextDg") return ShowTextParamsDialog(form, Parent);
  if (form.Name == "SetDg") return ShowSetDialog(form, Parent);
  if (form.Name == "FirstRunDg") return ShowFirstRunDialog(form, Parent);
  if (form.Name == "ToolDg") return ShowToolDialog(form, Parent);
  if (form.Name == "GenParamDg") return ShowGenParamDialog(form, Parent);
  if (form.Name == "CopyFromToolDg") return ShowCopyFromToolDialog(form, Parent);
  if (form.Name == "ContourDg") return ShowContourParamsDialog(form, Parent);
  if (form.Name == "PostDg") return ShowPostDialog(form, Parent);
  return ShowFormDialog(form, Parent);
}

// A window of read-only grids beside the editor (INFO): it closes itself and logs its OK and close.
void QtDialogHost::ShowGrids(const std::string& name, const std::string& title, const std::vector<TDialogGrid>& grids) {
  auto* dialog = new QDialog(Parent);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setWindowTitle(Text(title));
  auto* layout = new QVBoxLayout(dialog);
  for (const TDialogGrid& grid : grids) {
    const int rows = static_cast<int>(grid.Rows.size());
    const int columns = rows == 0 ? 0 : static_cast<int>(grid.Rows.front().size());
    auto* table = new QTableWidget(rows, columns, dialog);
    table->setObjectName(Text(grid.Control));
    table->horizontalHeader()->hide();
    table->verticalHeader()->hide();
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (int r = 0; r < rows; ++r) {
      for (int c = 0; c < columns && c < static_cast<int>(grid.Rows[r].size()); ++c) {
        table->setItem(r, c, new QTableWidgetItem(Text(grid.Rows[r][c])));
      }
    }
    table->resizeColumnsToContents();
    layout->addWidget(table);
  }
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, dialog);
  layout->addWidget(buttons);
  QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, [dialog] {
    Log("Usr:ok");
    dialog->accept();
  });
  QObject::connect(dialog, &QDialog::finished, dialog, [name] { Log("Sys:" + name + " Close"); });
  dialog->show();
}
