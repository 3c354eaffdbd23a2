// A canvas that paints nothing: the drawing code run for its own sake (fuzzing, allocation counts).
#pragma once
#include <string>

#include "platform/canvas.h"

// Every drawing call returns at once, so the drawing code runs in full with no output.
class TNullCanvas : public TCanvas {
 public:
  void BeginFrame() override {}
  void EndFrame() override {}
  void SetClip(int, int, int, int) override {}
  void FillRect(int, int, int, int, uint32_t) override {}
  void SetPen(uint32_t, int, float) override {}
  void Line(TPixelPt, TPixelPt) override {}
  void Polyline(const TPixelPt*, int) override {}
  void PolylineF(const TPixelF*, int) override {}
  void Ellipse(TPixelPt, double, double, bool) override {}
  void Arc(TPixelPt, double, double, double) override {}
  void Text(TPixelPt, const std::string&) override {}
  // The sizes are set to zero rather than left untouched, so callers that lay out text get defined
  // numbers.
  void TextSize(const std::string&, int& width, int& height) override { width = height = 0; }
  // Pictures always count as unreadable, so callers take their no-picture path.
  bool PictureSize(const std::string&, int&, int&) override { return false; }
  bool Picture(const std::string&, const TPictureSpan&, int, int, int, int) override { return false; }
};
