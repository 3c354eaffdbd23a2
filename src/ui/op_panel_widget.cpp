// The operations panel of the main window.
#include "ui/op_panel_widget.h"

#include <QCheckBox>
#include <QEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolTip>
#include <QVBoxLayout>

#include "commands/dispatcher.h"
#include "model/state/state.h"

namespace {

QColor StatusColour(uint8_t status) {
  const uint32_t rgb = OpStatusColour(status);
  return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

bool FilterOn(int index) {
  return index == 0 ? Glob.OpShowContours : index == 1 ? Glob.OpShowPockets : Glob.OpShowSurfaces;
}

}  // namespace

TOpPanelWidget::TOpPanelWidget(TOpPanel& panel, QWidget* parent)
    : QWidget(parent), Panel(panel), List(new QListWidget(this)), Delete(new QPushButton("Smazat", this)) {
  setObjectName("OpPanel");
  auto* layout = new QVBoxLayout(this);
  List->setObjectName("OpList");
  List->setMouseTracking(true);
  List->viewport()->installEventFilter(this);
  layout->addWidget(List, 1);
  for (const std::string& label : OpPanelFilterLabels()) {
    auto* box = new QCheckBox(QString::fromStdString(label), this);
    box->setObjectName(QString::fromStdString(label));
    connect(box, &QCheckBox::clicked, this, [this, label] {
      OpPanelToggle(Panel, label);
      Show();
    });
    layout->addWidget(box);
    Filters.push_back(box);
  }
  Delete->setObjectName("BtnOpDelete");
  connect(Delete, &QPushButton::clicked, this, [] { MenuItem("OPDELETE"); });
  layout->addWidget(Delete);
  connect(List, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    OpPanelClick(Panel, List->row(item));
  });
  Show();
}

void TOpPanelWidget::Show() {
  List->clear();
  for (const TOpPanelItem& item : Panel.Items) {
    auto* row = new QListWidgetItem(QString::fromStdString(item.Name), List);
    row->setForeground(StatusColour(item.Status));
    if (item.Op == Panel.CurrentOp) List->setCurrentItem(row);
  }
  for (size_t i = 0; i < Filters.size(); ++i) Filters[i]->setChecked(FilterOn(static_cast<int>(i)));
}

// Hovering an item marks its operation's parents and shows its status as a hint.
bool TOpPanelWidget::eventFilter(QObject* watched, QEvent* event) {
  if (watched == List->viewport() && event->type() == QEvent::MouseMove) {
    const auto* move = static_cast<QMouseEvent*>(event);
    const int row = List->row(List->itemAt(move->position().toPoint()));
    if (row != MainVars.OpList.LastHintIndex) {
      const std::string hint = OpPanelHover(Panel, row);
      QToolTip::showText(move->globalPosition().toPoint(), QString::fromStdString(hint), List);
    }
  } else if (watched == List->viewport() && event->type() == QEvent::Leave) {
    OpPanelHover(Panel, -1);
  }
  return QWidget::eventFilter(watched, event);
}
