// ParText: the parameters of one text (placement, size, font and characters).
#pragma once
#include <cstdint>
#include <string>

#include "model/geom/geometry.h"
#include "model/records/arena.h"

constexpr int MaxFontNameLength = 37;  // JmFontu, a short string in the text record
constexpr int MaxTextLength = 255;     // Text

// Justify: bits 0-3 the justification code 0..8 (row by row from bottom left), bit 5 italic,
// bit 6 bold, bit 7 a TrueType text (bits 5 and 6 only with bit 7).
constexpr uint8_t JustifyCodeMask = 0x0F;
constexpr uint8_t JustifyItalic = 0x20;
constexpr uint8_t JustifyBold = 0x40;
constexpr uint8_t JustifyTrueType = 0x80;

// Coordinates in drawing units (mm), angles in radians.
struct ParText {
  Osy Base;                  // start of the first character's baseline; (0, 0) for TrueType texts
  Extended Vyska = 0;        // height of a capital letter
  Extended WidthFactor = 0;  // horizontal stretch (1 = as designed)
  Extended Rotate = 0;       // direction of the baseline, [0, 2pi]
  Extended Zkos = 0;         // SHP: slant; TrueType: extra space before each character, % of "E"
  bool MirrorY = false;      // characters mirrored about the baseline
  Osy Origin;                // insertion point, what the justification refers to
  uint8_t Justify = 0;
  Osy WinMin, WinMax;              // axis-parallel envelope of the strokes or outlines
  Osy EnvP1, EnvP2, EnvP3, EnvP4;  // rotated frame: baseline start, baseline end, top end, top start
  std::string JmFontu;             // SHP font file name ("KF01.SHP") or TrueType face, <= 37 bytes
  std::string Text;                // Windows-1250 bytes, as in the text record, <= 255 bytes
  Extended MeziRadky = 0;          // line spacing used by TEXT; not kept in the record
  Adr AdrGroup = 0;                // TrueType texts: the owned outline group
};
