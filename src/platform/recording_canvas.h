// A canvas that records what is painted on it, for tests of the rendering.
#pragma once
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/canvas.h"

enum class TCanvasOpKind { BeginFrame, EndFrame, Clip, Fill, Line, Polyline, Ellipse, Arc, Text, Picture };

// One call, with the pen that was set when it was made (Fill: its colour).
struct TCanvasOp {
  TCanvasOpKind Kind = TCanvasOpKind::BeginFrame;
  uint32_t Color = 0;
  int Width = 0;
  float Opacity = 0;
  // Line: both ends; Polyline: every point; Ellipse, Arc: the centre; Text: the top-left corner;
  // Clip, Fill, Picture: the top-left and the bottom-right (exclusive) corners.
  std::vector<TPixelPt> Points;
  double Rx = 0, Ry = 0;        // Ellipse radii; Arc: Rx the radius
  double Start = 0, Sweep = 0;  // Arc angles
  bool Filled = false;          // Ellipse
  std::string Text;             // Text: the text; Picture: the file
  TPictureSpan Span;            // Picture
};

class TRecordingCanvas : public TCanvas {
 public:
  void BeginFrame() override;
  void EndFrame() override;
  void SetClip(int left, int top, int right, int bottom) override;
  void FillRect(int left, int top, int right, int bottom, uint32_t color) override;
  void SetPen(uint32_t color, int width, float opacity) override;
  void Line(TPixelPt a, TPixelPt b) override;
  void Polyline(const TPixelPt* points, int count) override;
  void Ellipse(TPixelPt centre, double rx, double ry, bool filled) override;
  void Arc(TPixelPt centre, double radius, double startAngle, double sweep) override;
  void Text(TPixelPt topLeft, const std::string& text) override;
  // Every character CharWidth wide, the text CharHeight high.
  void TextSize(const std::string& text, int& width, int& height) override;
  // Only the pictures listed in Pictures (path -> width, height) can be read.
  bool PictureSize(const std::string& path, int& width, int& height) override;
  bool Picture(const std::string& path, const TPictureSpan& span, int left, int top, int right,
               int bottom) override;

  // The recorded calls of one kind, in order.
  std::vector<TCanvasOp> OpsOf(TCanvasOpKind kind) const;
  // The strokes (lines and polylines) of one colour, each as its points.
  std::vector<std::vector<TPixelPt>> StrokesOf(uint32_t color) const;

  std::vector<TCanvasOp> Ops;
  std::map<std::string, std::pair<int, int>> Pictures;
  int CharWidth = 6, CharHeight = 10;

 private:
  TCanvasOp Pen(TCanvasOpKind kind) const;
  uint32_t PenColor = 0;
  int PenWidth = 1;
  float PenOpacity = 1;
};
