// The tool layers' records: tool geometry, pass tables, cutting conditions, plunge strategies,
// outputs, materials, tool types and the general machining parameters. Plain data with the
// start-up defaults as member values; the operations on them live in src/cam.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "model/geom/geometry.h"

constexpr int ToolCount = 64;   // tool layers T1..T64
constexpr int PassCount = 255;  // rows of a pass table, 1..255
constexpr int PlungeSetCount = 6;

// The markers of a free pass row; a used row has a depth above -Eps. In a used row a plunge feed of
// -1 means "none of its own" ("?"), and a feed of 0.888 or a speed of 8888 "taken from the row
// before" when DepthToTool rebuilds the table.
constexpr Extended FreeDepth = -1;
constexpr Extended NoPlungeFeed = -1;
constexpr Extended UnsetFeed = 0.888L;
constexpr Extended UnsetSpeed = 8888;

enum TChlaz : uint8_t { Zadne, Vzduch, Mlha, Proud };
enum TObrob : uint8_t { CelyObjekt, CelyPruchod };
enum TVyjezd : uint8_t { Rychloposuv, Zapich, Revers, CyklG63 };
enum TVelUnit : uint8_t { MmPerSec, MmPerMin };

// One pass: depth positive downwards, plunge feed and feed in mm/s, spindle speed in 1/min.
struct TPruchod {
  Extended Hloubka = FreeDepth;
  Extended Zapich = NoPlungeFeed;
  Extended Posuv = UnsetFeed;
  Extended Otacky = UnsetSpeed;
};

// Cutting conditions; Ap and Ae in % of the tool diameter when their flag is set.
struct TToolTech {
  int N = 8000;
  int MaxN = 8000;
  int MaxPwr = 1000;
  Extended Vc = 100;
  Extended Vf = 100;
  Extended Fz = 0.01L;
  Extended Fn = 0.01L;
  Extended Ae = 25;
  Extended Ap = 10;
  uint8_t Method = 0;  // 0 both, 1 climb, 2 conventional
  uint8_t Edge = 1;
  bool ApPercent = true;
  bool AePercent = true;
};

// How the tool enters the material: Method 0 vertical, 1 tangential, 2 ramp, 3 helix.
struct TToolPlunge {
  uint8_t Method = 0;
  Extended FeedTime = 1;
  Extended FeedPct = 20;
  bool FeedPercent = true;
  Extended RampAngle = 5;
  Extended RampLength = 5;
  bool RampPercent = false;
  Extended SpiralPitch = 1;
  Extended SpiralRad = 30;
  Extended SpiralAngle = 5;
  bool SpiralRadPercent = true;
  bool SpiralLeft = false;
  bool SpiralDownStep = false;
  bool SpiralOuter = false;
  Extended TangAngle = 45;
  Extended TangRad = 5;
  bool TangEntry = false;
  bool TangExit = false;
  bool TangCenter = false;
  bool TangRadPercent = true;
  bool IgnoreDepthDiv = false;
};

// One plunge set per kind of object: 0 points, 1 open, 2 contours, 3 pocket roughing,
// 4 pocket finishing, 5 surfaces.
using TPlungeObjects = std::array<TToolPlunge, PlungeSetCount>;

struct TToolOutputs {
  bool LaserUse = false;
  Extended LaserTime = 0;
  TChlaz CoolantType = Zadne;
  Extended CoolantTime = 0;
  bool CoolantRapid = false;
  bool OfukUse = false;
  int OfukCount = 0;
  Extended OfukTime = 0;
};

struct TMaterial {
  std::string Jmeno;
  int MID = 0;
  int TID = -1;
  TToolTech Tech;
  TPlungeObjects Zapich;
  TToolOutputs Vystup;
};

// One tool layer; the member values are the defaults of tool 1 but the bottom diameter.
struct TTool {
  std::string JmNastroje = "???";
  std::string MatNastroje = "Slinutý karbid";
  int Tnum = 0;
  int Dnum = 0;
  int ToolType = 0;
  Extended SpodniPrumer = 0.2L;
  Extended Radius = 0;
  Extended UhelSpicky = 45;
  Extended VyskaKuzele = 4;
  Extended HorniPrumer = 3;
  Extended DelkaBritu = 1;
  int PocetBritu = 1;
  std::string Poznamka;
  Extended VretTime = 2;
  Extended LaserTime = 0;
  Extended LaserTime2 = 0;
  Extended ChlazTime = 0;
  Extended OfukTime = 0;
  int OfukCount = 1;
  TChlaz Chlaz = Zadne;
  bool ChlazPrejezd = false;
  bool UseLaser = false;
  bool UseOfuk = false;
  TVyjezd VyjezdZapichem = Rychloposuv;
  bool BezVyjezdu = false;
  TObrob Obrob = CelyPruchod;
  Extended HloubkaRychloposuvem = 0;
  std::array<TPruchod, PassCount + 1> Pruchod{};  // [0] unused, 1..255
  Extended AngleA = 0;
  int TID = -1;
  TMaterial Material;
};

// The 64 tool layers, [0] unused. Held on the heap: a table is about a megabyte.
struct TToolArr {
  std::vector<TTool> Items = std::vector<TTool>(ToolCount + 1);
  TTool& operator[](int n) { return Items[static_cast<size_t>(n)]; }
  const TTool& operator[](int n) const { return Items[static_cast<size_t>(n)]; }
};

// General machining parameters, one per drawing; Rychloposuv in mm/s whatever VelUnit shows.
struct TSpolParObr {
  TVelUnit VelUnit = MmPerSec;
  Extended Rychloposuv = 50;
  Extended PrejezdNadMat = 1;
  Extended PrejezdNadUpin = 10;
  Extended DepthToPlunge = 0.5L;
  bool OsaZdoluPlus = false;
  std::string PocatekXY;
  std::string RozmerPolot;
  std::string MatPolot;
  int MatIndex = 0;
  std::string Poznamka;
};

// One library tool: its tool (whose own Material is the one in use) and the materials it has
// cutting data for.
struct TToolLib {
  TTool Tool;
  std::vector<TMaterial> Material;
};

// Plunge switch objects and methods of a tool type.
constexpr int PlungeMethodCount = 4;

// One tool type: which geometry values, cutting conditions and plunge methods apply (switches) and
// their fixed values (-1 = none).
struct TToolType {
  std::string Name;
  int TTID = 0;
  int JobID = 0;
  bool GeoEnaDSpodni = true, GeoEnaR = true, GeoEnaU = true, GeoEnaV = true, GeoEnaDHorni = true,
       GeoEnaBrit = true, GeoEnaPocetBritu = true;
  Extended GeoValDSpodni = -1, GeoValR = -1, GeoValU = -1, GeoValV = -1, GeoValDHorni = -1,
           GeoValBrit = -1, GeoValPocetBritu = -1;
  bool TechEnaMaxSpPw = true, TechEnaMaxSpRev = true, TechEnaN = true, TechEnaVc = true,
       TechEnaFz = true, TechEnaFn = true, TechEnaVf = true, TechEnaAp = true, TechEnaAe = true;
  Extended TechValMaxSpPw = -1, TechValMaxSpRev = -1, TechValN = -1, TechValVc = -1,
           TechValFz = -1, TechValFn = -1, TechValVf = -1, TechValAp = -1, TechValAe = -1;
  // [method][object]: methods vertical, tangential, ramp, helix; objects as the plunge sets.
  std::array<std::array<bool, PlungeSetCount>, PlungeMethodCount> PlunEna{
      {{true, true, true, true, true, true},
       {true, true, true, true, true, true},
       {true, true, true, true, true, true},
       {true, true, true, true, true, true}}};
};
