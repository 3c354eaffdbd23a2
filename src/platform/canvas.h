// The canvas port: what the drawing area is painted with, in pixels of the area.
#pragma once
#include <cstdint>
#include <string>

// A pixel of the drawing area: column X from the left, row Y from the top.
struct TPixelPt {
  int X = 0;
  int Y = 0;
  bool operator==(const TPixelPt&) const = default;
};

// A point of the drawing area to a fraction of a pixel, on the axes of TPixelPt: (5, 5) is the
// centre of pixel (5, 5).
struct TPixelF {
  double X = 0;
  double Y = 0;
  bool operator==(const TPixelF&) const = default;
};

// The part of a picture to show, as fractions of its width and height from its top-left corner.
struct TPictureSpan {
  double Left = 0, Top = 0, Right = 1, Bottom = 1;
};

// Colours are 0x00BBGGRR, as the settings keep them. Strokes run through pixel centres: a one-pixel
// pen from (0, 5) to (9, 5) paints row 5, columns 0..9. Fills cover whole pixels: FillRect(0, 0, 10,
// 5, c) paints columns 0..9 of rows 0..4. Callers keep coordinates within a few window sizes of the
// area; they clip geometry before they hand it over.
class TCanvas {
 public:
  virtual ~TCanvas() = default;

  // Everything between the two is one picture.
  virtual void BeginFrame() = 0;
  virtual void EndFrame() = 0;
  // Nothing is painted outside [left, right) x [top, bottom) until the next SetClip.
  virtual void SetClip(int left, int top, int right, int bottom) = 0;
  // A solid fill; the pen is not used.
  virtual void FillRect(int left, int top, int right, int bottom, uint32_t color) = 0;

  // The pen of the following strokes, ellipses and texts: width in pixels (at least 1), opacity 0..1.
  virtual void SetPen(uint32_t color, int width, float opacity) = 0;
  virtual void Line(TPixelPt a, TPixelPt b) = 0;
  // One stroke through count points, joined, so a translucent pen blends once; a single point
  // paints a dot of the pen's width.
  virtual void Polyline(const TPixelPt* points, int count) = 0;
  // One stroke like Polyline through points given to a fraction of a pixel (curves stay smooth on
  // an antialiased canvas). This default rounds each point to its pixel (ties to even), merges
  // neighbours that fall on one pixel and draws Polyline. Points lie within a few window sizes.
  virtual void PolylineF(const TPixelF* points, int count);
  // Device pixels per pixel of the area (2 on a doubled screen): how finely curves must be cut.
  virtual double DevicePixelRatio() const { return 1; }
  // An ellipse about a pixel centre with radii in pixels: filled with the pen's colour, or outlined.
  virtual void Ellipse(TPixelPt centre, double rx, double ry, bool filled) = 0;
  // A circular arc about a pixel centre from startAngle through sweep (radians, counter-clockwise as
  // seen on the screen; a negative sweep runs clockwise).
  virtual void Arc(TPixelPt centre, double radius, double startAngle, double sweep) = 0;
  // Text in the pen's colour with its top-left corner at topLeft, and its size in pixels.
  virtual void Text(TPixelPt topLeft, const std::string& text) = 0;
  virtual void TextSize(const std::string& text, int& width, int& height) = 0;

  // The size in pixels of the picture in an image file; false when the file is not a readable picture.
  virtual bool PictureSize(const std::string& path, int& width, int& height) = 0;
  // The span of the picture stretched into [left, right) x [top, bottom); false when it cannot be read.
  virtual bool Picture(const std::string& path, const TPictureSpan& span, int left, int top, int right,
                       int bottom) = 0;
};
