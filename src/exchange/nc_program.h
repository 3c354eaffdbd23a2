// An NC program as machine actions in millimetres, before any dialect: what the builder makes, the
// safety check reads and the formatter writes.
#pragma once
#include <string>
#include <vector>

// How far an arc block's end may lie off the circle its start and centre give (mm): controls that
// check arcs refuse a few micrometres, so the programs keep a tenth of that.
constexpr long double NcArcEndTolerance = 1e-4L;
// The largest coordinate an NC program may name (mm): far beyond any machine's travel, and small
// enough that every number keeps its digits in a 64-bit integer in any post's units.
constexpr long double NcMaxCoordinate = 1e9L;

enum class TNcOp : unsigned char {
  Rapid,       // X Y Z
  Feed,        // X Y Z at F
  Arc,         // X Y Z around the centre I J at F, Ccw
  SpindleCw,   // S
  SpindleCcw,  // S
  SpindleOff,
  Dwell,       // F seconds
  CoolantMist,
  CoolantFlood,
  CoolantOff,
  LaserOn,     // S
  LaserOff,
  AirOn,
  AirOff,
  ToolChange,  // Layer
  AxisA,       // F degrees, a rapid move of the A axis
  Tap,         // tapping cycle down to Z at F and back to the height in I
  Comment,     // Text
};

// Lengths in mm, Z up with the material's top at 0, feeds in mm/s, speeds in 1/min.
struct TNcMove {
  TNcOp Op = TNcOp::Rapid;
  bool Ccw = false;
  bool ZOnly = false;  // a rapid move straight up from a place the program does not know
  int Layer = 0;  // the tool layer the action belongs to
  double X = 0, Y = 0, Z = 0;
  double I = 0, J = 0;  // arc centre, absolute
  double F = 0;
  double S = 0;
  int Text = -1;  // index into TNcProgram::Texts
};

// One file of an export. The tool numbers of ToolChange moves come from Tools[Layer].
struct TNcProgram {
  std::string FileName;
  std::vector<TNcMove> Moves;
  std::vector<std::string> Texts;
};
