// Drawings of every record kind made at random from a seed, for round trips through the drawing
// file and the clipboard.
#pragma once
#include <random>
#include <string>

#include "document/kdf_text.h"
#include "model/entities/group.h"
#include "model/entities/point.h"
#include "model/records/pline_builder.h"
#include "model/records/record_lists.h"
#include "model/records/records.h"
#include "model/state/state.h"
#include "platform/text_files.h"

inline ParText SampleText(const std::string& text, uint8_t justify) {
  ParText t;
  t.Text = text;
  t.JmFontu = "KF01.SHP";
  t.Vyska = 5;
  t.WidthFactor = 0.75L;
  t.Rotate = Pi / 6;
  t.Zkos = justify & JustifyTrueType ? 12.5L : Pi / 12;
  t.MirrorY = true;
  t.Origin = Osy{12.5L, -3};
  t.Justify = justify;
  return t;
}

inline void AddLink(Adr rec, uint8_t op, bool child) {
  Glob.OpLinks.push_back(TOpLink{rec, ArenaGeneration(rec), op, child});
}

class TRandomDrawing {
 public:
  // unicodeOnly leaves out the bytes of the code page that stand for no character, which text
  // carried as UTF-8 cannot hold.
  explicit TRandomDrawing(unsigned seed, bool unicodeOnly = false) : Rng(seed), UnicodeOnly(unicodeOnly) {}

  // count top-level records into the drawing, groups nested up to maxDepth levels.
  void Build(int count, int maxDepth) {
    for (int i = 0; i < count; ++i) AddRecord(MainVars.DataStart, MainVars.DataEnd, maxDepth);
  }

 private:
  Extended Coord() { return std::uniform_real_distribution<Extended>(-5000, 5000)(Rng); }
  Osy Point() { return Osy{Coord(), Coord()}; }
  int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(Rng); }
  uint8_t Layer() { return uint8_t(1 + Below(LayerCount)); }
  Extended Alfa() {
    if (Below(3) == 0) return 0;
    return std::uniform_real_distribution<Extended>(-2 * Pi + 0.01L, 2 * Pi - 0.01L)(Rng);
  }

  // Bytes of the code page without line ends, neither starting nor ending with a blank.
  std::string TextBytes(int maxLength) {
    std::string text;
    const int length = 1 + Below(maxLength);
    while (int(text.size()) < length) {
      const unsigned char byte = static_cast<unsigned char>(0x20 + Below(0xE0));
      if (!UnicodeOnly || Cp1250Char(byte) != 0xFFFD) text += char(byte);
    }
    if (text.front() == ' ') text.front() = 'x';
    return text;
  }

  void Links(Adr rec) {
    if (rec == 0 || Below(4) != 0) return;
    for (int n = Below(3); n >= 0; --n) AddLink(rec, uint8_t(Below(100)), Below(2) == 0);
  }

  void AddRecord(Adr& s, Adr& e, int depth) {
    switch (Below(depth > 0 ? 6 : 5)) {
      case 0:
        Links(EnPoint.Add(Point(), Layer(), s, e));
        break;
      case 1:
      case 2: {
        PlineBegin(Point());
        for (int n = 1 + Below(8); n > 0; --n) PlineSeg(Point(), Alfa(), Eps);
        Links(PlineEnd(Layer(), s, e));
        break;
      }
      case 3: {
        Pline3DBegin(Osy3D{Coord(), Coord(), Coord() / 100});
        for (int n = Below(6); n > 0; --n) Pline3DSeg(Osy3D{Coord(), Coord(), Coord() / 100}, Alfa(), Eps);
        Links(Pline3DEnd(Layer(), s, e));
        break;
      }
      case 4: {
        // Fonts that are here: a text in any other is read in the built-in font.
        const bool face = Below(2) != 0;
        ParText t = SampleText(TextBytes(255), uint8_t(Below(9) | (face ? JustifyTrueType | Below(4) << 5 : 0)));
        t.JmFontu = face ? (Below(2) ? "DejaVu Sans" : "dejavu serif") : (Below(2) ? "KF01.SHP" : "kf01.shp");
        t.Vyska = Coord() / 100;
        t.Rotate = std::uniform_real_distribution<Extended>(0, 2 * Pi)(Rng);
        t.Origin = Point();
        AddStoredText(t, Layer(), s, e);
        break;
      }
      default: {
        Adr ms = 0, me = 0;
        for (int n = 1 + Below(4); n > 0; --n) AddRecord(ms, me, depth - 1);
        const Adr group = GroupList(false, ms, me);
        Links(LinkRec(group, s, e));
        break;
      }
    }
  }

  std::mt19937 Rng;
  bool UnicodeOnly;
};

