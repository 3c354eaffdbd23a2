// The main menu and icon bar as data, shortcut texts, and the menu texts applied from the table.
#include "commands/menu_layout.h"

#include <array>
#include <span>
#include <string_view>

#include "commands/command_table.h"
#include "model/editor/undo.h"
#include "model/state/state.h"

namespace {

using K = TMenuItemKind;

struct TLayoutItem {
  K Kind;
  const char* Command;  // Kind Command: the command's name
};
constexpr TLayoutItem Sep{K::Separator, nullptr};
constexpr TLayoutItem C(const char* command) {
  return {K::Command, command};
}

// Items by subject, in table order within each menu; the non-command items sit by their subject.
// clang-format off
constexpr TLayoutItem SouborItems[] = {
    C("NEW"), C("OPEN"), C("IMPORT"), C("SAVE"), C("SAVEAS"), Sep,
    C("EXPORT"), C("EXPORTSEL"), Sep,
    C("SET"), Sep,
    C("PRINT"), Sep,
    C("EXIT")};
// The four switches land on buttons 8, 9, 10 and 13 of the page, the positions that never cancel.
constexpr TLayoutItem ZobrazeniItems[] = {
    C("REDRAW"), C("ZOOMW"), C("ZOOMIN"), C("ZOOMPR"), C("ZOOMOBJ"), C("ZOOMLIM"), C("LAYER"), Sep,
    C("GRID"), C("ORTHO"), C("SNAP"), C("SNAPUP"), C("SNAPDN"),
    {K::ASnap, nullptr}, {K::ASnapUp, nullptr}, {K::ASnapDown, nullptr}, Sep,
    {K::Osnap, nullptr}};
constexpr TLayoutItem InfoItems[] = {
    C("STATISTIC"), C("HISTORY"), C("DIST"), C("INFO"), Sep,
    {K::Help, nullptr}};
constexpr TLayoutItem KresleniItems[] = {
    C("POINT"), C("LINE"), C("ARC"), C("CIRCLE"), C("RECTANGLE"), C("POLYLINE"), Sep,
    C("DIMSTYLE"), C("DIMHOR"), C("DIMVERT"), C("DIMROT"), C("DIMANGLE"), C("DIMLEADER"), Sep,
    C("HATCH"), C("INTELIHATCH"), Sep,
    C("POINTTOCIR")};
constexpr TLayoutItem EditaceItems[] = {
    C("UNDO"), Sep,
    C("CLIPCUT"), C("CLIPCOPY"), C("CLIPPASTE"), Sep,
    C("DELETE"), C("MOVE"), C("MOVETOCEN"), C("ALIGN"), C("COPY"), C("COPYTOACTIVE"), Sep,
    C("RECTARR"), C("POLARARR"), C("ROTATE"), C("SCALE"), C("SIZE"), C("MIRROR"), Sep,
    C("CHANGELAYER"), C("GROUP"), C("UNGROUP")};
constexpr TLayoutItem PolylineItems[] = {
    C("CHANGESTART"), C("CHANGEDIR"), C("FILTR"), C("DIVIDE"), Sep,
    C("TRIM"), C("BREAK"), C("EXTEND"), Sep,
    C("FILLETONE"), C("FILLETALL"), C("FILLETOFFS"), C("CHAMFERONE"), C("CHAMFERALL"), Sep,
    C("OFFSET"), C("WELD"), C("MARK"), C("JOIN"), C("EXPLODE")};
constexpr TLayoutItem TextItems[] = {
    C("STYLE"), C("TEXT"), C("EDITTEXT"), C("TEXTTOPLINE"), C("CHANGETEXTS"), Sep,
    C("ADDCHAR"), Sep,
    C("SPEC"), Sep,
    C("RELOADFONTS")};
constexpr TLayoutItem CamItems[] = {
    C("ONETOEND"), C("ONETOSTART"), C("TOEND"), C("TOSTART"), C("TOPOS"), C("ORIGTOFRONT"), Sep,
    C("TOOL"), {K::ToolLibrary, nullptr}, Sep,
    C("CONTOUR"), C("MEANDR"), C("INTELIMEANDR"), C("BRIDGE"), C("SORT"), Sep,
    C("OPEDIT"), C("SURFACE")};
// clang-format on

struct TMenuDef {
  const char* Title;
  std::span<const TLayoutItem> Items;
};
const std::array<TMenuDef, MenuCount> Menus = {{{"Soubor", SouborItems},
                                                {"Zobrazení", ZobrazeniItems},
                                                {"Info", InfoItems},
                                                {"Kreslení", KresleniItems},
                                                {"Editace", EditaceItems},
                                                {"Polyline", PolylineItems},
                                                {"Text", TextItems},
                                                {"CAM", CamItems}}};

// The items that are not commands: name for MenuItem(), caption, fixed shortcut.
struct TFixedItem {
  K Kind;
  const char* Name;
  const char* Caption;
  const char* Shortcut;
};
constexpr TFixedItem FixedItems[] = {{K::Osnap, "OSNAP", "Osnap", "F11"},
                                     {K::ASnap, "U-KROK", "U-Krok", "Shift+F9"},
                                     {K::ASnapUp, "U-KROK+", "U-Krok +", ""},
                                     {K::ASnapDown, "U-KROK-", "U-Krok -", ""},
                                     {K::ToolLibrary, "TOOLLIB", "Knihovna nástrojů", ""},
                                     {K::Help, "HELP", "Help", ""}};

const TFixedItem* FixedItem(K kind) {
  for (const TFixedItem& f : FixedItems) {
    if (f.Kind == kind) return &f;
  }
  return nullptr;
}

// Icon-bar buttons (1-based) that act at once, without cancelling the running command.
bool NoCancelPosition(int button) {
  return button == 8 || button == 9 || button == 10 || button == 13;
}

int BuiltInRow(const char* name) {
  for (int no = 1; no <= BuiltInComCount; ++no) {
    if (std::string_view(BuiltInCom[no].Name) == name) return no;
  }
  return 0;
}

TMenuEntry MakeEntry(const TLayoutItem& item) {
  TMenuEntry e;
  e.Kind = item.Kind;
  if (item.Kind == K::Separator) return e;
  if (item.Kind == K::Command) {
    e.ComNo = BuiltInRow(item.Command);
    e.Name = item.Command;
    e.Caption = MainVars.MenuText[e.ComNo].Caption;
    e.Shortcut = MainVars.MenuText[e.ComNo].Shortcut;
    e.Checkable = e.Name == "GRID" || e.Name == "ORTHO" || e.Name == "SNAP";
    return e;
  }
  const TFixedItem* f = FixedItem(item.Kind);
  e.Name = f->Name;
  e.Caption = f->Caption;
  e.Shortcut = f->Shortcut;
  e.Checkable = item.Kind == K::Osnap || item.Kind == K::ASnap;
  return e;
}

// Key names in the usual notations, each with its canonical spelling.
struct TKeyName {
  const char* Alias;
  const char* Canonical;
  bool Types;  // the key types into the command line when pressed without Ctrl or Alt
};
constexpr TKeyName KeyNames[] = {{"BKSP", "Backspace", true},   {"BACKSPACE", "Backspace", true},
                                 {"TAB", "Tab", true},          {"ESC", "Esc", true},
                                 {"ESCAPE", "Esc", true},       {"ENTER", "Enter", true},
                                 {"RETURN", "Enter", true},     {"SPACE", "Space", true},
                                 {"PGUP", "PgUp", false},       {"PAGEUP", "PgUp", false},
                                 {"PGDN", "PgDown", false},     {"PGDOWN", "PgDown", false},
                                 {"PAGEDOWN", "PgDown", false}, {"END", "End", false},
                                 {"HOME", "Home", false},       {"LEFT", "Left", false},
                                 {"RIGHT", "Right", false},     {"UP", "Up", false},
                                 {"DOWN", "Down", false},       {"INS", "Ins", false},
                                 {"INSERT", "Ins", false},      {"DEL", "Del", false},
                                 {"DELETE", "Del", false}};

// The key part of a shortcut; false for no key. types tells whether it is a typing key.
bool CanonicalKey(const std::string& upper, std::string& key, bool& types) {
  if (upper.size() == 1) {
    const unsigned char c = upper[0];
    if (c <= ' ' || c >= 0x7F) return false;
    key = upper;
    types = true;
    return true;
  }
  if (upper[0] == 'F' && upper.size() <= 3) {
    int n = 0;
    for (size_t i = 1; i < upper.size(); ++i) {
      if (upper[i] < '0' || upper[i] > '9') return false;
      n = n * 10 + (upper[i] - '0');
    }
    if (n < 1 || n > 24 || upper[1] == '0') return false;
    key = "F" + std::to_string(n);
    types = false;
    return true;
  }
  for (const TKeyName& k : KeyNames) {
    if (upper == k.Alias) {
      key = k.Canonical;
      types = k.Types;
      return true;
    }
  }
  return false;
}

}  // namespace

const char* MenuTitle(int menu) {
  return menu >= 0 && menu < MenuCount ? Menus[menu].Title : "";
}

std::vector<TMenuEntry> MenuEntries(int menu) {
  std::vector<TMenuEntry> entries;
  if (menu < 0 || menu >= MenuCount) return entries;
  for (const TLayoutItem& item : Menus[menu].Items) entries.push_back(MakeEntry(item));
  return entries;
}

std::vector<TIconButtonEntry> IconPage(int page) {
  std::vector<TIconButtonEntry> buttons;
  for (const TMenuEntry& e : MenuEntries(page)) {
    if (e.Kind == K::Separator) continue;
    if (static_cast<int>(buttons.size()) == MaxIconButtons) break;
    const int button = static_cast<int>(buttons.size()) + 1;
    TIconButtonEntry b;
    b.Item = e;
    b.Cancels = page != MenuInfo && !NoCancelPosition(button);
    b.Toggle = page == MenuZobrazeni && NoCancelPosition(button);
    buttons.push_back(b);
  }
  return buttons;
}

bool FindMenuEntry(const std::string& name, TMenuEntry& entry) {
  const std::string upper = UpCaseText(name);
  for (int menu = 0; menu < MenuCount; ++menu) {
    for (const TLayoutItem& item : Menus[menu].Items) {
      if (item.Kind == K::Separator) continue;
      TMenuEntry e = MakeEntry(item);
      if (e.Name == upper) {
        entry = e;
        return true;
      }
    }
  }
  return false;
}

bool MenuItemChecked(const std::string& name) {
  const std::string upper = UpCaseText(name);
  if (upper == "GRID") return Glob.GridOnMnu;
  if (upper == "ORTHO") return Glob.OrthoOnMnu;
  if (upper == "SNAP") return Glob.SnapOnMnu;
  if (upper == "U-KROK") return Glob.ASnapOnMnu;
  if (upper == "OSNAP") return MainVars.Mouse.OsnapAuto.Enabled;
  return false;
}

TMenuItemState MenuItemState(const TMenuEntry& entry) {
  if (entry.Kind != K::Command || entry.Name != "UNDO") return {entry.Caption, true};
  const std::string next = UndoNextName();
  if (next.empty()) return {entry.Caption, false};
  const int no = FindComByOrig(next);
  const std::string& alias = no != 0 ? MainVars.Prikaz[no].User : next;
  return {entry.Caption + " " + (alias.empty() ? next : alias), true};
}

std::string IconToolTip(const TMenuEntry& entry) {
  std::string tip = MenuItemState(entry).Caption;
  if (entry.Kind == K::Command) {
    const std::string& alias = MainVars.Prikaz[entry.ComNo].User;
    if (!alias.empty()) tip += " (" + alias + ")";
  }
  if (!entry.Shortcut.empty()) tip += " – " + entry.Shortcut;
  return tip;
}

std::string IconName(const std::string& itemName) {
  std::string name = UpCaseText(itemName);
  if (!name.empty() && name.back() == '+') {
    name.replace(name.size() - 1, 1, "-PLUS");
  } else if (!name.empty() && name.back() == '-') {
    name.replace(name.size() - 1, 1, "-MINUS");
  }
  return name;
}

std::string MenuHelpText() {
  std::string text;
  for (int menu = 0; menu < MenuCount; ++menu) {
    if (menu > 0) text += '\n';
    text += MenuTitle(menu);
    for (const TMenuEntry& e : MenuEntries(menu)) {
      if (e.Kind == K::Separator) continue;
      text += "\n  " + e.Caption;
      if (e.Kind == K::Command) {
        const std::string& alias = MainVars.Prikaz[e.ComNo].User;
        text += " (" + e.Name + (alias.empty() ? "" : ", " + alias) + ")";
      }
      if (!e.Shortcut.empty()) text += "  " + e.Shortcut;
    }
  }
  return text;
}

bool CanonicalShortcut(const std::string& text, std::string& canonical) {
  bool ctrl = false, alt = false, shift = false;
  std::string rest = UpCaseText(text);
  // Modifiers are the parts before the last "+"; a lone "+" as the key ("Ctrl++") stays the key.
  for (;;) {
    const size_t plus = rest.find('+');
    if (plus == std::string::npos || plus + 1 == rest.size()) break;
    const std::string mod = rest.substr(0, plus);
    if (mod == "CTRL") {
      ctrl = true;
    } else if (mod == "ALT") {
      alt = true;
    } else if (mod == "SHIFT") {
      shift = true;
    } else {
      return false;
    }
    rest = rest.substr(plus + 1);
  }
  if (rest.empty()) return false;
  std::string key;
  bool types = false;
  if (!CanonicalKey(rest, key, types)) return false;
  if (types && !ctrl && !alt) return false;
  canonical = std::string(ctrl ? "Ctrl+" : "") + (alt ? "Alt+" : "") + (shift ? "Shift+" : "") + key;
  return true;
}

void ApplyMenuTexts(bool report) {
  std::vector<std::string> taken;
  for (const TFixedItem& f : FixedItems) {
    if (*f.Shortcut) taken.push_back(f.Shortcut);
  }
  for (int no = 1; no <= BuiltInComCount; ++no) {
    const TPrikaz& p = MainVars.Prikaz[no];
    TMenuText& text = MainVars.MenuText[no];
    text.Caption = p.MenuName.empty() ? BuiltInCom[no].Caption : p.MenuName;
    const std::string wanted = p.Short.empty() ? BuiltInCom[no].Shortcut : p.Short;
    text.Shortcut.clear();
    if (wanted.empty()) continue;
    std::string key;
    if (!CanonicalShortcut(wanted, key)) {
      if (report) Log("Err:Wrong shortcut (" + wanted + ") of " + p.Orig);
      continue;
    }
    bool used = false;
    for (const std::string& t : taken) used = used || t == key;
    if (used) {
      if (report) Log("Err:Shortcut " + key + " of " + p.Orig + " is already used");
      continue;
    }
    taken.push_back(key);
    text.Shortcut = key;
  }
}
