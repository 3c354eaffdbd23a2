// The font commands: RELOADFONTS reads the stroke fonts again.
#include "commands/command_procs.h"
#include "model/state/state.h"
#include "text/font_table.h"

// RELOADFONTS ("Znovu načíst fonty"): the built-in font and the FONT folder anew, the system's
// faces listed again, then a redraw.
// Texts keep their font names; one whose font is gone draws nothing.
void ComReloadFonts() {
  LoadFonts();
  // The system's faces are listed again: faces installed since start-up become available.
  MainVars.Ports.Fonts->Reload();
  MainVars.GlyphCache = TGlyphCache{};
  MainVars.Ports.Ui->Redraw();
}
