// The icon bar of the main window.
#include "ui/icon_bar.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "commands/dispatcher.h"
#include "commands/menu_layout.h"
#include "ui/command_icons.h"

// A command button: the command's icon, or for users who prefer text its caption, shortened to the
// width the row leaves it. The tooltip names the caption, the alias and the shortcut either way.
class TCommandButton : public QToolButton {
 public:
  explicit TCommandButton(QWidget* parent) : QToolButton(parent) {
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setIconSize(QSize(IconPixels, IconPixels));
    SetTextOnly(false);
  }

  void SetCommand(const QString& caption, const QString& toolTip, const QIcon& icon) {
    Caption = caption;
    setToolTip(toolTip);
    setIcon(icon);
    ShowFace();
  }

  // Text when asked for, and for an item without an icon.
  void SetTextOnly(bool textOnly) {
    TextOnly = textOnly;
    ShowFace();
  }

  QSize sizeHint() const override {
    const QSize hint = QToolButton::sizeHint();
    if (ShowsIcon()) return hint;
    const int width = fontMetrics().horizontalAdvance(Caption) + Padding + ElideSlack;
    return {std::clamp(width, MinWidth, MaxWidth), hint.height()};
  }
  QSize minimumSizeHint() const override {
    if (ShowsIcon()) return QToolButton::minimumSizeHint();
    return {MinWidth, QToolButton::minimumSizeHint().height()};
  }

  static constexpr int MinWidth = 36;
  static constexpr int MaxWidth = 120;
  static constexpr int IconPixels = 24;

 protected:
  void resizeEvent(QResizeEvent* event) override {
    QToolButton::resizeEvent(event);
    ShowCaption();
  }
  void changeEvent(QEvent* event) override {
    QToolButton::changeEvent(event);
    if (event->type() == QEvent::FontChange) ShowCaption();
  }

 private:
  static constexpr int Padding = 12;  // the button's frame and margins around the text
  // Eliding measures a little wider than horizontalAdvance; a caption that fits must stay whole.
  static constexpr int ElideSlack = 4;

  bool ShowsIcon() const { return !TextOnly && !icon().isNull(); }

  void ShowFace() {
    setToolButtonStyle(ShowsIcon() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextOnly);
    ShowCaption();
    updateGeometry();
  }

  void ShowCaption() {
    setText(ShowsIcon() ? Caption : fontMetrics().elidedText(Caption, Qt::ElideRight, width() - Padding));
  }

  QString Caption;
  bool TextOnly = false;
};

namespace {

constexpr int ButtonSpacing = 2;
constexpr int BarMargin = 2;

// The widest a button may be so that buttons wanting the given widths fit into available pixels:
// the narrow ones keep their width and only the widest are shortened, all to the same width.
int ButtonWidthCap(std::vector<int> wanted, int available) {
  std::sort(wanted.begin(), wanted.end());
  int taken = 0;
  for (size_t i = 0; i < wanted.size(); ++i) {
    const int left = static_cast<int>(wanted.size() - i);
    if (taken + left * wanted[i] > available) return (available - taken) / left;
    taken += wanted[i];
  }
  return TCommandButton::MaxWidth;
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
  row->setSpacing(ButtonSpacing);
  for (int position = 0; position < MaxIconButtons; ++position) {
    auto* button = new TCommandButton(this);
    button->setObjectName(QString("IconButton%1").arg(position));
    connect(button, &QToolButton::clicked, this, [this, position] { IconButton(Page(), position); });
    row->addWidget(button);
    Buttons.push_back(button);
  }
  row->addStretch(1);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(BarMargin, BarMargin, BarMargin, BarMargin);
  layout->setSpacing(0);
  layout->addWidget(Pages);
  layout->addLayout(row);

  connect(Pages, &QTabBar::currentChanged, this, [this](int page) { ShowPage(page); });

  TextOnlyAction = new QAction("Text místo ikon", this);
  TextOnlyAction->setObjectName("ActionIconText");
  TextOnlyAction->setCheckable(true);
  connect(TextOnlyAction, &QAction::toggled, this, &TIconBar::SetTextOnly);
  addAction(TextOnlyAction);
  setContextMenuPolicy(Qt::ActionsContextMenu);
  ShowPage(0);
}

void TIconBar::SetTextOnly(bool textOnly) {
  TextOnlyAction->setChecked(textOnly);
  for (TCommandButton* button : Buttons) button->SetTextOnly(textOnly);
  FitButtons();
}

bool TIconBar::TextOnly() const {
  return TextOnlyAction->isChecked();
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
  Items.clear();
  Captions.clear();
  for (size_t position = 0; position < Buttons.size(); ++position) {
    TCommandButton* button = Buttons[position];
    if (position >= entries.size()) {
      button->hide();
      continue;
    }
    const TIconButtonEntry& entry = entries[position];
    Items.push_back(entry.Item);
    Captions.push_back(entry.Item.Caption);
    button->SetCommand(QString::fromStdString(entry.Item.Caption), QString::fromStdString(IconToolTip(entry.Item)),
                       CommandIcon(entry.Item.Name));
    button->setCheckable(entry.Toggle);
    if (entry.Toggle) Switches[position] = entry.Item.Name;
    button->show();
  }
  FitButtons();
  ShowSwitches();
  ShowItemStates();
}

void TIconBar::ShowItemStates() {
  bool captionChanged = false;
  for (size_t position = 0; position < Items.size(); ++position) {
    const TMenuItemState state = MenuItemState(Items[position]);
    Buttons[position]->setEnabled(state.Enabled);
    if (state.Caption == Captions[position]) continue;
    Captions[position] = state.Caption;
    Buttons[position]->SetCommand(QString::fromStdString(state.Caption),
                                  QString::fromStdString(IconToolTip(Items[position])), Buttons[position]->icon());
    captionChanged = true;
  }
  if (captionChanged) FitButtons();
}

void TIconBar::FitButtons() {
  std::vector<int> wanted;
  for (const TCommandButton* button : Buttons) {
    if (!button->isHidden()) wanted.push_back(button->sizeHint().width());
  }
  if (wanted.empty()) return;
  const int spacing = ButtonSpacing * static_cast<int>(wanted.size() - 1);
  const int cap =
      std::max(ButtonWidthCap(wanted, width() - 2 * BarMargin - spacing), +TCommandButton::MinWidth);
  for (TCommandButton* button : Buttons) button->setMaximumWidth(cap);
}

void TIconBar::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  FitButtons();
}

void TIconBar::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::FontChange) FitButtons();
}

void TIconBar::ShowSwitches() {
  for (size_t position = 0; position < Buttons.size(); ++position) {
    if (!Switches[position].empty()) Buttons[position]->setChecked(MenuItemChecked(Switches[position]));
  }
}
