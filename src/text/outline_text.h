// Texts in system faces: glyph outlines from the font service turned into closed polylines.
#pragma once
#include <cstdint>
#include <string>

#include "model/geom/geometry.h"
#include "model/records/arena.h"
#include "platform/font_service.h"

// Curved pieces become arc segments through BezierToArcs with this flatness (units² of the 1000 per
// em outline) and this largest distance from the curve (units): a few hundredths of a millimetre at
// the heights texts are engraved.
constexpr Extended OutlineFlatness = 0.005L;
constexpr Extended OutlineTolerance = 0.5L;

// Appends one closed polyline per contour of the glyph, moved by pen, on layer to the list. A
// quadratic piece A-B-C goes in as the cubic A, A + 2/3 (B - A), C + 2/3 (B - C), C; a cubic as it
// is. A contour is closed by a straight segment back to its start; one that encloses nothing (no
// segment) is left out. False, with nothing appended, when a number of the outline is not finite,
// lies beyond MaxOutlineCoordinate, or the arena is full.
constexpr double MaxOutlineCoordinate = 1e7;
bool GlyphToPlines(const TGlyphOutline& glyph, const Osy& pen, uint8_t layer, Adr& startAdr, Adr& endAdr);

// The outlines of text (Windows-1250 bytes) in face, in units of 1000 per em from a pen at (0, 0)
// on the baseline, as polylines appended to the list. Before each character the pen moves on by
// extra and, from the second character on, by the kerning of the pair with the character before;
// after it by its advance. A character the face has no glyph for is passed over altogether (no
// outline, no advance, no kerning). Each glyph is converted once per face and kept in
// MainVars.GlyphCache. False when a glyph could not be converted; what was made is then freed.
bool TextToPlines(TFontService& fonts, TFaceId face, const std::string& text, Extended extra, uint8_t layer,
                  Adr& startAdr, Adr& endAdr);
