// The main menu and icon bar as data, shortcut texts, and the menu texts applied from the table.
#include "commands/menu_layout.h"

#include <array>
#include <span>

#include "commands/command_table.h"
#include "model/state.h"

namespace {

using K = TMenuItemKind;

struct TLayoutItem {
  K Kind;
  int ComNo;  // Kind Command
};
constexpr TLayoutItem Sep{K::Separator, 0};
constexpr TLayoutItem Com(int no) {
  return {K::Command, no};
}

// Items by subject, in table order within each menu; the non-command items sit by their subject.
constexpr TLayoutItem SouborItems[] = {Com(1), Com(2), Com(3), Com(4), Com(5), Sep, Com(6),
                                       Com(7), Sep,    Com(8), Sep,    Com(9), Sep, Com(10)};
// The four switches land on buttons 8, 9, 10 and 13 of the page, the positions that never cancel.
constexpr TLayoutItem ZobrazeniItems[] = {
    Com(12), Com(13),       Com(14),         Com(15),           Com(16), Com(17),
    Com(18), Sep,           Com(19),         Com(20),           Com(21), Com(22),
    Com(23), {K::ASnap, 0}, {K::ASnapUp, 0}, {K::ASnapDown, 0}, Sep,     {K::Osnap, 0}};
constexpr TLayoutItem InfoItems[] = {Com(84), Com(85), Com(91), Com(95), Sep, {K::Help, 0}};
constexpr TLayoutItem KresleniItems[] = {Com(24), Com(25), Com(26), Com(27), Com(28), Com(29),
                                         Sep,     Com(30), Com(31), Com(32), Com(33), Com(34),
                                         Com(35), Sep,     Com(36), Com(37), Sep,     Com(92)};
constexpr TLayoutItem EditaceItems[] = {Com(11), Sep,     Com(38), Com(39), Com(40), Sep,
                                        Com(41), Com(42), Com(43), Com(44), Com(45), Com(46),
                                        Sep,     Com(47), Com(48), Com(49), Com(50), Com(51),
                                        Com(52), Sep,     Com(53), Com(54), Com(55)};
constexpr TLayoutItem PolylineItems[] = {Com(56), Com(57), Com(58), Com(59), Sep,     Com(60), Com(61),
                                         Com(62), Sep,     Com(63), Com(64), Com(65), Com(66), Com(67),
                                         Sep,     Com(68), Com(69), Com(70), Com(71), Com(72)};
constexpr TLayoutItem TextItems[] = {Com(73), Com(74), Com(75), Com(76), Com(77), Sep,
                                     Com(93), Sep,     Com(96), Sep,     Com(98)};
constexpr TLayoutItem CamItems[] = {
    Com(78), Com(79), Com(80), Com(81), Com(82), Com(83), Sep, Com(86), {K::ToolLibrary, 0},
    Sep,     Com(87), Com(88), Com(89), Com(90), Com(94), Sep, Com(99), Com(101)};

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

TMenuEntry MakeEntry(const TLayoutItem& item) {
  TMenuEntry e;
  e.Kind = item.Kind;
  if (item.Kind == K::Separator) return e;
  if (item.Kind == K::Command) {
    e.ComNo = item.ComNo;
    e.Name = MainVars.Prikaz[item.ComNo].Orig;
    e.Caption = MainVars.MenuText[item.ComNo].Caption;
    e.Shortcut = MainVars.MenuText[item.ComNo].Shortcut;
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
