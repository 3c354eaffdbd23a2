// NC programs from the tool layers of a drawing: the machining moves and their text in a post's
// dialect.
#include "exchange/nc_writer.h"

#include <cmath>
#include <cstdint>
#include <filesystem>

#include "model/entities/pline_walk.h"
#include "model/entities/point.h"
#include "model/records/records.h"
#include "model/state/state.h"

namespace {

constexpr double DegToRad = 3.14159265358979323846 / 180;
constexpr double TwoPi = 2 * 3.14159265358979323846;
// Heights and lengths equal within this are the same place (mm); far below any post's resolution.
constexpr double SamePlace = 1e-9;

struct TPt3 {
  double x = 0, y = 0, z = 0;
};

struct TPass {
  double Depth = 0, Feed = 0, Speed = 0;
  double PlungeFeed(const TToolPlunge& set) const;
  TPruchod Row;
};

double TPass::PlungeFeed(const TToolPlunge& set) const {
  if (Row.Zapich >= Eps) return static_cast<double>(Row.Zapich);
  return static_cast<double>(set.FeedPercent ? Row.Posuv * set.FeedPct / 100 : set.FeedTime);
}

// The kinds of object whose plunge set applies: 0 points, 1 open, 2 closed, and the toolpaths of
// 3 pocket roughing, 4 pocket finishing, 5 surfaces.
constexpr int SetPoints = 0, SetOpen = 1, SetClosed = 2;

struct TObject {
  uint8_t Kind = 0;
  Osy Pos;                    // points
  std::vector<TSeg> Segs;     // polylines: the planar segments
  std::vector<Osy3D> Pts3;    // 3D polylines: start, then every segment end
  std::vector<Extended> Alfa3;
  bool Closed = false;
  int Set = SetPoints;  // the plunge set of the object
};

// The plunge set of a toolpath that a pocket's or a surface's sub-operation made (the OpType is
// the set's number), else -1.
int OperationPlungeSet(Adr rec) {
  const TOpList& list = MainVars.OpList;
  const auto at = list.Roles.find(rec);
  if (at == list.Roles.end()) return -1;
  const uint32_t generation = ArenaGeneration(rec);
  for (const TOpRole& role : at->second) {
    if (!role.Child || role.Generation != generation || role.Op >= list.CamCnt) continue;
    const int type = list.Cam[role.Op].OpType;
    if (type >= 3 && type <= 5) return type;
  }
  return -1;
}


double Len(const TSeg& s) { return static_cast<double>(SegLength(s)); }

double PathLength(const TObject& o) {
  double length = 0;
  for (const TSeg& s : o.Segs) length += Len(s);
  return length;
}

TObject ReadObject(Adr rec) {
  TObject o;
  o.Kind = RecKind(rec);
  if (o.Kind == KindPoint) {
    o.Pos = EnPoint.Position(rec);
  } else if (o.Kind == KindPline) {
    for (int32_t i = 0, n = PlineSegCount(rec); i < n; ++i) {
      o.Segs.push_back(ReadSeg(PlineSegAdr(rec, i)));
    }
    o.Closed = !o.Segs.empty() && Dist2D(o.Segs.front().S, o.Segs.back().E) <= NcArcEndTolerance;
    o.Set = o.Closed ? SetClosed : SetOpen;
  } else if (o.Kind == KindSpace) {
    o.Pts3.push_back(GetOsy3D(rec + OffSpaceStart));
    for (int32_t i = 0, n = SpaceSegCount(rec); i < n; ++i) {
      Extended alfa = 0;
      Osy3D p;
      GetSeg3D(rec + OffSpaceFirstSeg + i * SpaceSegSize, alfa, p);
      o.Alfa3.push_back(alfa);
      o.Pts3.push_back(p);
    }
    o.Closed = o.Pts3.size() > 1 && Dist3D(o.Pts3.front(), o.Pts3.back()) <= NcArcEndTolerance;
    o.Set = o.Closed ? SetClosed : SetOpen;
  }
  if (o.Kind != KindPoint) {
    const int set = OperationPlungeSet(rec);
    if (set >= 0) o.Set = set;
  }
  return o;
}

bool InRange(const Osy& p) { return fabsl(p.x) <= NcMaxCoordinate && fabsl(p.y) <= NcMaxCoordinate; }

bool ObjectInRange(const TObject& o) {
  if (!InRange(o.Pos)) return false;
  for (const TSeg& s : o.Segs)
    if (!InRange(s.S) || !InRange(s.E)) return false;
  for (const Osy3D& p : o.Pts3)
    if (!InRange(Osy{p.x, p.y}) || fabsl(p.z) > NcMaxCoordinate) return false;
  return true;
}

TSeg Reversed(const TSeg& s) { return TSeg{s.E, -s.Alfa, s.S}; }

// The first part of length len of the segment.
TSeg Head(const TSeg& s, double len) {
  const double whole = Len(s);
  if (len >= whole) return s;
  const Extended t = len / whole;
  if (!IsArc(s.Alfa)) return TSeg{s.S, 0, Osy{s.S.x + (s.E.x - s.S.x) * t, s.S.y + (s.E.y - s.S.y) * t}};
  const TArcGeom g = ArcGeom(s.S, s.E, s.Alfa);
  const Extended a0 = atan2l(s.S.y - g.Centre.y, s.S.x - g.Centre.x);
  return TSeg{s.S, s.Alfa * t, OnCircle(g.Centre, g.Radius, a0 + s.Alfa * t)};
}

// Builds the moves of one tool layer into a program.
class TLayerBuilder {
 public:
  TLayerBuilder(TNcProgram& prog, const TTool& tool, int layer, const TSpolParObr& par, const TPost& post,
                double& axisA)
      : P(prog), Tool(tool), Layer(layer), Post(post), AxisA(axisA) {
    TravelHigh = static_cast<double>(par.PrejezdNadUpin);
    Travel = static_cast<double>(par.PrejezdNadMat);
    PlungeTop = static_cast<double>(par.DepthToPlunge);
    if (Travel < PlungeTop) Travel = PlungeTop;
    if (TravelHigh < Travel) TravelHigh = Travel;
    RapidDepth = static_cast<double>(fabsl(tool.HloubkaRychloposuvem));
    Diameter = static_cast<double>(tool.SpodniPrumer > Eps ? tool.SpodniPrumer : tool.HorniPrumer);
    for (int i = 1; i <= PassCount; ++i) {
      const TPruchod& r = tool.Pruchod[i];
      if (r.Hloubka > -Eps)
        Passes.push_back(TPass{static_cast<double>(r.Hloubka), static_cast<double>(r.Posuv),
                               static_cast<double>(r.Otacky), r});
    }
  }

  void Build(const std::vector<TObject>& objects) {
    size_t segments = 0;
    for (const TObject& o : objects) segments += o.Segs.size() + o.Pts3.size() + 8;
    P.Moves.reserve(P.Moves.size() + segments * Passes.size());
    Comment("T" + std::to_string(Layer) + " " + Tool.JmNastroje);
    UpToTravelHigh();
    if (!Post.ToolChange.empty()) Push(TNcMove{TNcOp::ToolChange});
    const double angle = static_cast<double>(Tool.AngleA);
    if (!Post.AxisALetter.empty() && angle != AxisA) {
      TNcMove m{TNcOp::AxisA};
      m.F = angle;
      Push(m);
      AxisA = angle;
    }
    if (!Tool.UseLaser) {
      Spindle(TNcOp::SpindleCw, Passes.front().Speed);
      Dwell(static_cast<double>(Tool.VretTime));
    }
    if (Tool.ChlazPrejezd) CoolantOn();
    const size_t last = Passes.size() - 1;
    if (Tool.Obrob == CelyObjekt) {
      for (const TObject& o : objects) {
        if (o.Kind == KindSpace) {
          Space(o, Passes[last]);
          continue;
        }
        for (size_t i = 0; i <= last; ++i) {
          // A closed object stays down between its passes when the layer asks for it.
          const bool stay = Tool.BezVyjezdu && o.Kind == KindPline && o.Closed && i < last;
          Object(o, i, i > 0 && StayedDown, stay);
          StayedDown = stay;
        }
      }
    } else {
      for (size_t i = 0; i <= last; ++i)
        for (const TObject& o : objects) {
          if (o.Kind != KindSpace) Object(o, i, false, false);
          else if (i == last) Space(o, Passes[last]);
        }
    }
    if (Tool.ChlazPrejezd) CoolantOff();
    UpToTravelHigh();
    if (!Tool.UseLaser) Push(TNcMove{TNcOp::SpindleOff});
  }

 private:
  TNcProgram& P;
  const TTool& Tool;
  int Layer;
  const TPost& Post;
  double& AxisA;
  double TravelHigh = 10, Travel = 1, PlungeTop = 0.5, RapidDepth = 0, Diameter = 0;
  std::vector<TPass> Passes;
  TPt3 Cur;
  bool Known = false;
  double Speed = -1;
  bool StayedDown = false;

  void Push(TNcMove m) {
    m.Layer = Layer;
    P.Moves.push_back(m);
  }
  void Comment(const std::string& text) {
    TNcMove m{TNcOp::Comment};
    m.Text = static_cast<int>(P.Texts.size());
    P.Texts.push_back(text);
    Push(m);
  }
  void Move(TNcOp op, const TPt3& p, bool force = false, double f = 0) {
    if (!force && Known && fabs(p.x - Cur.x) < SamePlace && fabs(p.y - Cur.y) < SamePlace &&
        fabs(p.z - Cur.z) < SamePlace)
      return;
    TNcMove m{op};
    m.X = p.x;
    m.Y = p.y;
    m.Z = p.z;
    m.F = f;
    Push(m);
    Cur = p;
    Known = true;
  }
  // Straight up from wherever the layer starts (the place before it is another layer's, or none).
  void UpToTravelHigh() {
    TNcMove m{TNcOp::Rapid};
    m.ZOnly = true;
    m.X = Cur.x;
    m.Y = Cur.y;
    m.Z = TravelHigh;
    Push(m);
    Cur.z = TravelHigh;
  }
  void RapidZ(double z) { Move(TNcOp::Rapid, TPt3{Cur.x, Cur.y, z}); }
  void FeedZ(double z, double f) { Move(TNcOp::Feed, TPt3{Cur.x, Cur.y, z}, false, f); }
  void Spindle(TNcOp op, double s) {
    TNcMove m{op};
    m.S = s;
    Push(m);
    Speed = s;
  }
  void Dwell(double seconds) {
    if (seconds < Eps || Post.Dwell.empty()) return;
    TNcMove m{TNcOp::Dwell};
    m.F = seconds;
    Push(m);
  }
  void CoolantOn() {
    static constexpr TNcOp ops[] = {TNcOp::Comment, TNcOp::AirOn, TNcOp::CoolantMist, TNcOp::CoolantFlood};
    if (Tool.Chlaz == Zadne) return;
    Push(TNcMove{ops[Tool.Chlaz]});
    Dwell(static_cast<double>(Tool.ChlazTime));
  }
  void CoolantOff() {
    if (Tool.Chlaz != Zadne) Push(TNcMove{Tool.Chlaz == Vzduch ? TNcOp::AirOff : TNcOp::CoolantOff});
  }

  // At travel height over p, then down at rapid speed above the material or the floor already cut.
  void Approach(const Osy& p, double cutDepth) {
    if (Cur.z < Travel - SamePlace) RapidZ(Travel);
    Move(TNcOp::Rapid, TPt3{static_cast<double>(p.x), static_cast<double>(p.y), Cur.z});
    RapidZ(PlungeTop - std::min(RapidDepth, cutDepth));
  }
  void Enter(const TPass& pass) {
    if (!Tool.ChlazPrejezd) CoolantOn();
    if (Tool.UseLaser) {
      TNcMove m{TNcOp::LaserOn};
      m.S = pass.Speed;
      Push(m);
      Dwell(static_cast<double>(Tool.LaserTime));
    } else if (pass.Speed != Speed) {
      Spindle(TNcOp::SpindleCw, pass.Speed);
    }
  }
  void Leave(double plungeFeed) {
    if (Tool.UseLaser) {
      Push(TNcMove{TNcOp::LaserOff});
      Dwell(static_cast<double>(Tool.LaserTime2));
    }
    if (Tool.VyjezdZapichem == Zapich) {
      FeedZ(PlungeTop, plungeFeed);
    } else if (Tool.VyjezdZapichem == Revers && !Tool.UseLaser) {
      const double s = Speed;
      Spindle(TNcOp::SpindleCcw, s);
      FeedZ(PlungeTop, plungeFeed);
      Spindle(TNcOp::SpindleCw, s);
    }
    RapidZ(Travel);
    if (Tool.UseOfuk && !Post.AirOn.empty())
      for (int i = 0; i < Tool.OfukCount; ++i) {
        Push(TNcMove{TNcOp::AirOn});
        Dwell(static_cast<double>(Tool.OfukTime));
        Push(TNcMove{TNcOp::AirOff});
      }
    if (!Tool.ChlazPrejezd) CoolantOff();
  }

  // The arc from the current point to end around centre by the signed angle alfa: split to the
  // post's largest angle per block, or chords where the post writes no arcs of this kind.
  void ArcTo(const TPt3& end, double cx, double cy, double alfa, double f) {
    const TPt3 from = Cur;
    const bool helical = fabs(end.z - from.z) > SamePlace;
    const bool chords = Post.Arcs == TArcForm::None || (helical && !Post.HelicalArcs);
    // The radius and start angle only where the arc is divided: most arcs are one block.
    double r = 0, a0 = 0;
    auto measure = [&] {
      r = std::hypot(from.x - cx, from.y - cy);
      a0 = std::atan2(from.y - cy, from.x - cx);
    };
    double step = static_cast<double>(Post.ArcMaxAngle) * DegToRad;
    if (chords) {
      measure();
      const double tol = static_cast<double>(Post.ChordTolerance);
      step = tol < r ? 2 * std::acos(1 - tol / r) : 3.14159265358979323846 / 2;
    }
    int parts = std::max(1, static_cast<int>(std::ceil(fabs(alfa) / step - 1e-9)));
    if (!chords && fabs(alfa) > TwoPi - 1e-9) parts = std::max(parts, 2);
    if (parts > 1 && !chords) measure();
    for (int k = 1; k <= parts; ++k) {
      TPt3 p = end;
      if (k < parts) {
        const double t = static_cast<double>(k) / parts;
        p = TPt3{cx + r * std::cos(a0 + alfa * t), cy + r * std::sin(a0 + alfa * t), from.z + (end.z - from.z) * t};
      }
      if (chords) {
        Move(TNcOp::Feed, p, true, f);
        continue;
      }
      TNcMove m{TNcOp::Arc};
      m.X = p.x;
      m.Y = p.y;
      m.Z = p.z;
      m.I = cx;
      m.J = cy;
      m.F = f;
      m.Ccw = alfa > 0;
      Push(m);
      Cur = p;
    }
  }
  void SegTo(const TSeg& s, double zEnd, double f) {
    // An arc from a point back to itself has no circle: the segment is nothing but its end.
    const bool arc = IsArc(s.Alfa) && Dist2D(s.S, s.E) > Eps;
    const TPt3 end{static_cast<double>(s.E.x), static_cast<double>(s.E.y), zEnd};
    if (!arc) {
      Move(TNcOp::Feed, end, true, f);
      return;
    }
    // The centre lies on the chord's normal through its middle, half the chord over tan(alfa / 2)
    // from it (left of the chord for a counter-clockwise arc of less than a half turn).
    const double sx = static_cast<double>(s.S.x), sy = static_cast<double>(s.S.y);
    const double dx = end.x - sx, dy = end.y - sy;
    const double h = 0.5 / std::tan(static_cast<double>(s.Alfa) / 2);
    ArcTo(end, sx + dx / 2 - dy * h, sy + dy / 2 + dx * h, static_cast<double>(s.Alfa), f);
  }

  // Down from the current height to z at the start of the path by the object's plunge set.
  void Plunge(const TObject& o, const TToolPlunge& set, double zTop, double z, double pf) {
    if ((set.Method != 2 && set.Method != 3) || o.Segs.empty() || z >= std::min(zTop, Cur.z) - SamePlace) {
      FeedZ(z, pf);
      return;
    }
    if (Cur.z > zTop + SamePlace) FeedZ(zTop, pf);
    const double dz = Cur.z - z;
    if (set.Method == 2 ? Ramp(o, set, z, dz, pf) : Helix(o, set, z, dz, pf)) return;
    FeedZ(z, pf);
  }

  // Zig-zag along the first RampLength of the path, down by the ramp angle, back at its start.
  bool Ramp(const TObject& o, const TToolPlunge& set, double z, double dz, double pf) {
    double len = static_cast<double>(set.RampPercent ? set.RampLength * Diameter / 100 : set.RampLength);
    const double whole = PathLength(o);
    if (len <= Eps || len > whole) len = whole;
    const double angle = static_cast<double>(set.RampAngle);
    if (len <= Eps || angle <= Eps || angle >= 90 - Eps) return false;
    std::vector<TSeg> head;
    for (double left = len; left > SamePlace && head.size() < o.Segs.size(); left -= Len(head.back()))
      head.push_back(Head(o.Segs[head.size()], left));
    int legs = static_cast<int>(std::ceil(dz / (len * std::tan(angle * DegToRad)) - 1e-9));
    legs = std::max(2, legs + (legs & 1));
    const double perLength = dz / legs / len;
    for (int leg = 0; leg < legs; ++leg) {
      const bool back = (leg & 1) != 0;
      for (size_t i = 0; i < head.size(); ++i) {
        const TSeg s = back ? Reversed(head[head.size() - 1 - i]) : head[i];
        SegTo(s, std::max(z, Cur.z - Len(s) * perLength), pf);
      }
    }
    FeedZ(z, pf);
    return true;
  }

  // Turns of SpiralPitch on a circle through the path's start, tangent to it, then a level turn.
  bool Helix(const TObject& o, const TToolPlunge& set, double z, double dz, double pf) {
    const double r =
        static_cast<double>(set.SpiralRadPercent ? set.SpiralRad * Diameter / 100 : set.SpiralRad) / 2;
    const double pitch = static_cast<double>(set.SpiralPitch);
    if (r <= Eps || pitch <= Eps) return false;
    const double tangent = static_cast<double>(SegStartTangent(o.Segs.front()));
    const double side = tangent + (set.SpiralLeft ? 1 : -1) * 3.14159265358979323846 / 2;
    const double cx = Cur.x + r * std::cos(side), cy = Cur.y + r * std::sin(side);
    const double turn = set.SpiralLeft ? TwoPi : -TwoPi;
    const int turns = std::max(1, static_cast<int>(std::ceil(dz / pitch - 1e-9)));
    const double top = Cur.z;
    for (int k = 1; k <= turns; ++k) ArcTo(TPt3{Cur.x, Cur.y, top - dz * k / turns}, cx, cy, turn, pf);
    ArcTo(TPt3{Cur.x, Cur.y, z}, cx, cy, turn, pf);
    return true;
  }

  void Object(const TObject& o, size_t passIndex, bool down, bool stayDown) {
    const TPass& pass = Passes[passIndex];
    const double cutDepth = passIndex > 0 ? Passes[passIndex - 1].Depth : 0;
    const double z = -pass.Depth;
    if (o.Kind == KindPoint) {
      const TToolPlunge& set = Tool.Material.Zapich[SetPoints];
      const double pf = pass.PlungeFeed(set);
      Approach(o.Pos, cutDepth);
      Enter(pass);
      if (Tool.VyjezdZapichem == CyklG63) {
        TNcMove m{TNcOp::Tap};
        m.X = Cur.x;
        m.Y = Cur.y;
        m.Z = z;
        m.I = PlungeTop;
        m.F = pass.Feed;
        m.S = pass.Speed;
        Push(m);
        Cur.z = PlungeTop;
      } else {
        FeedZ(z, pf);
      }
      Leave(pf);
      return;
    }
    if (o.Segs.empty()) return;
    const TToolPlunge& set = Tool.Material.Zapich[o.Set];
    const double pf = pass.PlungeFeed(set);
    if (!down) {
      Approach(o.Segs.front().S, cutDepth);
      Enter(pass);
    } else if (pass.Speed != Speed && !Tool.UseLaser) {
      Spindle(TNcOp::SpindleCw, pass.Speed);
    }
    Plunge(o, set, -cutDepth, z, pf);
    for (const TSeg& s : o.Segs) SegTo(s, z, pass.Feed);
    if (!stayDown) Leave(pf);
  }

  void Space(const TObject& o, const TPass& pass) {
    const TToolPlunge& set = Tool.Material.Zapich[o.Set];
    const double pf = pass.PlungeFeed(set);
    const Osy3D& s = o.Pts3.front();
    Approach(Osy{s.x, s.y}, 0);
    Enter(pass);
    Move(TNcOp::Feed, TPt3{Cur.x, Cur.y, static_cast<double>(s.z)}, false, pf);
    for (size_t i = 1; i < o.Pts3.size(); ++i) {
      const Osy3D& a = o.Pts3[i - 1];
      const Osy3D& b = o.Pts3[i];
      if (fabsl(b.z - a.z) > Eps || !IsArc(o.Alfa3[i - 1])) {
        Move(TNcOp::Feed, TPt3{static_cast<double>(b.x), static_cast<double>(b.y), static_cast<double>(b.z)}, true,
             pass.Feed);
        continue;
      }
      SegTo(TSeg{Osy{a.x, a.y}, o.Alfa3[i - 1], Osy{b.x, b.y}}, static_cast<double>(b.z), pass.Feed);
    }
    Leave(pf);
  }
};

bool HasUsedPass(const TTool& tool) {
  for (int i = 1; i <= PassCount; ++i)
    if (tool.Pruchod[i].Hloubka > -Eps) return true;
  return false;
}

std::string FileForLayer(const std::string& target, int layer) {
  const std::filesystem::path p(target);
  return (p.parent_path() / (p.stem().string() + "_T" + std::to_string(layer) + p.extension().string())).string();
}

std::string LayerError(int layer, const std::string& reason) {
  return "Err:Export refused, layer T" + std::to_string(layer) + ": " + reason;
}

}  // namespace

std::vector<std::vector<Adr>> MachinedRecords(Adr first, bool selectedOnly) {
  std::vector<std::vector<Adr>> layers(ToolCount + 1);
  struct TLevel {
    Adr Rec;
    bool Chosen;
  };
  std::vector<TLevel> resume;  // where to go on after each group, walked without recursion
  Adr rec = first;
  bool chosen = !selectedOnly;
  while (rec != 0 || !resume.empty()) {
    if (rec == 0) {
      rec = resume.back().Rec;
      chosen = resume.back().Chosen;
      resume.pop_back();
      continue;
    }
    const bool here = chosen || RecSelected(rec);
    const uint8_t kind = RecKind(rec);
    if (kind == KindGroup && GroupStart(rec) != 0) {
      resume.push_back(TLevel{RecNext(rec), chosen});
      chosen = here;
      rec = GroupStart(rec);
      continue;
    }
    const int layer = RecLayer(rec);
    if (here && layer >= 1 && layer <= ToolCount && (kind == KindPoint || kind == KindPline || kind == KindSpace))
      layers[static_cast<size_t>(layer)].push_back(rec);
    rec = RecNext(rec);
  }
  return layers;
}

bool BuildNcPrograms(const TNcJob& job, std::vector<TNcProgram>& files, std::vector<std::string>& errors) {
  files.clear();
  const TToolArr& tools = *job.Tools;
  const TPost& post = *job.Post;
  std::vector<std::vector<TObject>> layers(ToolCount + 1);
  const std::vector<std::vector<Adr>> records = MachinedRecords(job.First, job.SelectedOnly);
  for (size_t la = 1; la < records.size(); ++la)
    for (Adr rec : records[la]) layers[la].push_back(ReadObject(rec));
  std::vector<int> used;
  for (int la = 1; la <= ToolCount; ++la) {
    const std::vector<TObject>& objects = layers[static_cast<size_t>(la)];
    if (objects.empty()) continue;
    const TTool& tool = tools[la];
    const size_t before = errors.size();
    if (!HasUsedPass(tool)) errors.push_back(LayerError(la, "the tool has no used pass"));
    if (tool.SpodniPrumer <= Eps && tool.HorniPrumer <= Eps) errors.push_back(LayerError(la, "the tool has no diameter"));
    if (fabsl(tool.AngleA) > Eps && post.AxisALetter.empty())
      errors.push_back(LayerError(la, "the post " + post.Name + " has no A axis"));
    if (tool.VyjezdZapichem == CyklG63) {
      if (post.Tapping.empty()) errors.push_back(LayerError(la, "the post " + post.Name + " has no tapping cycle"));
      for (const TObject& o : objects)
        if (o.Kind != KindPoint) {
          errors.push_back("Err:Export error: závitování - hladina T" + std::to_string(la) + " neobsahuje jenom body");
          break;
        }
    }
    for (const TObject& o : objects)
      if (!ObjectInRange(o)) {
        errors.push_back(LayerError(la, "a record lies beyond the reach of any machine"));
        break;
      }
    if (errors.size() == before) used.push_back(la);
  }
  if (errors.empty() && used.empty()) errors.push_back("Err:Export refused: nothing to machine on the tool layers");
  if (!errors.empty()) return false;

  const bool onePerTool = post.ToolChange.empty() && used.size() > 1;
  double axisA = 0;
  for (int la : used) {
    if (files.empty() || onePerTool) {
      files.emplace_back();
      files.back().FileName = onePerTool ? FileForLayer(job.FileName, la) : job.FileName;
      axisA = 0;
    }
    TLayerBuilder(files.back(), tools[la], la, *job.Par, post, axisA).Build(layers[static_cast<size_t>(la)]);
  }
  return true;
}
