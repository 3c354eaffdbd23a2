// The start-up values of the settings record that are not plain member defaults.
#include <utility>

#include "model/state/glob.h"

ParText DefaultTextStyle(const std::string& fontName) {
  ParText style;
  style.Vyska = 5;
  style.WidthFactor = 1;
  style.Rotate = 0;
  style.Zkos = 0;
  style.MirrorY = false;
  style.Justify = 0;
  style.MeziRadky = 2 * style.Vyska;
  // One line spacing above the origin, so that the first TEXT proposes (0, 0).
  style.Origin = Osy{0, style.MeziRadky};
  style.JmFontu = fontName.substr(0, MaxFontNameLength);
  return style;
}

void SetGlobDefaults(TGlob& glob) {
  TGlob fresh;
  fresh.ProgramDir = std::move(glob.ProgramDir);
  fresh.LogRing = std::move(glob.LogRing);
  fresh.FontTable = std::move(glob.FontTable);
  glob = std::move(fresh);
  SetDefaultLayers(glob);
  glob.TextStyle = DefaultTextStyle(BuiltInFontName);
  glob.DimTextStyle = glob.TextStyle;
}
