// Fuzz target: arbitrary bytes as an SHP font file, parsed, put in the table, and every shape
// stroked in all four modes (drawing, hit test, envelope, building polylines).
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "model/entities/entity_common.h"
#include "model/records/pline_builder.h"
#include "model/records/record_lists.h"
#include "model/records/records.h"
#include "model/state/state.h"
#include "platform/null_canvas.h"
#include "text/font_table.h"
#include "text/shp_loader.h"
#include "text/stroke_sinks.h"

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

void Draw(const ParText& text) {
  TNullCanvas canvas;
  TDrawPass pass(canvas);
  TDrawSink draw(pass);
  StrokeText(text, draw);
  draw.Finish();
}

void HitTestAndMeasure(const ParText& text) {
  THitTestSink hit(Osy{-1, -1}, Osy{1, 1});
  StrokeText(text, hit);
  TEnvelopeSink envelope;
  StrokeText(text, envelope);
}

// Every polyline built has finite coordinates.
void Build(const ParText& text) {
  Adr start = 0, end = 0;
  TBuildSink build(1, start, end);
  StrokeText(text, build);
  for (Adr rec = start; rec != 0; rec = RecNext(rec)) {
    Osy min, max;
    EntityEnvelope(rec, min, max);
    Require(std::isfinite(min.x) && std::isfinite(min.y) && std::isfinite(max.x) && std::isfinite(max.y));
  }
  FreeList(start, end);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    ArenaReset();
    SetGlobDefaults(Glob);
    Glob.View = vDir;
    return InitPlineBuilder();
  }();
  Require(ready);
  FontFreeMem();
  TFontSlot shapes;
  ParseShpText(std::string_view(reinterpret_cast<const char*>(data), size), "FUZZ.SHP", shapes);
  for (int n = 0; n < ShapeCount; n++) {
    if (!shapes.Data[n].empty()) Require(shapes.Data[n].size() == size_t(shapes.Len[n]) + ShapeSlack);
  }
  if (!ShpHeaderUsable(shapes)) return 0;
  StoreShapes(*ChooseFontSlot("FUZZ.SHP"), "FUZZ.SHP", shapes);

  // Every shape in one text (C and the vector scale carry from one to the next). A hostile font can
  // make each stroking run MaxTextCommands commands, so each mode runs once, building both as
  // designed and through a transform that is not a similarity.
  ParText text = DefaultTextStyle("FUZZ.SHP");
  for (int n = 1; n < ShapeCount; n++) {
    if (!Glob.FontTable[0].Data[n].empty()) text.Text += char(n);
  }
  Draw(text);
  Build(text);
  text.WidthFactor = 1.7L;
  text.Zkos = 0.3L;
  text.MirrorY = true;
  text.Rotate = 1;
  HitTestAndMeasure(text);
  Build(text);
  return 0;
}
