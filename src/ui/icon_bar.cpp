// The icon bar of the main window.
#include "ui/icon_bar.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "commands/dispatcher.h"
#include "commands/menu_layout.h"

namespace {

constexpr int ButtonWidth = 78;

// Text buttons until the project has icons of its own; the full caption is the tooltip.
QString ButtonText(const QString& caption, const QFontMetrics& metrics) {
  return metrics.elidedText(caption, Qt::ElideRight, ButtonWidth - 8);
}

}  // namespace

TIconBar::TIconBar(QWidget* parent) : QWidget(parent), Pages(new QTabBar(this)) {
  setObjectName("IconBar");
  Pages->setObjectName("IconPages");
  Pages->setFocusPolicy(Qt::NoFocus);
  Pages->setExpanding(false);
  Pages->setDrawBase(false);
  for (int menu = 0; menu < MenuCount; ++menu) Pages->addTab(QString::fromUtf8(MenuTitle(menu)));

  auto* row = new QHBoxLayout;
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(2);
  for (int position = 0; position < MaxIconButtons; ++position) {
    auto* button = new QToolButton(this);
    button->setObjectName(QString("IconButton%1").arg(position));
    button->setFocusPolicy(Qt::NoFocus);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setFixedWidth(ButtonWidth);
    connect(button, &QToolButton::clicked, this, [this, position] { IconButton(Page(), position); });
    row->addWidget(button);
    Buttons.push_back(button);
  }
  row->addStretch(1);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->setSpacing(0);
  layout->addWidget(Pages);
  layout->addLayout(row);

  connect(Pages, &QTabBar::currentChanged, this, [this](int page) { ShowPage(page); });
  ShowPage(0);
}

void TIconBar::SelectPage(int page) {
  if (page >= 0 && page < MenuCount) Pages->setCurrentIndex(page);
}

int TIconBar::Page() const {
  return Pages->currentIndex();
}

void TIconBar::ShowPage(int page) {
  const std::vector<TIconButtonEntry> entries = IconPage(page);
  Switches.assign(Buttons.size(), std::string());
  for (size_t position = 0; position < Buttons.size(); ++position) {
    QToolButton* button = Buttons[position];
    if (position >= entries.size()) {
      button->hide();
      continue;
    }
    const TIconButtonEntry& entry = entries[position];
    const QString caption = QString::fromStdString(entry.Item.Caption);
    button->setText(ButtonText(caption, fontMetrics()));
    button->setToolTip(caption);
    button->setCheckable(entry.Toggle);
    if (entry.Toggle) Switches[position] = entry.Item.Name;
    button->show();
  }
  ShowSwitches();
}

// The captions are shortened to fit the buttons, so a new font shortens them anew.
void TIconBar::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::FontChange) ShowPage(Page());
}

void TIconBar::ShowSwitches() {
  for (size_t position = 0; position < Buttons.size(); ++position) {
    if (!Switches[position].empty()) Buttons[position]->setChecked(MenuItemChecked(Switches[position]));
  }
}
