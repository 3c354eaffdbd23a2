// The SVG reader: the XML through pugixml (which reads no DTD and expands no entity of the file's
// own), then one walk over the element tree with an explicit stack, geometry through the polyline
// builder.
#include "exchange/svg_reader.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <pugixml.hpp>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "exchange/dxf_reader.h"
#include "exchange/svg_path.h"
#include "model/entities/entity_common.h"
#include "model/entities/pline.h"
#include "model/pline_ops/bezier.h"
#include "model/records/pline_builder.h"
#include "model/records/record_lists.h"
#include "model/records/records.h"
#include "model/state/log.h"
#include "model/state/state.h"
#include "platform/ports.h"
#include "platform/text_files.h"

namespace {

constexpr Extended DegToRad = Pi / 180.0L;
constexpr Extended MmPerPx = 25.4L / 96.0L;
// The flattening that measures a curve piece against its arc stops where the control triangles'
// area is below the tolerance squared: its chords then stray a tenth to a third of the tolerance
// from curves of radius 10 mm down to 0.1 mm. Finer costs time in proportion and tells nothing more.
Extended SvgBezierFlatness() { return Glob.ErrorConv * Glob.ErrorConv; }
// The approximation's work grows with a curve's size over the tolerance: a curve whose control
// points lie further apart than this (mm) skips its element instead of taking minutes.
constexpr Extended SvgMaxCurveSize = 1e6L;
// A linear map counts as a similarity (circles stay circles) within this share of its size.
constexpr Extended SimilarityShare = 1e-9L;

// x' = A x + C y + E, y' = B x + D y + F.
struct TAffine {
  Extended A = 1, B = 0, C = 0, D = 1, E = 0, F = 0;
};

TAffine Mul(const TAffine& m, const TAffine& n) {  // m after n
  return {m.A * n.A + m.C * n.B, m.B * n.A + m.D * n.B, m.A * n.C + m.C * n.D,
          m.B * n.C + m.D * n.D, m.A * n.E + m.C * n.F + m.E, m.B * n.E + m.D * n.F + m.F};
}

Osy Apply(const TAffine& m, const Osy& p) { return {m.A * p.x + m.C * p.y + m.E, m.B * p.x + m.D * p.y + m.F}; }
Extended Det(const TAffine& m) { return m.A * m.D - m.B * m.C; }
TAffine Translate(Extended x, Extended y) { return {1, 0, 0, 1, x, y}; }
TAffine Scale(Extended x, Extended y) { return {x, 0, 0, y, 0, 0}; }
TAffine Rotate(Extended deg) {
  const Extended c = cosl(deg * DegToRad), s = sinl(deg * DegToRad);
  return {c, s, -s, c, 0, 0};
}

// Whether the linear part maps circles to circles.
bool IsSimilarity(const TAffine& m) {
  const Extended size = fabsl(m.A) + fabsl(m.B) + fabsl(m.C) + fabsl(m.D);
  const Extended tol = size * SimilarityShare;
  return (fabsl(m.A - m.D) <= tol && fabsl(m.B + m.C) <= tol) || (fabsl(m.A + m.D) <= tol && fabsl(m.B - m.C) <= tol);
}

bool IsFinite(const TAffine& m) {
  return std::isfinite(m.A) && std::isfinite(m.B) && std::isfinite(m.C) && std::isfinite(m.D) &&
         std::isfinite(m.E) && std::isfinite(m.F);
}

// A transform list: "translate(10 20) rotate(45, 5 5) matrix(...)". False when it does not read.
bool ParseTransform(std::string_view s, TAffine& out) {
  out = TAffine{};
  size_t i = 0;
  std::vector<double> v;
  while (true) {
    SkipSvgSeparator(s, i);
    if (i >= s.size()) return true;
    const size_t nameStart = i;
    while (i < s.size() && ((s[i] >= 'a' && s[i] <= 'z') || (s[i] >= 'A' && s[i] <= 'Z'))) ++i;
    const std::string_view name = s.substr(nameStart, i - nameStart);
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n' || s[i] == '\r')) ++i;
    if (i >= s.size() || s[i] != '(') return false;
    const size_t close = s.find(')', i);
    if (close == std::string_view::npos || !ReadSvgNumbers(s.substr(i + 1, close - i - 1), v)) return false;
    i = close + 1;
    const size_t n = v.size();
    TAffine t;
    if (name == "matrix" && n == 6) t = {v[0], v[1], v[2], v[3], v[4], v[5]};
    else if (name == "translate" && (n == 1 || n == 2)) t = Translate(v[0], n == 2 ? v[1] : 0);
    else if (name == "scale" && (n == 1 || n == 2)) t = Scale(v[0], n == 2 ? v[1] : v[0]);
    else if (name == "rotate" && n == 1) t = Rotate(v[0]);
    else if (name == "rotate" && n == 3) t = Mul(Translate(v[1], v[2]), Mul(Rotate(v[0]), Translate(-v[1], -v[2])));
    else if (name == "skewX" && n == 1) t = {1, 0, tanl(v[0] * DegToRad), 1, 0, 0};
    else if (name == "skewY" && n == 1) t = {1, tanl(v[0] * DegToRad), 0, 1, 0, 0};
    else return false;
    out = Mul(out, t);
  }
}

// A length in user units (px); percentages of reference. False when it does not read.
bool ParseLength(std::string_view s, Extended reference, Extended& out) {
  size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  double v;
  if (!ReadSvgNumber(s, i, v)) return false;
  std::string_view unit = s.substr(i);
  while (!unit.empty() && unit.back() == ' ') unit.remove_suffix(1);
  Extended per = 1;
  if (unit.empty() || unit == "px") per = 1;
  else if (unit == "pt") per = 96.0L / 72;
  else if (unit == "pc") per = 16;
  else if (unit == "mm") per = 96 / 25.4L;
  else if (unit == "cm") per = 96 / 2.54L;
  else if (unit == "in") per = 96;
  else if (unit == "em") per = 16;  // the default font size: no style sheet is read
  else if (unit == "ex") per = 8;
  else if (unit == "%") per = reference / 100;
  else return false;
  out = v * per;
  return std::isfinite(out);
}

// The local name of an attribute or element: "xlink:href" -> "href".
std::string_view LocalName(const char* name) {
  const std::string_view n(name);
  const size_t colon = n.rfind(':');
  return colon == std::string_view::npos ? n : n.substr(colon + 1);
}

// An attribute by its local name (any namespace prefix), else the empty string.
std::string_view Attr(const pugi::xml_node& node, std::string_view local) {
  for (const pugi::xml_attribute& a : node.attributes())
    if (LocalName(a.name()) == local) return a.value();
  return {};
}

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\n' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\n' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// A presentation property: from the style attribute when there, else the attribute of that name.
std::string_view Property(const pugi::xml_node& node, std::string_view name) {
  const std::string_view style = node.attribute("style").value();
  for (size_t i = 0; i < style.size();) {
    size_t end = style.find(';', i);
    if (end == std::string_view::npos) end = style.size();
    const std::string_view decl = style.substr(i, end - i);
    const size_t colon = decl.find(':');
    if (colon != std::string_view::npos && Trimmed(decl.substr(0, colon)) == name) return Trimmed(decl.substr(colon + 1));
    i = end + 1;
  }
  return Trimmed(node.attribute(std::string(name).c_str()).value());
}

// The viewport of an svg element (or of a symbol through a use): viewBox and
// preserveAspectRatio fitted into width x height.
bool ViewBoxTransform(const pugi::xml_node& node, Extended width, Extended height, TAffine& out) {
  out = TAffine{};
  const std::string_view box = node.attribute("viewBox").value();
  if (Trimmed(box).empty()) return true;
  std::vector<double> v;
  if (!ReadSvgNumbers(box, v) || v.size() != 4 || !(v[2] > 0) || !(v[3] > 0)) return false;
  Extended sx = width / v[2], sy = height / v[3];
  const std::string_view aspect = Trimmed(node.attribute("preserveAspectRatio").value());
  Extended ax = 0.5, ay = 0.5;  // xMidYMid
  if (aspect.substr(0, 4) == "none") {
    ax = ay = 0;
  } else {
    const bool slice = aspect.find("slice") != std::string_view::npos;
    sx = sy = slice ? std::max(sx, sy) : std::min(sx, sy);
    if (aspect.size() >= 8) {
      const std::string_view x = aspect.substr(1, 3), y = aspect.substr(5, 3);
      ax = x == "Min" ? 0 : x == "Max" ? 1 : 0.5L;
      ay = y == "Min" ? 0 : y == "Max" ? 1 : 0.5L;
    }
  }
  out = Mul(Translate((width - v[2] * sx) * ax, (height - v[3] * sy) * ay), Mul(Scale(sx, sy), Translate(-v[0], -v[1])));
  return true;
}

// One element to visit with the state its ancestors gave it.
struct TFrame {
  pugi::xml_node Node;
  TAffine M;                 // user units of the element's parent to the drawing's millimetres
  Extended ViewW = 0, ViewH = 0;  // the viewport, for percentages
  uint8_t Layer = LayerOrig;
  bool Hidden = false;       // visibility hidden, inherited until a child says visible
  bool Used = false;         // the target of a use: a symbol is drawn
  int UseLink = -1;          // the innermost use being expanded (TUseLink index)
  int UseDepth = 0;
  std::string_view Stroke, Fill;
};

struct TUseLink {
  pugi::xml_node Target;
  int Parent;
};

class TSvgImport {
 public:
  TSvgImport(const pugi::xml_document& doc, TImportReport& report) : Doc(doc), Report(report) {}

  // False when the file is refused; Refusal says why.
  bool Run();
  Adr Start = 0, EndA = 0;
  Osy Min{1e6L, 1e6L}, Max{-1e6L, -1e6L};
  std::string Refusal;

 private:
  const pugi::xml_document& Doc;
  TImportReport& Report;
  std::unordered_map<std::string_view, pugi::xml_node> Ids;
  std::vector<TFrame> Stack;
  std::vector<TUseLink> Uses;
  std::vector<TSvgSeg> Segs;
  std::unordered_map<std::string, uint8_t> LayerOf;
  // The element being built: its own list, kept only when every number stayed in range.
  Adr ElemStart = 0, ElemEnd = 0;
  TAffine M;
  uint8_t Layer = LayerOrig;
  bool OutOfRange = false;
  bool TooLarge = false;  // a curve too large to approximate
  int64_t Curves = 0;
  int64_t UsedElements = 0;
  std::string Kind;

  bool IndexTree(pugi::xml_node root);
  bool RootTransform(pugi::xml_node root, TFrame& frame);
  void PushChildren(const TFrame& parent, pugi::xml_node node);
  void Visit(TFrame f);
  void Skip(const std::string& why) { ReportDropped(Report, Kind, why); }
  void Use(TFrame f);
  void Shape(const TFrame& f, std::string_view name);
  bool Path(pugi::xml_node node);
  bool Rect(pugi::xml_node node, const TFrame& f);
  bool Ellipse(pugi::xml_node node, const TFrame& f, bool circle);
  bool Points(pugi::xml_node node, bool closed);
  bool Line(pugi::xml_node node, const TFrame& f);
  void ReadColours(const TFrame& f);

  // The polyline under construction, in user units through M.
  Osy Out(const Osy& p) {
    const Osy q = Apply(M, p);
    if (!(fabsl(q.x) <= MaxCoordinate && fabsl(q.y) <= MaxCoordinate)) OutOfRange = true;
    return q;
  }
  bool Building() const { return MainVars.AdrPline != MainVars.AdrBasePline; }
  void Begin(const Osy& p) {
    End();
    PlineBegin(Out(p));
  }
  void LineTo(const Osy& p) {
    if (!PlineSeg(Out(p), 0, Glob.InputFiltr) && Building()) Report.Merged++;
  }
  void CubicTo(const Osy& c1, const Osy& c2, const Osy& p) {
    Curves++;
    const Osy p0 = GetOsy(MainVars.AdrPline - OsySize), q1 = Out(c1), q2 = Out(c2), q3 = Out(p);
    const Extended size = std::max({fabsl(q1.x - p0.x), fabsl(q1.y - p0.y), fabsl(q2.x - p0.x),
                                    fabsl(q2.y - p0.y), fabsl(q3.x - p0.x), fabsl(q3.y - p0.y)});
    if (OutOfRange || !(size <= SvgMaxCurveSize)) {
      TooLarge = !OutOfRange;
      return;
    }
    Osy a, b;  // the envelope is taken from the records made
    BezierToArcs(p0, q1, q2, q3, SvgBezierFlatness(), Glob.ErrorConv, a, b);
  }
  void ArcTo(const Osy& c, Extended rx, Extended ry, Extended phi, Extended t1, Extended dt);
  void Close(const Osy& start);
  void End();
};

bool TSvgImport::IndexTree(pugi::xml_node root) {
  // Walked by links, not by recursion: the nesting is what is being checked.
  int depth = 0;
  pugi::xml_node n = root;
  while (n) {
    if (n.type() == pugi::node_element) {
      const std::string_view id = n.attribute("id").value();
      if (!id.empty()) Ids.emplace(id, n);
    }
    if (n.first_child()) {
      n = n.first_child();
      if (++depth > SvgMaxNesting) {
        Refusal = "nesting over " + std::to_string(SvgMaxNesting) + " levels";
        return false;
      }
      continue;
    }
    while (n && n != root && !n.next_sibling()) {
      n = n.parent();
      --depth;
    }
    if (!n || n == root) break;
    n = n.next_sibling();
  }
  return true;
}

bool TSvgImport::RootTransform(pugi::xml_node root, TFrame& frame) {
  // The page: width and height in real units; missing (or a percentage, which has nothing to be a
  // share of) means the viewBox's size in px.
  Extended w = 0, h = 0;
  const std::string_view ws = root.attribute("width").value(), hs = root.attribute("height").value();
  bool hasW = !ws.empty() && ws.find('%') == std::string_view::npos && ParseLength(ws, 0, w) && w > 0;
  bool hasH = !hs.empty() && hs.find('%') == std::string_view::npos && ParseLength(hs, 0, h) && h > 0;
  std::vector<double> box;
  const bool hasBox = ReadSvgNumbers(root.attribute("viewBox").value(), box) && box.size() == 4 && box[2] > 0 && box[3] > 0;
  if (hasBox) {
    // One side given: the other keeps the box's proportion.
    if (!hasW && hasH) w = h * box[2] / box[3], hasW = true;
    if (!hasH && hasW) h = w * box[3] / box[2], hasH = true;
    if (!hasW) w = box[2];
    if (!hasH) h = box[3];
  }
  const bool sized = hasW || hasH;
  if (!sized) Report.Notes.push_back("no size given: 96 px per inch");
  TAffine view;
  if (hasBox && !ViewBoxTransform(root, w, h, view)) return false;
  // Millimetres with y upwards; the page's lower-left corner is the origin when its height is known.
  const TAffine toMm{MmPerPx, 0, 0, -MmPerPx, 0, h > 0 ? h * MmPerPx : 0};
  frame.M = Mul(toMm, view);
  frame.ViewW = hasBox ? box[2] : w;
  frame.ViewH = hasBox ? box[3] : h;
  const Extended sx = hypotl(frame.M.A, frame.M.B), sy = hypotl(frame.M.C, frame.M.D);
  Report.Notes.push_back("scale " + NumText(sx) + (fabsl(sx - sy) > sx * 1e-9L ? " x " + NumText(sy) : "") +
                         " mm per user unit");
  return true;
}

void TSvgImport::PushChildren(const TFrame& parent, pugi::xml_node node) {
  // Last child first, so that the stack gives them back in document order.
  for (pugi::xml_node c = node.last_child(); c; c = c.previous_sibling()) {
    if (c.type() != pugi::node_element) continue;
    TFrame f = parent;
    f.Node = c;
    f.Used = false;
    Stack.push_back(f);
  }
}

void TSvgImport::ReadColours(const TFrame& f) {
  auto count = [&](const char* what, std::string_view v) {
    if (!v.empty() && v != "none") ReportCount(Report.Colours, std::string(what) + " " + std::string(v));
  };
  count("stroke", f.Stroke);
  count("fill", f.Fill.empty() ? std::string_view("black") : f.Fill);  // the initial fill is black
}

void TSvgImport::Visit(TFrame f) {
  const pugi::xml_node node = f.Node;
  const char* rawName = node.name();
  if (std::strchr(rawName, ':') != nullptr) return;  // another program's elements (editor metadata)
  const std::string_view name = rawName;
  if (Property(node, "display") == "none") return;
  const std::string_view visibility = Property(node, "visibility");
  if (visibility == "hidden" || visibility == "collapse") f.Hidden = true;
  else if (visibility == "visible") f.Hidden = false;
  if (const std::string_view s = Property(node, "stroke"); !s.empty()) f.Stroke = s;
  if (const std::string_view s = Property(node, "fill"); !s.empty()) f.Fill = s;
  Kind = std::string(name);
  const std::string_view transform = node.attribute("transform").value();
  if (!transform.empty()) {
    TAffine t;
    if (!ParseTransform(transform, t)) {
      ReportKind(Report, Kind).Read++;
      Skip("transform does not read");
      return;
    }
    if (!IsFinite(t) || fabsl(Det(t)) < 1e-300L) {
      ReportKind(Report, Kind).Read++;
      Skip("zero-scale or non-finite transform");
      return;
    }
    f.M = Mul(f.M, t);
  }
  if (name == "g" || name == "a" || name == "switch" || (name == "symbol" && f.Used)) {
    if (name == "g" && Attr(node, "groupmode") == "layer") {
      const std::string label(Attr(node, "label"));
      const auto known = LayerOf.find(label);
      if (known != LayerOf.end()) {
        f.Layer = known->second;
      } else {
        f.Layer = uint8_t(DxfLayer(label));
        LayerOf.emplace(label, f.Layer);
        Report.Layers.push_back(TImportLayer{label, f.Layer});
      }
    }
    if (name == "symbol") {
      TAffine view;
      if (ViewBoxTransform(node, f.ViewW, f.ViewH, view)) f.M = Mul(f.M, view);
    }
    PushChildren(f, node);
  } else if (name == "svg") {
    Extended x = 0, y = 0, w = f.ViewW, h = f.ViewH;
    ParseLength(node.attribute("x").value(), f.ViewW, x);
    ParseLength(node.attribute("y").value(), f.ViewH, y);
    if (!node.attribute("width").empty() && !ParseLength(node.attribute("width").value(), f.ViewW, w)) w = f.ViewW;
    if (!node.attribute("height").empty() && !ParseLength(node.attribute("height").value(), f.ViewH, h)) h = f.ViewH;
    TAffine view;
    if (!(w > 0 && h > 0) || !ViewBoxTransform(node, w, h, view)) {
      ReportKind(Report, Kind).Read++;
      Skip("empty or broken viewport");
      return;
    }
    f.M = Mul(f.M, Mul(Translate(x, y), view));
    std::vector<double> box;
    if (ReadSvgNumbers(node.attribute("viewBox").value(), box) && box.size() == 4) w = box[2], h = box[3];
    f.ViewW = w, f.ViewH = h;
    PushChildren(f, node);
  } else if (name == "use") {
    Use(f);
  } else if (name == "path" || name == "rect" || name == "circle" || name == "ellipse" || name == "line" ||
             name == "polyline" || name == "polygon") {
    if (!f.Hidden) Shape(f, name);
  } else if (name == "text") {
    ReportKind(Report, Kind).Read++;
    Skip("not converted, convert texts to paths in the editor");
  } else if (name == "image") {
    ReportKind(Report, Kind).Read++;
    Skip("raster images are not imported");
  } else if (name != "defs" && name != "symbol" && name != "title" && name != "desc" && name != "metadata" &&
             name != "style" && name != "script" && name != "clipPath" && name != "mask" && name != "pattern" &&
             name != "marker" && name != "linearGradient" && name != "radialGradient" && name != "filter") {
    ReportCount(Report.PassedOver, Kind);
  }
}

void TSvgImport::Use(TFrame f) {
  ReportKind(Report, Kind).Read++;
  std::string_view href = Attr(f.Node, "href");
  if (href.empty() || href.front() != '#') {
    Skip("no reference inside the file");
    return;
  }
  const auto found = Ids.find(href.substr(1));
  if (found == Ids.end()) {
    Skip("reference not found");
    return;
  }
  const pugi::xml_node target = found->second;
  // A cycle: the target holds this use, or is already being expanded further out.
  bool cycle = false;
  for (pugi::xml_node a = f.Node; a && !cycle; a = a.parent()) cycle = a == target;
  for (int l = f.UseLink; l >= 0 && !cycle; l = Uses[size_t(l)].Parent) cycle = Uses[size_t(l)].Target == target;
  if (cycle) {
    Log("Err:SVG use cycle through #" + std::string(href.substr(1)));
    Skip("use cycle");
    return;
  }
  if (f.UseDepth + 1 > SvgMaxUseDepth) {
    Refusal = "use depth over " + std::to_string(SvgMaxUseDepth);
    return;
  }
  Extended x = 0, y = 0;
  ParseLength(f.Node.attribute("x").value(), f.ViewW, x);
  ParseLength(f.Node.attribute("y").value(), f.ViewH, y);
  f.M = Mul(f.M, Translate(x, y));
  // A symbol's viewBox is fitted into the use's size.
  Extended w = 0, h = 0;
  if (ParseLength(f.Node.attribute("width").value(), f.ViewW, w) && ParseLength(f.Node.attribute("height").value(), f.ViewH, h))
    f.ViewW = w, f.ViewH = h;
  Uses.push_back(TUseLink{target, f.UseLink});
  f.UseLink = int(Uses.size()) - 1;
  f.UseDepth++;
  f.Node = target;
  f.Used = true;
  Stack.push_back(f);
}

void TSvgImport::Shape(const TFrame& f, std::string_view name) {
  TImportKind& kind = ReportKind(Report, Kind);
  kind.Read++;
  M = f.M;
  Layer = f.Layer;
  OutOfRange = TooLarge = false;
  Curves = 0;
  bool ok;
  if (name == "path") ok = Path(f.Node);
  else if (name == "rect") ok = Rect(f.Node, f);
  else if (name == "circle") ok = Ellipse(f.Node, f, true);
  else if (name == "ellipse") ok = Ellipse(f.Node, f, false);
  else if (name == "line") ok = Line(f.Node, f);
  else ok = Points(f.Node, name == "polygon");
  End();
  if (!ok || OutOfRange || TooLarge) {
    if (ok) Skip(OutOfRange ? "coordinates out of range" : "curve larger than 1 km");
    FreeList(ElemStart, ElemEnd);
    return;
  }
  for (Adr r = ElemStart; r != 0; r = RecNext(r)) {
    kind.Made++;
    Osy a, b;
    if (EntityEnvelope(r, a, b)) UniteBox(Min, Max, a, b);
  }
  Report.Curves += Curves;
  if (ElemStart != 0) ReadColours(f);
  AppendList(Start, EndA, ElemStart, ElemEnd);
}

bool TSvgImport::Path(pugi::xml_node node) {
  switch (ParseSvgPath(node.attribute("d").value(), Segs, SvgMaxPathSegments)) {
    case TSvgPathRead::Ok: break;
    case TSvgPathRead::Broken: Skip("broken path data"); return false;
    case TSvgPathRead::NonFinite: Skip("non-finite number"); return false;
    case TSvgPathRead::TooLong:
      Refusal = "path over " + std::to_string(SvgMaxPathSegments) + " segments";
      return false;
  }
  Osy cur{0, 0}, start{0, 0};
  for (const TSvgSeg& s : Segs) {
    switch (s.Kind) {
      case TSvgSegKind::Move: Begin(s.P); start = s.P; break;
      case TSvgSegKind::Line: LineTo(s.P); break;
      case TSvgSegKind::Cubic: CubicTo(s.C1, s.C2, s.P); break;
      case TSvgSegKind::Close:
        Close(start);
        // A command after a close starts a new polyline at the start.
        End();
        PlineBegin(Out(start));
        break;
      case TSvgSegKind::Arc: {
        Extended rx = fabsl(s.Rx), ry = fabsl(s.Ry);
        if (SamePoint(cur, s.P)) break;
        if (rx < Eps || ry < Eps) {
          LineTo(s.P);
          break;
        }
        // The endpoint form to the centre form, radii scaled up when too small.
        const Extended phi = s.Rotation * DegToRad, cp = cosl(phi), sp = sinl(phi);
        const Extended dx = (cur.x - s.P.x) / 2, dy = (cur.y - s.P.y) / 2;
        const Extended x1 = cp * dx + sp * dy, y1 = -sp * dx + cp * dy;
        const Extended lambda = x1 * x1 / (rx * rx) + y1 * y1 / (ry * ry);
        if (lambda > 1) rx *= sqrtl(lambda), ry *= sqrtl(lambda);
        const Extended num = rx * rx * ry * ry - rx * rx * y1 * y1 - ry * ry * x1 * x1;
        const Extended den = rx * rx * y1 * y1 + ry * ry * x1 * x1;
        Extended k = den > 0 && num > 0 ? sqrtl(num / den) : 0;
        if (s.Large == s.Sweep) k = -k;
        const Extended cx1 = k * rx * y1 / ry, cy1 = -k * ry * x1 / rx;
        const Osy c{cp * cx1 - sp * cy1 + (cur.x + s.P.x) / 2, sp * cx1 + cp * cy1 + (cur.y + s.P.y) / 2};
        const Extended t1 = atan2l((y1 - cy1) / ry, (x1 - cx1) / rx);
        Extended dt = atan2l((-y1 - cy1) / ry, (-x1 - cx1) / rx) - t1;
        if (s.Sweep && dt < 0) dt += 2 * Pi;
        if (!s.Sweep && dt > 0) dt -= 2 * Pi;
        ArcTo(c, rx, ry, phi, t1, dt);
        break;
      }
    }
    cur = s.P;
  }
  return true;
}

void TSvgImport::ArcTo(const Osy& c, Extended rx, Extended ry, Extended phi, Extended t1, Extended dt) {
  const Extended cp = cosl(phi), sp = sinl(phi);
  auto at = [&](Extended t) {
    return Osy{c.x + cp * rx * cosl(t) - sp * ry * sinl(t), c.y + sp * rx * cosl(t) + cp * ry * sinl(t)};
  };
  // The ellipse's image: circular when the unit circle's map is a similarity.
  const TAffine unit = Mul(M, TAffine{cp * rx, sp * rx, -sp * ry, cp * ry, 0, 0});
  if (IsSimilarity(unit)) {
    // Pieces of at most a half turn; the sweep turns round when the map mirrors.
    const int n = int(ceill(fabsl(dt) / Pi - 1e-12L));
    const Extended step = dt / std::max(n, 1), sign = Det(unit) < 0 ? -1 : 1;
    for (int i = 1; i <= std::max(n, 1); ++i)
      if (!PlineSeg(Out(at(t1 + step * i)), step * sign, Glob.InputFiltr) && Building()) Report.Merged++;
    return;
  }
  // Not circular on the drawing: cubic pieces of at most a quarter turn.
  const int n = std::max(1, int(ceill(fabsl(dt) / (Pi / 2) - 1e-12L)));
  const Extended step = dt / n, kappa = 4.0L / 3 * tanl(step / 4);
  for (int i = 0; i < n; ++i) {
    const Extended a = t1 + step * i, b = a + step;
    const Osy p0 = at(a), p3 = at(b);
    // Derivatives of the ellipse at both ends.
    const Osy d0{-cp * rx * sinl(a) - sp * ry * cosl(a), -sp * rx * sinl(a) + cp * ry * cosl(a)};
    const Osy d1{-cp * rx * sinl(b) - sp * ry * cosl(b), -sp * rx * sinl(b) + cp * ry * cosl(b)};
    CubicTo(Osy{p0.x + kappa * d0.x, p0.y + kappa * d0.y}, Osy{p3.x - kappa * d1.x, p3.y - kappa * d1.y}, p3);
  }
}

void TSvgImport::Close(const Osy& start) {
  if (!Building()) return;
  const Osy s = Out(start);
  if (!PlineSeg(s, 0, Glob.InputFiltr) && MainVars.AdrPline - MainVars.AdrBasePline > OffPlineFirstSeg)
    PutOsy(MainVars.AdrPline - OsySize, s);  // merged: the last vertex goes onto the start, so it closes
}

void TSvgImport::End() {
  if (!Building()) return;
  if (MainVars.AdrPline - MainVars.AdrBasePline <= OffPlineFirstSeg) {
    MainVars.AdrPline = MainVars.AdrBasePline;  // a lone move makes nothing
    return;
  }
  PlineEnd(Layer, ElemStart, ElemEnd);
}

bool TSvgImport::Rect(pugi::xml_node node, const TFrame& f) {
  Extended x = 0, y = 0, w = 0, h = 0, rx = -1, ry = -1;
  ParseLength(node.attribute("x").value(), f.ViewW, x);
  ParseLength(node.attribute("y").value(), f.ViewH, y);
  if (!ParseLength(node.attribute("width").value(), f.ViewW, w) || !ParseLength(node.attribute("height").value(), f.ViewH, h)) {
    Skip("size does not read");
    return false;
  }
  if (!(w > 0 && h > 0)) return true;  // not drawn
  const bool hasRx = ParseLength(node.attribute("rx").value(), f.ViewW, rx) && rx >= 0;
  const bool hasRy = ParseLength(node.attribute("ry").value(), f.ViewH, ry) && ry >= 0;
  if (!hasRx) rx = hasRy ? ry : 0;
  if (!hasRy) ry = hasRx ? rx : 0;
  rx = std::min(rx, w / 2), ry = std::min(ry, h / 2);
  if (rx < Eps || ry < Eps) {
    Begin({x, y});
    LineTo({x + w, y});
    LineTo({x + w, y + h});
    LineTo({x, y + h});
    Close({x, y});
    return true;
  }
  // Clockwise on the page as drawn, corners as quarter ellipses.
  Begin({x + rx, y});
  LineTo({x + w - rx, y});
  ArcTo({x + w - rx, y + ry}, rx, ry, 0, -Pi / 2, Pi / 2);
  LineTo({x + w, y + h - ry});
  ArcTo({x + w - rx, y + h - ry}, rx, ry, 0, 0, Pi / 2);
  LineTo({x + rx, y + h});
  ArcTo({x + rx, y + h - ry}, rx, ry, 0, Pi / 2, Pi / 2);
  LineTo({x, y + ry});
  ArcTo({x + rx, y + ry}, rx, ry, 0, Pi, Pi / 2);
  Close({x + rx, y});
  return true;
}

bool TSvgImport::Ellipse(pugi::xml_node node, const TFrame& f, bool circle) {
  Extended cx = 0, cy = 0, rx = 0, ry = 0;
  ParseLength(node.attribute("cx").value(), f.ViewW, cx);
  ParseLength(node.attribute("cy").value(), f.ViewH, cy);
  const bool read = circle ? ParseLength(node.attribute("r").value(), hypotl(f.ViewW, f.ViewH) / sqrtl(2), rx)
                           : ParseLength(node.attribute("rx").value(), f.ViewW, rx) &&
                                 ParseLength(node.attribute("ry").value(), f.ViewH, ry);
  if (!read) {
    Skip("radius does not read");
    return false;
  }
  if (circle) ry = rx;
  if (!(rx > 0 && ry > 0)) return true;  // not drawn
  const TAffine unit = Mul(M, Scale(rx, ry));
  if (IsSimilarity(unit)) {
    const Osy c = Out({cx, cy});
    EnPline.CircleAdd(c, sqrtl(fabsl(Det(unit))), Layer, ElemStart, ElemEnd);
    return true;
  }
  Begin({cx + rx, cy});
  ArcTo({cx, cy}, rx, ry, 0, 0, 2 * Pi);
  Close({cx + rx, cy});
  return true;
}

bool TSvgImport::Line(pugi::xml_node node, const TFrame& f) {
  Extended x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  ParseLength(node.attribute("x1").value(), f.ViewW, x1);
  ParseLength(node.attribute("y1").value(), f.ViewH, y1);
  ParseLength(node.attribute("x2").value(), f.ViewW, x2);
  ParseLength(node.attribute("y2").value(), f.ViewH, y2);
  Begin({x1, y1});
  LineTo({x2, y2});
  return true;
}

bool TSvgImport::Points(pugi::xml_node node, bool closed) {
  std::vector<double> v;
  // An odd count or a stray character: what reads before it is drawn, as browsers do.
  const std::string_view s = node.attribute("points").value();
  size_t i = 0;
  SkipSvgSeparator(s, i);
  double n;
  while (i < s.size() && ReadSvgNumber(s, i, n)) {
    v.push_back(n);
    SkipSvgSeparator(s, i);
  }
  if (i < s.size()) Skip("points list broken, read up to the error");
  if (v.size() < 4) return true;
  Begin({v[0], v[1]});
  for (size_t k = 2; k + 1 < v.size(); k += 2) LineTo({v[k], v[k + 1]});
  if (closed) Close({v[0], v[1]});
  return true;
}

bool TSvgImport::Run() {
  const pugi::xml_node root = Doc.document_element();
  if (!root || std::string_view(root.name()) != "svg") {
    Refusal = "no svg element";
    return false;
  }
  if (!IndexTree(Doc.root())) return false;
  TFrame top;
  top.Node = root;
  if (!RootTransform(root, top)) {
    Refusal = "viewBox does not read";
    return false;
  }
  PushChildren(top, root);
  while (!Stack.empty() && Refusal.empty()) {
    TFrame f = Stack.back();
    Stack.pop_back();
    if (f.UseDepth > 0 && ++UsedElements > SvgMaxUsedElements) {
      Refusal = "uses draw over " + std::to_string(SvgMaxUsedElements) + " elements";
      break;
    }
    Visit(f);
  }
  End();
  FreeList(ElemStart, ElemEnd);
  if (!Refusal.empty()) {
    FreeList(Start, EndA);
    return false;
  }
  return true;
}

bool IsGzip(const std::string& bytes) {
  return bytes.size() >= 2 && uint8_t(bytes[0]) == 0x1f && uint8_t(bytes[1]) == 0x8b;
}

// The content of a gzip stream, at most SvgMaxBytes; false with the reason when it does not inflate.
bool Gunzip(const std::string& in, std::string& out, std::string& why) {
  z_stream z{};
  if (inflateInit2(&z, 16 + MAX_WBITS) != Z_OK) {
    why = "compressed data broken";
    return false;
  }
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
  z.avail_in = uInt(std::min<size_t>(in.size(), UINT32_MAX));
  out.clear();
  char chunk[1 << 16];
  int r = Z_OK;
  while (r != Z_STREAM_END) {
    z.next_out = reinterpret_cast<Bytef*>(chunk);
    z.avail_out = sizeof chunk;
    r = inflate(&z, Z_NO_FLUSH);
    if (r != Z_OK && r != Z_STREAM_END) break;
    out.append(chunk, sizeof chunk - z.avail_out);
    if (out.size() > SvgMaxBytes) {
      inflateEnd(&z);
      why = "file over 256 MiB";
      return false;
    }
    if (r == Z_OK && z.avail_in == 0 && z.avail_out != 0) break;  // cut short
  }
  inflateEnd(&z);
  if (r != Z_STREAM_END) {
    why = "compressed data broken";
    return false;
  }
  return true;
}

TSvgOutcome Refuse(const std::string& why) {
  Log("Err:FAILED Load SVG, " + why);
  MainVars.Ports.Dialogs->Message("Soubor SVG nelze načíst (" + why + ")");
  return TSvgOutcome::Refused;
}

}  // namespace

TSvgOutcome ImportSvg(const std::string& fileName, Osy& min, Osy& max, TImportReport& report) {
  Log("Sys:Load SVG Start (" + fileName + ")");
  min = Osy{1e6L, 1e6L};
  max = Osy{-1e6L, -1e6L};
  TSvgOutcome outcome;
  std::string bytes, error;
  if (!FileExists(fileName)) {
    Log("Err:FAILED Load SVG, file not found");
    MainVars.Ports.Dialogs->Message("Vstupní soubor není dostupný !");
    outcome = TSvgOutcome::NotFound;
  } else if (!ReadFileBytes(fileName, bytes, SvgMaxBytes, &error)) {
    outcome = Refuse(error);
  } else {
    outcome = ImportSvgBytes(bytes, min, max, report);
  }
  Log("Sys:Load SVG End");
  return outcome;
}

TSvgOutcome ImportSvgBytes(const std::string& bytes, Osy& min, Osy& max, TImportReport& report) {
  min = Osy{1e6L, 1e6L};
  max = Osy{-1e6L, -1e6L};
  if (bytes.size() > SvgMaxBytes) return Refuse("file over 256 MiB");
  std::string inflated, why;
  if (IsGzip(bytes) && !Gunzip(bytes, inflated, why)) return Refuse(why);
  const std::string& xml = IsGzip(bytes) ? inflated : bytes;
  pugi::xml_document doc;
  // The default flags read no DOCTYPE: no entity of the file's own is defined, none is expanded,
  // nothing outside the file is opened.
  const pugi::xml_parse_result parsed = doc.load_buffer(xml.data(), xml.size(), pugi::parse_default, pugi::encoding_auto);
  if (!parsed) return Refuse(std::string("not XML (") + parsed.description() + " at byte " + std::to_string(parsed.offset) + ")");
  TSvgImport import(doc, report);
  if (!import.Run()) return Refuse(import.Refusal);
  AppendList(MainVars.DataStart, MainVars.DataEnd, import.Start, import.EndA);
  min = import.Min;
  max = import.Max;
  return TSvgOutcome::Imported;
}
