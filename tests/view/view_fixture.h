// A fresh arena, settings and editor state for each view test, with a drawing area of a chosen size
// that records what the core asks of the window, and helpers that build records directly.
#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "model/records/record_lists.h"
#include "model/records/records.h"
#include "model/state/state.h"
#include "view/view_transform.h"

struct TViewUi : TUiHost {
  int Width = 800, Height = 600;
  int Redraws = 0, PointerRedraws = 0, StatusRefreshes = 0;
  std::vector<TPixelPt> PointerMoves;
  void Redraw() override { ++Redraws; }
  void RedrawPointer() override { ++PointerRedraws; }
  void RefreshStatusBar() override { ++StatusRefreshes; }
  void DrawingAreaSize(int& width, int& height) const override {
    width = Width;
    height = Height;
  }
  void MovePointer(int x, int y) override { PointerMoves.push_back(TPixelPt{x, y}); }
};

// One segment to add: its angle and end point.
struct TSegIn {
  Extended Alfa;
  Osy E;
};

class ViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ArenaReset();
    SetGlobDefaults(Glob);
    MainVars = TMainVars{};
    MainVars.Ports.Ui = &Ui;
    RecalcOkno();
  }
  void TearDown() override {
    MainVars = TMainVars{};
    ArenaReset();
    SetGlobDefaults(Glob);
  }

  // The view with its bottom-left corner at zoomMin and scale pixels per millimetre, ZoomMax at the
  // area's top-right corner.
  static void SetView(const Osy& zoomMin, Extended scale) {
    Glob.ZoomMin = zoomMin;
    Glob.BoduNaMm = scale;
    Glob.ZoomMax = Osy{zoomMin.x + Glob.Okno.x / scale, zoomMin.y + Glob.Okno.y / scale};
  }

  // A polyline record built directly, linked to the drawing.
  static Adr AddPline(const Osy& start, const std::vector<TSegIn>& segs, uint8_t layer = LayerOrig,
                      uint8_t extra = 0) {
    Adr rec = NewRecord(OffPlineFirstSeg + PlineSegSize * int32_t(segs.size()), KindPline, layer);
    PutOsy(rec + OffPlineStart, start);
    for (size_t i = 0; i < segs.size(); i++)
      PutSeg(rec + OffPlineFirstSeg + PlineSegSize * int32_t(i), segs[i].E, segs[i].Alfa);
    SetRecExtra(rec, extra);
    return LinkRec(rec, MainVars.DataStart, MainVars.DataEnd);
  }
  static Adr AddLine(const Osy& a, const Osy& b, uint8_t layer = LayerOrig) {
    return AddPline(a, {{0, b}}, layer);
  }
  static Adr AddPointRec(const Osy& p, uint8_t layer = LayerOrig) {
    Adr rec = NewRecord(PointRecSize, KindPoint, layer);
    PutOsy(rec + OffPointPos, p);
    return LinkRec(rec, MainVars.DataStart, MainVars.DataEnd);
  }
  // Layer layer shown in colour color.
  static void ShowLayer(uint8_t layer, TColor color) {
    Glob.TabLayer[layer].Show = true;
    Glob.TabLayer[layer].Color = color;
  }

  TViewUi Ui;
};
