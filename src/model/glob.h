// Glob: the settings and global state record of the program run.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "model/geometry.h"
#include "model/log.h"

constexpr int ToolLayerCount = 64;
constexpr int LayerCount = 68;
constexpr int LayerMat = 65;
constexpr int LayerUpin = 66;
constexpr int LayerKoty = 67;
constexpr int LayerOrig = 68;

// Colours are 32-bit 0x00BBGGRR.
using TColor = uint32_t;

struct TLayer {
  std::string Name;
  bool Show = false;
  bool Apply = false;
  TColor Color = 0;
  uint8_t Use = 0;  // 1 when at least one record at any depth lies on the layer
};

// Every setting with its start-up default; later subsystems add their records here.
struct TGlob {
  std::string ProgramDir;  // the program folder, with no trailing '/'
  TLogRing LogRing;

  std::array<TLayer, LayerCount + 1> TabLayer;  // [0] unused, 1..68
  uint8_t LayerDraw = LayerOrig;                // new records go here

  // Tolerances that are settings.
  Extended JoinTol = 0.01L;
  Extended OSExplode = 0.00625L;
  Extended InputFiltr = 0.1L;
  Extended MinOffsArc = 15.0L * Pi / 180.0L;  // radians
  Extended ErrorConv = 0.01L;

  std::string DecNum = "0.000";  // user's number format: "0." and n zeros
  int MaxUndo = 4;
};

// The layer table's start-up defaults (tool layers T1..T64 with their cycling colours).
void SetDefaultLayers(TGlob& glob);
// Every field of Glob to its start-up default.
void SetGlobDefaults(TGlob& glob);
