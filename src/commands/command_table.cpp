// The command table: the 101 built-in rows as the program ships them and the plug-in rows.
#include "commands/command_table.h"

#include "commands/menu_layout.h"
#include "commands/prompts.h"
#include "model/state/state.h"

// No., name, Undo, menu caption, built-in shortcut.
const std::array<TBuiltInCom, BuiltInComCount + 1> BuiltInCom = {{
    {"", false, "", ""},
    {"NEW", true, "Nový", ""},                               // 1
    {"OPEN", true, "Otevřít", "Ctrl+O"},                     // 2
    {"IMPORT", true, "Import", "Ctrl+I"},                    // 3
    {"SAVE", false, "Uložit", "Ctrl+S"},                     // 4
    {"SAVEAS", false, "Uložit jako", ""},                    // 5
    {"EXPORT", false, "Export", ""},                         // 6
    {"EXPORTSEL", false, "Export (jen vybrané)", ""},        // 7
    {"SET", false, "Nastavení", "Ctrl+N"},                   // 8
    {"PRINT", false, "Tisk...", ""},                         // 9
    {"EXIT", false, "Konec", ""},                            // 10
    {"UNDO", false, "Zpět", "Ctrl+Z"},                       // 11
    {"REDRAW", false, "Překreslit", "Ctrl+R"},               // 12
    {"ZOOMW", false, "Okno", "Ctrl+W"},                      // 13
    {"ZOOMIN", false, "Zvětšit", "F2"},                      // 14
    {"ZOOMPR", false, "Předchozí", "F3"},                    // 15
    {"ZOOMOBJ", false, "Objekty", "F4"},                     // 16
    {"ZOOMLIM", false, "Limity", "F5"},                      // 17
    {"LAYER", false, "Hladina/Směr", "Ctrl+L"},              // 18
    {"GRID", false, "Mřížka", "F7"},                         // 19
    {"ORTHO", false, "Ortogonálně", "F8"},                   // 20
    {"SNAP", false, "Krok", "F9"},                           // 21
    {"SNAPUP", false, "Krok +", "PgUp"},                     // 22
    {"SNAPDN", false, "Krok -", "PgDn"},                     // 23
    {"POINT", true, "Bod", ""},                              // 24
    {"LINE", true, "Úsečka", ""},                            // 25
    {"ARC", true, "Oblouk", ""},                             // 26
    {"CIRCLE", true, "Kružnice", ""},                        // 27
    {"RECTANGLE", true, "Obdélník", ""},                     // 28
    {"POLYLINE", true, "Polyline", ""},                      // 29
    {"DIMSTYLE", false, "Styl textů kótování", ""},          // 30
    {"DIMHOR", true, "Horizontální kóta", ""},               // 31
    {"DIMVERT", true, "Vertikální kóta", ""},                // 32
    {"DIMROT", true, "Šikmá kóta", ""},                      // 33
    {"DIMANGLE", true, "Kóta úhlu", ""},                     // 34
    {"DIMLEADER", true, "Vztažka", ""},                      // 35
    {"HATCH", true, "Šrafování", ""},                        // 36
    {"INTELIHATCH", true, "Inteligentní šrafování", ""},     // 37
    {"CLIPCUT", true, "Vyjmout", "Ctrl+X"},                  // 38
    {"CLIPCOPY", false, "Kopírovat", "Ctrl+C"},              // 39
    {"CLIPPASTE", true, "Vložit", "Ctrl+V"},                 // 40
    {"DELETE", true, "Mazání", "Del"},                       // 41
    {"MOVE", true, "Posun", "Ctrl+M"},                       // 42
    {"MOVETOCEN", true, "Posun na střed", ""},               // 43
    {"ALIGN", true, "Zarovnání", ""},                        // 44
    {"COPY", true, "Kopie", "Ctrl+D"},                       // 45
    {"COPYTOACTIVE", true, "Kopie do aktivní hladiny", ""},  // 46
    {"RECTARR", true, "Pravoúhlé pole", ""},                 // 47
    {"POLARARR", true, "Kruhové pole", ""},                  // 48
    {"ROTATE", true, "Rotace", ""},                          // 49
    {"SCALE", true, "Měřítko", ""},                          // 50
    {"SIZE", true, "Rozměr", ""},                            // 51
    {"MIRROR", true, "Zrcadlení", ""},                       // 52
    {"CHANGELAYER", true, "Změna hladiny", "Ctrl+H"},        // 53
    {"GROUP", true, "Skupina", "Ctrl+G"},                    // 54
    {"UNGROUP", true, "Rozbití skupiny", "Ctrl+U"},          // 55
    {"CHANGESTART", true, "Změna start. bodu", ""},          // 56
    {"CHANGEDIR", true, "Změna směru", ""},                  // 57
    {"FILTR", true, "Filtrace", "Ctrl+F"},                   // 58
    {"DIVIDE", true, "Rozdělení", ""},                       // 59
    {"TRIM", true, "Zastřižení", ""},                        // 60
    {"BREAK", true, "Přerušení", ""},                        // 61
    {"EXTEND", true, "Dotažení", ""},                        // 62
    {"FILLETONE", true, "Zaoblení - 1 roh", ""},             // 63
    {"FILLETALL", true, "Zaoblení - vše", ""},               // 64
    {"FILLETOFFS", true, "Zaoblení - vše (offsetově)", ""},  // 65
    {"CHAMFERONE", true, "Sražení - 1 roh", ""},             // 66
    {"CHAMFERALL", true, "Sražení - vše", ""},               // 67
    {"OFFSET", true, "Offset", ""},                          // 68
    {"WELD", true, "Svaření", ""},                           // 69
    {"MARK", true, "Mark", ""},                              // 70
    {"JOIN", true, "Spojení", "Ctrl+J"},                     // 71
    {"EXPLODE", true, "Exploze na elementy", "Ctrl+E"},      // 72
    {"STYLE", false, "Styl nových textů", ""},               // 73
    {"TEXT", true, "Nový text", "F6"},                       // 74
    {"EDITTEXT", true, "Editovat text", "Ctrl+T"},           // 75
    {"TEXTTOPLINE", true, "Text do křivek", ""},             // 76
    {"CHANGETEXTS", true, "Záměna textů", ""},               // 77
    {"ONETOEND", true, "O 1 objekt ke konci", ""},           // 78
    {"ONETOSTART", true, "O 1 objekt ke startu", ""},        // 79
    {"TOEND", true, "Na konec", ""},                         // 80
    {"TOSTART", true, "Na začátek", ""},                     // 81
    {"TOPOS", true, "Na pozici", ""},                        // 82
    {"ORIGTOFRONT", true, "Orig nahoru", ""},                // 83
    {"STATISTIC", false, "Statistika", ""},                  // 84
    {"HISTORY", false, "Historie", ""},                      // 85
    {"TOOL", false, "Parametry obrábění", ""},               // 86
    {"CONTOUR", true, "Kontura", ""},                        // 87
    {"MEANDR", true, "Meandr", ""},                          // 88
    {"INTELIMEANDR", true, "Intelig.Meandr", ""},            // 89
    {"BRIDGE", true, "Mustek", ""},                          // 90
    {"DIST", false, "Distance", ""},                         // 91
    {"POINTTOCIR", true, "Bod do středu kružnice", ""},      // 92
    {"ADDCHAR", false, "Přidat písmeno do Font.shp", ""},    // 93
    {"SORT", true, "Automatické třídění", ""},               // 94
    {"INFO", false, "Info", ""},                             // 95
    {"SPEC", true, "Speciál", ""},                           // 96
    {"ENGRBLOCK", false, "", ""},                            // 97: no main-menu item
    {"RELOADFONTS", false, "Znovu načíst fonty", ""},        // 98: Ctrl+F stays with FILTR
    {"OPEDIT", true, "Editace", ""},                         // 99
    {"OPDELETE", true, "", ""},                              // 100: operation panel "Smazat"
    {"SURFACE", true, "Povrch", ""},                         // 101
}};

void SetComTableDefaults() {
  for (int no = 1; no <= BuiltInComCount; ++no) {
    const TBuiltInCom& row = BuiltInCom[no];
    MainVars.Prikaz[no] = TPrikaz{row.Name, "", "", "", row.Undo, true};
  }
  for (int n = 0; n < UserComCount; ++n) {
    MainVars.Prikaz[FirstUserCom + n] = TPrikaz{"USER" + std::to_string(n), "", "", "", true, false};
  }
  ApplyMenuTexts(false);
  SetDefaultPrompts();
}

int FindComByOrig(const std::string& name) {
  if (name.empty()) return 0;
  for (int no = 1; no <= ComTableSize; ++no) {
    if (MainVars.Prikaz[no].Orig == name) return no;
  }
  return 0;
}

int FindComByInput(const std::string& input) {
  for (int no = 1; no <= ComTableSize; ++no) {
    const TPrikaz& p = MainVars.Prikaz[no];
    if (p.Orig.empty()) continue;  // a table not filled yet matches nothing
    if (p.Orig == input || (!input.empty() && p.User == input)) return no;
  }
  return 0;
}

bool IsUserCom(const std::string& orig) {
  return orig.find("USER") != std::string::npos;
}
