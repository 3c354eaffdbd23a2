// The menus and icon pages as data, shortcut texts, the built-in table rows and the prompt table.
#include "commands/menu_layout.h"

#include <set>

#include "command_fixture.h"
#include "commands/prompts.h"
#include "shell/program_folder.h"

namespace {

TEST_F(CommandTest, EveryMenuCommandOnceInTableOrder) {
  const char* titles[] = {"Soubor", "Zobrazení", "Info", "Kreslení", "Editace", "Polyline", "Text", "CAM"};
  std::set<int> seen;
  for (int menu = 0; menu < MenuCount; ++menu) {
    EXPECT_STREQ(MenuTitle(menu), titles[menu]);
    int previous = 0;
    for (const TMenuEntry& e : MenuEntries(menu)) {
      if (e.Kind != TMenuItemKind::Command) continue;
      EXPECT_GT(e.ComNo, previous) << e.Name << " out of table order";
      previous = e.ComNo;
      EXPECT_TRUE(seen.insert(e.ComNo).second) << e.Name << " twice";
    }
  }
  // Every built-in command with a main-menu caption has its item; ENGRBLOCK and OPDELETE have none.
  for (int no = 1; no <= BuiltInComCount; ++no) {
    EXPECT_EQ(seen.count(no) == 1, *BuiltInCom[no].Caption != 0) << BuiltInCom[no].Name;
  }
  EXPECT_STREQ(MenuTitle(8), "");
  EXPECT_TRUE(MenuEntries(-1).empty());
}

// The menus as a user reads them, written out here: captions, separators ("-") and shortcuts.
TEST_F(CommandTest, TheMenusReadAsListed) {
  const char* const listing[MenuCount] = {
      "Nový | Otevřít (Ctrl+O) | Import (Ctrl+I) | Uložit (Ctrl+S) | Uložit jako | - | Export | "
      "Export (jen vybrané) | - | Nastavení (Ctrl+N) | - | Tisk... | - | Konec",
      "Překreslit (Ctrl+R) | Okno (Ctrl+W) | Zvětšit (F2) | Předchozí (F3) | Objekty (F4) | Limity (F5) | "
      "Hladina/Směr (Ctrl+L) | - | Mřížka (F7) | Ortogonálně (F8) | Krok (F9) | Krok + (PgUp) | "
      "Krok - (PgDown) | U-Krok (Shift+F9) | U-Krok + | U-Krok - | - | Osnap (F11)",
      "Statistika | Historie | Distance | Info | - | Help",
      "Bod | Úsečka | Oblouk | Kružnice | Obdélník | Polyline | - | Styl textů kótování | Horizontální kóta | "
      "Vertikální kóta | Šikmá kóta | Kóta úhlu | Vztažka | - | Šrafování | Inteligentní šrafování | - | "
      "Bod do středu kružnice",
      "Zpět (Ctrl+Z) | - | Vyjmout (Ctrl+X) | Kopírovat (Ctrl+C) | Vložit (Ctrl+V) | - | Mazání (Del) | "
      "Posun (Ctrl+M) | Posun na střed | Zarovnání | Kopie (Ctrl+D) | Kopie do aktivní hladiny | - | "
      "Pravoúhlé pole | Kruhové pole | Rotace | Měřítko | Rozměr | Zrcadlení | - | Změna hladiny (Ctrl+H) | "
      "Skupina (Ctrl+G) | Rozbití skupiny (Ctrl+U)",
      "Změna start. bodu | Změna směru | Filtrace (Ctrl+F) | Rozdělení | - | Zastřižení | Přerušení | "
      "Dotažení | - | Zaoblení - 1 roh | Zaoblení - vše | Zaoblení - vše (offsetově) | Sražení - 1 roh | "
      "Sražení - vše | - | Offset | Svaření | Mark | Spojení (Ctrl+J) | Exploze na elementy (Ctrl+E)",
      "Styl nových textů | Nový text (F6) | Editovat text (Ctrl+T) | Text do křivek | Záměna textů | - | "
      "Přidat písmeno do Font.shp | - | Speciál | - | Znovu načíst fonty",
      "O 1 objekt ke konci | O 1 objekt ke startu | Na konec | Na začátek | Na pozici | Orig nahoru | - | "
      "Parametry obrábění | Knihovna nástrojů | - | Kontura | Meandr | Intelig.Meandr | Mustek | "
      "Automatické třídění | - | Editace | Povrch",
  };
  for (int menu = 0; menu < MenuCount; ++menu) {
    std::string read;
    for (const TMenuEntry& e : MenuEntries(menu)) {
      if (!read.empty()) read += " | ";
      read += e.Kind == TMenuItemKind::Separator ? "-" : e.Caption;
      if (!e.Shortcut.empty()) read += " (" + e.Shortcut + ")";
    }
    EXPECT_EQ(read, listing[menu]) << MenuTitle(menu);
  }
}

TEST_F(CommandTest, IconPagesAndTheirCancelRules) {
  for (int page = 0; page < MenuCount; ++page) {
    const std::vector<TIconButtonEntry> buttons = IconPage(page);
    ASSERT_LE(buttons.size(), size_t(MaxIconButtons));
    for (size_t i = 0; i < buttons.size(); ++i) {
      const int position = static_cast<int>(i) + 1;
      const bool atOnce =
          page == MenuInfo || position == 8 || position == 9 || position == 10 || position == 13;
      EXPECT_NE(buttons[i].Item.Kind, TMenuItemKind::Separator);
      EXPECT_EQ(buttons[i].Cancels, !atOnce) << MenuTitle(page) << " button " << position;
      EXPECT_EQ(buttons[i].Toggle, page == MenuZobrazeni && atOnce);
    }
  }
  const std::vector<TIconButtonEntry> view = IconPage(MenuZobrazeni);
  EXPECT_EQ(view[7].Item.Name, "GRID");
  EXPECT_EQ(view[8].Item.Name, "ORTHO");
  EXPECT_EQ(view[9].Item.Name, "SNAP");
  EXPECT_EQ(view[12].Item.Name, "U-KROK");
  EXPECT_EQ(view[12].Item.Caption, "U-Krok");
  EXPECT_EQ(view[12].Item.Shortcut, "Shift+F9");
  EXPECT_EQ(IconPage(4).size(), size_t(MaxIconButtons));
}

// Every button of every icon page has its drawn icon, and tooltips name the alias and shortcut.
TEST_F(CommandTest, IconButtonsHaveIconsAndTooltips) {
  const std::string icons = DefaultResourcesFolder() + "/icons/";
  for (int page = 0; page < MenuCount; ++page) {
    for (const TIconButtonEntry& button : IconPage(page)) {
      EXPECT_TRUE(std::filesystem::is_regular_file(icons + IconName(button.Item.Name) + ".svg"))
          << button.Item.Name << " has no icon " << IconName(button.Item.Name);
    }
  }
  EXPECT_EQ(IconName("U-KROK+"), "U-KROK-PLUS");
  EXPECT_EQ(IconName("U-KROK-"), "U-KROK-MINUS");
  EXPECT_EQ(IconName("u-krok"), "U-KROK");
  struct TCase {
    const char* Name;
    const char* Tip;
  };
  TMenuEntry circle;
  ASSERT_TRUE(FindMenuEntry("CIRCLE", circle));
  MainVars.Prikaz[circle.ComNo].User = "C";  // as the default ComSet.cfg names it
  const TCase cases[] = {{"CIRCLE", "Kružnice (C)"}, {"SAVE", "Uložit – Ctrl+S"}, {"OSNAP", "Osnap – F11"}};
  for (const TCase& c : cases) {
    TMenuEntry e;
    ASSERT_TRUE(FindMenuEntry(c.Name, e));
    EXPECT_EQ(IconToolTip(e), c.Tip) << c.Name;
  }
}

TEST_F(CommandTest, SwitchesShowTheirState) {
  EXPECT_FALSE(MenuItemChecked("GRID"));
  ASSERT_TRUE(ShortcutKey("F7"));
  ASSERT_TRUE(ShortcutKey("shift+f9"));
  ASSERT_TRUE(ShortcutKey("F11"));
  EXPECT_TRUE(MenuItemChecked("grid"));
  EXPECT_TRUE(MenuItemChecked("U-KROK"));
  EXPECT_TRUE(MenuItemChecked("OSNAP"));
  EXPECT_FALSE(MenuItemChecked("LINE"));
}

TEST_F(CommandTest, BuiltInShortcuts) {
  TMenuEntry e;
  ASSERT_TRUE(FindMenuEntry("filtr", e));
  EXPECT_EQ(e.Shortcut, "Ctrl+F");
  ASSERT_TRUE(FindMenuEntry("RELOADFONTS", e));
  EXPECT_EQ(e.Shortcut, "");  // Ctrl+F stays with FILTR, the first in table order
  ASSERT_TRUE(FindMenuEntry("SNAPDN", e));
  EXPECT_EQ(e.Shortcut, "PgDown");
  ASSERT_TRUE(FindMenuEntry("DELETE", e));
  EXPECT_EQ(e.Shortcut, "Del");
  EXPECT_FALSE(FindMenuEntry("ENGRBLOCK", e));
  EXPECT_NE(MenuHelpText().find("Úsečka (LINE)"), std::string::npos);
}

TEST(CanonicalShortcut, Notations) {
  const std::pair<const char*, const char*> cases[] = {{"ctrl+s", "Ctrl+S"},
                                                       {"Shift+F9", "Shift+F9"},
                                                       {"PgDn", "PgDown"},
                                                       {"Page_Down", ""},
                                                       {"Delete", "Del"},
                                                       {"F11", "F11"},
                                                       {"alt+shift+ctrl+x", "Ctrl+Alt+Shift+X"},
                                                       {"Ctrl++", "Ctrl++"},
                                                       {"Ctrl+", ""},
                                                       {"", ""},
                                                       {"L", ""},
                                                       {"Shift+L", ""},
                                                       {"Enter", ""},
                                                       {"Ctrl+Enter", "Ctrl+Enter"},
                                                       {"F0", ""},
                                                       {"F25", ""},
                                                       {"F07", ""},
                                                       {"Hyper+A", ""},
                                                       {"Ctrl+ú", ""},
                                                       {"Esc", ""},
                                                       {"Home", "Home"}};
  for (const auto& [text, expected] : cases) {
    std::string canonical;
    EXPECT_EQ(CanonicalShortcut(text, canonical), *expected != 0) << text;
    if (*expected) {
      EXPECT_EQ(canonical, expected) << text;
    }
  }
}

TEST_F(CommandTest, BuiltInRowsAndPluginRows) {
  EXPECT_EQ(MainVars.Prikaz[1].Orig, "NEW");
  EXPECT_EQ(MainVars.Prikaz[101].Orig, "SURFACE");
  EXPECT_FALSE(MainVars.Prikaz[4].Undo);  // SAVE
  EXPECT_TRUE(MainVars.Prikaz[25].Undo);  // LINE
  EXPECT_TRUE(MainVars.Prikaz[101].RBtnRep);
  EXPECT_EQ(MainVars.Prikaz[FirstUserCom].Orig, "USER0");
  EXPECT_EQ(MainVars.Prikaz[ComTableSize].Orig, "USER99");
  EXPECT_TRUE(MainVars.Prikaz[ComTableSize].Undo);
  EXPECT_FALSE(MainVars.Prikaz[ComTableSize].RBtnRep);
  EXPECT_EQ(FindComByOrig("PRINT"), ComPrint);
  EXPECT_EQ(FindComByInput(""), 0);
}

TEST_F(CommandTest, PromptTable) {
  EXPECT_EQ(PromptText(PrFrom), "Odkud>");
  EXPECT_EQ(PromptText(PrPoint), "Bod>");
  EXPECT_EQ(PromptText(PrObjectOrder), "Pořadové číslo objektu>");
  for (const std::string& p : MainVars.Prompt) EXPECT_EQ(p.find('>'), p.size() - 1) << p;
  // A replacement can never hide a ">" before the end of the prompt.
  EXPECT_TRUE(SetPromptText(PrPoint, "B>o>d"));
  EXPECT_EQ(PromptText(PrPoint), "Bod>");
  EXPECT_FALSE(SetPromptText(PromptCount, "x"));
  SetSelectPromptText("Select objects");
  EXPECT_EQ(SelectPromptText(), "Select objects>");
}

}  // namespace
