// Strokes of drawing geometry on the canvas: clipped to the visible window, arcs as chords within
// a quarter of a device pixel, points kept to a fraction of a pixel.
#pragma once
#include <cstring>
#include <vector>

#include "model/entities/pline_walk.h"
#include "model/geom/geometry.h"
#include "platform/canvas.h"

// A direction mark to draw at a segment's end: the end's pixel and the direction of travel there.
struct TDirMark {
  TPixelPt Tip;
  Extended Direction = 0;
};
// Segments drawn longer than this many pixels get a direction mark.
constexpr int DirMarkMinPixels = 8;
// The mark: two 10-pixel strokes back from the tip at 0.4 rad either side of the reversed direction
// of travel, in the canvas's pen.
void DrawDirectionMark(TCanvas& canvas, const TDirMark& mark);

// A piece of an arc still to be drawn: from turn T0 (point P0) to turn T1 (point P1) from its start.
struct TArcPiece {
  Extended T0 = 0, T1 = 0;
  Osy P0, P1;
};

// One pass of drawing over records: the canvas, the window the area shows, what records hand on to
// each other, and buffers kept from record to record so that drawing allocates nothing per record.
struct TDrawPass {
  explicit TDrawPass(TCanvas& canvas);

  TCanvas& Canvas;
  // The view transform as this pass applies it (the values of Glob when the pass began).
  Osy ZoomMin;
  Extended Scale = 1;
  // How far a chord may stray from its arc, in drawing units: a quarter of a device pixel.
  Extended ArcTolerance = 0;
  Extended Left = 0, Bottom = 0;     // OknoStart.x and OknoStart.y + Okno.y
  Osy VisMin, VisMax;                // the drawing window the area shows
  Osy ClipMin, ClipMax;              // the window geometry is clipped to: VisMin..VisMax widened by the pen
  Osy RapidFrom;                     // where the next rapid move starts
  std::vector<TPixelF> Stroke;       // the stroke being built
  // An arc is being stroked: its points keep their fractions of a pixel, so that curves stay
  // smooth; the points of lines are rounded to their pixels, so that lines along a row or column
  // stay crisp (where a line meets an arc the stroke holds both forms of the point).
  bool InArc = false;
  Osy StrokeEnd;                     // the drawing point of its last pixel
  std::vector<TDirMark> Marks;       // the direction marks of the record being drawn
  std::vector<TArcPiece> ArcPieces;  // the pieces of an arc being cut to the clip window
  std::vector<Adr> GroupResume;      // where each group being drawn goes on
  std::vector<bool> GroupSelected;
};

// Extended values and points read straight from a record's bytes, for the loops over every segment
// of the drawing (GetExt and GetOsy with the call taken out).
inline Extended ExtAt(const uint8_t* bytes) {
  Extended value = 0;
  std::memcpy(&value, bytes, ExtSize);
  return value;
}
inline Osy PtAt(const uint8_t* bytes) {
  return Osy{ExtAt(bytes), ExtAt(bytes + ExtSize)};
}

// The pixel of a drawing point as WorldToPixel gives it, with the pass's copy of the transform.
bool PassPixel(const TDrawPass& pass, const Osy& p, TPixelPt& pixel);

// Geometry drawn with a pen this many pixels wide is clipped to the visible window widened by the pen
// and the direction marks, so that what lies beyond the area can show no stroke end inside it.
void SetPenMargin(TDrawPass& pass, int penWidth);
bool BoxMeetsClip(const TDrawPass& pass, const Osy& min, const Osy& max);
bool BoxInClip(const TDrawPass& pass, const Osy& min, const Osy& max);
bool PointInClip(const TDrawPass& pass, const Osy& p);
bool PointVisible(const TDrawPass& pass, const Osy& p);

// Chords may stray this many device pixels from their arc.
constexpr Extended ArcToleranceDevicePixels = 0.25L;

// A box that holds the segment, cheaper than ArcBox: an arc of at most a half turn lies within half
// its chord of the chord's middle; a longer one gets its exact box.
void SegBound(const TSeg& seg, Osy& min, Osy& max);
// The part of a line within min..max (Liang-Barsky): false when none; a and b become the part's ends.
bool ClipLine(const Osy& min, const Osy& max, Osy& a, Osy& b);

// Adds a segment to the stroke being built. With whole the caller knows it lies within the clip
// window; otherwise it is clipped, and a part cut away ends the stroke piece there. Arcs become
// chords that stray at most ArcTolerance (a quarter of a device pixel) from the arc.
void StrokeSegment(TDrawPass& pass, const TSeg& seg, bool whole);
// Adds one point to the stroke (a point that cannot become a pixel ends the piece).
void StrokePoint(TDrawPass& pass, const Osy& p);
// Paints the stroke built so far with the canvas's pen and starts a new one.
void FlushStroke(TDrawPass& pass);
