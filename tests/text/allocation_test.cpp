// Texts are stroked again on every redraw, hit test and envelope update: those modes must not
// allocate. The test executable counts every allocation made through operator new.
#include <atomic>
#include <cstdlib>
#include <new>

#include "platform/null_canvas.h"
#include "text/stroke_sinks.h"
#include "text_fixture.h"

namespace {
std::atomic<long> Allocations{0};
}  // namespace

void* operator new(std::size_t size) {
  Allocations++;
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}

namespace {

TEST_F(TextTest, DrawingHitTestingAndMeasuringAllocateNothing) {
  ASSERT_TRUE(LoadInternalFont());
  std::string all;
  for (int c = 33; c < ShapeCount; c++) {
    if (c != 60 && c != 62) all += char(c);
  }
  ParText text = Text(all.substr(0, 200), "KF01.SHP");
  text.Vyska = 8;
  text.Rotate = 0.3L;
  text.WidthFactor = 1.4L;
  text.Zkos = 0.2L;
  Glob.Okno = Osy{1000, 700};
  Glob.BoduNaMm = 2;
  Glob.View = vDir;

  TNullCanvas canvas;
  TDrawPass pass(canvas);
  {
    TDrawSink warmUp(pass);  // the pass keeps its buffers from record to record
    StrokeText(text, warmUp);
    warmUp.Finish();
  }
  const long before = Allocations.load();
  TDrawSink draw(pass);
  StrokeText(text, draw);
  draw.Finish();
  THitTestSink miss(Osy{-100, -100}, Osy{-99, -99});
  EXPECT_FALSE(StrokeText(text, miss));
  TEnvelopeSink envelope;
  StrokeText(text, envelope);
  EXPECT_EQ(Allocations.load(), before);
  EXPECT_FALSE(envelope.Empty());
}

}  // namespace
