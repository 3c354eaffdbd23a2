// The statistics window: a fixed-width form with the grid and its OK button, laid out by hand so
// that the grid keeps its column widths and follows only the form's height.
#include "ui/length_window.h"

#include <QDialog>
#include <QHeaderView>
#include <QPushButton>
#include <QResizeEvent>
#include <QTableWidget>

namespace {

constexpr int FormWidth = 608;
constexpr int ColumnWidths[] = {80, 80, 3, 80, 80, 80, 81, 3, 80};
constexpr int FixedRows = 2;

class TLengthWindow : public QDialog {
 public:
  TLengthWindow(const std::vector<std::vector<std::string>>& rows, QWidget* parent) : QDialog(parent) {
    const int columns = static_cast<int>(std::size(ColumnWidths));
    const int bodyRows = static_cast<int>(rows.size()) - FixedRows;
    Grid = new QTableWidget(bodyRows < 0 ? 0 : bodyRows, columns, this);
    Grid->setObjectName("StrGrid");
    Grid->verticalHeader()->hide();
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The two fixed rows are the column header, so they stay in view while the layers scroll.
    QStringList captions;
    for (int c = 0; c < columns; ++c) {
      QString caption;
      for (int r = 0; r < FixedRows && r < static_cast<int>(rows.size()); ++r)
        caption += (r == 0 ? "" : "\n") + QString::fromStdString(rows[r][static_cast<size_t>(c)]);
      captions << caption;
      Grid->setColumnWidth(c, ColumnWidths[c]);
    }
    Grid->setHorizontalHeaderLabels(captions);
    for (int r = FixedRows; r < static_cast<int>(rows.size()); ++r) {
      for (int c = 0; c < columns && c < static_cast<int>(rows[r].size()); ++c) {
        auto* item = new QTableWidgetItem(QString::fromStdString(rows[r][static_cast<size_t>(c)]));
        if (c > 0) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        Grid->setItem(r - FixedRows, c, item);
      }
    }
    Ok = new QPushButton("OK", this);
    Ok->setObjectName("BitBtnOK");
    Ok->setDefault(true);
    connect(Ok, &QPushButton::clicked, this, &QDialog::accept);
    setFixedWidth(FormWidth);
    resize(FormWidth, 560);
  }

 protected:
  void resizeEvent(QResizeEvent* event) override {
    QDialog::resizeEvent(event);
    const int height = event->size().height();
    Grid->setGeometry(4, 4, FormWidth - 8, height - 90);
    Ok->setGeometry((FormWidth - 90) / 2, height - 80, 90, 30);
  }

 private:
  QTableWidget* Grid = nullptr;
  QPushButton* Ok = nullptr;
};

}  // namespace

bool ShowLengthWindow(const std::string& title, const std::vector<std::vector<std::string>>& rows, QWidget* parent) {
  TLengthWindow window(rows, parent);
  window.setWindowTitle(QString::fromStdString(title));
  return window.exec() == QDialog::Accepted;
}
