// The dialog port in the desktop program.
#include "ui/qt_dialog_host.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>

#include "model/state/log.h"
#include "ui/contour_params_dialog.h"
#include "ui/sort_window.h"
#include "ui/fill_params_dialog.h"
#include "ui/surface_params_dialog.h"
#include "ui/form_dialog.h"
#include "ui/history_window.h"
#include "ui/length_window.h"
#include "ui/import_dialogs.h"
#include "ui/post_dialog.h"
#include "ui/text_params_dialog.h"
#include "ui/settings_dialogs.h"
#include "ui/tool_dialogs.h"
#include "ui/view_window.h"
#include "ui/new_file_window.h"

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

// The index counts the entries of the core's filter, also one Qt could not show.
bool QtDialogHost::OpenFileFiltered(const std::string& title, const std::string& filter, std::string& path,
                                    int& filterIndex) {
  QString selected;
  const QString chosen =
      QFileDialog::getOpenFileName(Parent, Text(title), Text(path), QtFileFilter(filter), &selected);
  if (chosen.isEmpty()) return false;
  path = chosen.toStdString();
  filterIndex = 1;
  const QStringList parts = Text(filter).split('|');
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    const QString patterns = QtPatterns(parts[i + 1]);
    if (!patterns.isEmpty() && selected.endsWith("(" + patterns + ")") &&
        selected.startsWith(BareDescription(parts[i]).isEmpty() ? patterns : BareDescription(parts[i]))) {
      filterIndex = int(i / 2) + 1;
      break;
    }
  }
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

bool QtDialogHost::InputText(const std::string& title, const std::string& prompt, std::string& text) {
  bool ok = false;
  const QString typed = QInputDialog::getText(Parent, Text(title), Text(prompt), QLineEdit::Normal, Text(text), &ok);
  if (!ok) return false;
  text = typed.toStdString();
  return true;
}

// Dialogs with a window of their own; the others as a plain form of their fields.
bool QtDialogHost::ShowForm(TDialogForm& form) {
  if (form.Name == "TextDg") return ShowTextParamsDialog(form, Parent);
  if (form.Name == "DxfInDg") return ShowDxfInDialog(form, Parent);
  if (form.Name == "SetDg") return ShowSetDialog(form, Parent);
  if (form.Name == "FirstRunDg") return ShowFirstRunDialog(form, Parent);
  if (form.Name == "ToolDg") return ShowToolDialog(form, Parent);
  if (form.Name == "GenParamDg") return ShowGenParamDialog(form, Parent);
  if (form.Name == "CopyFromToolDg") return ShowCopyFromToolDialog(form, Parent);
  if (form.Name == "ContourDg") return ShowFormWindow<TContourParamsDialog>(form, Parent);
  if (form.Name == "SortDg") return ShowSortWindow(form, Parent);
  if (form.Name == "FillDg") return ShowFormWindow<TFillParamsDialog>(form, Parent);
  if (form.Name == "SurfaceDg") return ShowFormWindow<TSurfaceParamsDialog>(form, Parent);
  if (form.Name == "ViewDg") return ShowViewWindow(form, Parent);
  if (form.Name == "PostDg") return ShowPostDialog(form, Parent);
  if (form.Name == "NewFileDg") return ShowNewFileWindow(form, Parent);
  return ShowFormDialog(form, Parent);
}

// Each grid as a read-only table without headers, its columns as wide as their contents.
static void AddGridTables(const std::vector<TDialogGrid>& grids, QDialog* dialog, QVBoxLayout* layout) {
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
}

// A window of read-only grids beside the editor (INFO): it closes itself and logs its OK and close.
void QtDialogHost::ShowGrids(const std::string& name, const std::string& title, const std::vector<TDialogGrid>& grids) {
  auto* dialog = new QDialog(Parent);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setWindowTitle(Text(title));
  auto* layout = new QVBoxLayout(dialog);
  AddGridTables(grids, dialog, layout);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, dialog);
  layout->addWidget(buttons);
  QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, [dialog] {
    Log("Usr:ok");
    dialog->accept();
  });
  QObject::connect(dialog, &QDialog::finished, dialog, [name] { Log("Sys:" + name + " Close"); });
  dialog->show();
}

// The statistics have a window of their own; other grids in a plain modal window.
bool QtDialogHost::ShowGridsModal(const std::string& name, const std::string& title,
                                  const std::vector<TDialogGrid>& grids) {
  if (name == "LenDg" && grids.size() == 1) return ShowLengthWindow(title, grids.front().Rows, Parent);
  QDialog dialog(Parent);
  dialog.setWindowTitle(Text(title));
  auto* layout = new QVBoxLayout(&dialog);
  AddGridTables(grids, &dialog, layout);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &dialog);
  layout->addWidget(buttons);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  return dialog.exec() == QDialog::Accepted;
}
