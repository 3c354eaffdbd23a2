// A canvas that records what is painted on it, for tests of the rendering.
#include "platform/recording_canvas.h"

namespace {

// Fills only the kind and colour; width and opacity stay 0, so frame, clip, fill and picture
// records carry no pen.
TCanvasOp MakeOp(TCanvasOpKind kind, uint32_t color = 0) {
  TCanvasOp op;
  op.Kind = kind;
  op.Color = color;
  return op;
}

}  // namespace

// Stamps the op with the pen last given to SetPen (colour 0, width 1, opacity 1 until then), so
// each stroke record shows the pen in force when it was drawn.
TCanvasOp TRecordingCanvas::Pen(TCanvasOpKind kind) const {
  TCanvasOp op = MakeOp(kind, PenColor);
  op.Width = PenWidth;
  op.Opacity = PenOpacity;
  return op;
}

void TRecordingCanvas::BeginFrame() {
  Ops.push_back(MakeOp(TCanvasOpKind::BeginFrame));
}

void TRecordingCanvas::EndFrame() {
  Ops.push_back(MakeOp(TCanvasOpKind::EndFrame));
}

void TRecordingCanvas::SetClip(int left, int top, int right, int bottom) {
  TCanvasOp op = MakeOp(TCanvasOpKind::Clip);
  op.Points = {{left, top}, {right, bottom}};
  Ops.push_back(op);
}

void TRecordingCanvas::FillRect(int left, int top, int right, int bottom, uint32_t color) {
  TCanvasOp op = MakeOp(TCanvasOpKind::Fill, color);
  op.Points = {{left, top}, {right, bottom}};
  Ops.push_back(op);
}

// Only stores the pen and records nothing, so a SetPen with no drawing after it leaves Ops
// unchanged.
void TRecordingCanvas::SetPen(uint32_t color, int width, float opacity) {
  PenColor = color;
  PenWidth = width;
  PenOpacity = opacity;
}

void TRecordingCanvas::Line(TPixelPt a, TPixelPt b) {
  TCanvasOp op = Pen(TCanvasOpKind::Line);
  op.Points = {a, b};
  Ops.push_back(op);
}

void TRecordingCanvas::Polyline(const TPixelPt* points, int count) {
  TCanvasOp op = Pen(TCanvasOpKind::Polyline);
  // Copies count points from the caller's array; a count of 0 records a polyline with no points.
  op.Points.assign(points, points + count);
  Ops.push_back(op);
}

void TRecordingCanvas::Ellipse(TPixelPt centre, double rx, double ry, bool filled) {
  TCanvasOp op = Pen(TCanvasOpKind::Ellipse);
  op.Points = {centre};
  op.Rx = rx;
  op.Ry = ry;
  op.Filled = filled;
  Ops.push_back(op);
}

void TRecordingCanvas::Arc(TPixelPt centre, double radius, double startAngle, double sweep) {
  TCanvasOp op = Pen(TCanvasOpKind::Arc);
  op.Points = {centre};
  // Only Rx is set, so Ry stays 0 in every Arc record.
  op.Rx = radius;
  op.Start = startAngle;
  op.Sweep = sweep;
  Ops.push_back(op);
}

void TRecordingCanvas::Text(TPixelPt topLeft, const std::string& text) {
  TCanvasOp op = Pen(TCanvasOpKind::Text);
  op.Points = {topLeft};
  op.Text = text;
  Ops.push_back(op);
}

// Length is counted in bytes, so with the default sizes "abc" gives 18 by 10, and a two-byte UTF-8
// letter counts as two characters.
void TRecordingCanvas::TextSize(const std::string& text, int& width, int& height) {
  width = CharWidth * static_cast<int>(text.size());
  height = CharHeight;
}

bool TRecordingCanvas::PictureSize(const std::string& path, int& width, int& height) {
  const auto found = Pictures.find(path);
  if (found == Pictures.end()) return false;
  width = found->second.first;
  height = found->second.second;
  return true;
}

bool TRecordingCanvas::Picture(const std::string& path, const TPictureSpan& span, int left, int top,
                               int right, int bottom) {
  // A path absent from Pictures records nothing and returns false, so a test sees only the
  // pictures it registered.
  if (Pictures.count(path) == 0) return false;
  TCanvasOp op = MakeOp(TCanvasOpKind::Picture);
  op.Points = {{left, top}, {right, bottom}};
  op.Text = path;
  op.Span = span;
  Ops.push_back(op);
  return true;
}

std::vector<TCanvasOp> TRecordingCanvas::OpsOf(TCanvasOpKind kind) const {
  std::vector<TCanvasOp> found;
  for (const TCanvasOp& op : Ops) {
    if (op.Kind == kind) found.push_back(op);
  }
  return found;
}

// The colour must match exactly, and Ellipse, Arc and Text ops of that colour are left out; the
// strokes come back in drawing order.
std::vector<std::vector<TPixelPt>> TRecordingCanvas::StrokesOf(uint32_t color) const {
  std::vector<std::vector<TPixelPt>> strokes;
  for (const TCanvasOp& op : Ops) {
    if ((op.Kind == TCanvasOpKind::Line || op.Kind == TCanvasOpKind::Polyline) && op.Color == color)
      strokes.push_back(op.Points);
  }
  return strokes;
}
