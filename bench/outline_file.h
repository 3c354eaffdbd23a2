// Outline files (closed loops of vertices with bulges, "loop CLOSED COUNT" then "x y bulge" lines)
// read as polyline records: the benchmarks' shared inputs and the tests' copies of them.
#pragma once
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "model/records/record_lists.h"
#include "model/records/records.h"
#include "model/state/glob.h"

// One closed polyline record from vertices and the bulges (tan(Alfa/4)) of the segments leaving
// them, the last back to the first; linked to (s, e). 0 for fewer than two vertices.
inline Adr BenchLoopRecord(const std::vector<Osy>& pts, const std::vector<Extended>& bulges, Adr& s, Adr& e) {
  int32_t n = int32_t(pts.size());
  if (n < 2) return 0;
  Adr rec = NewRecord(OffPlineFirstSeg + PlineSegSize * n, KindPline, LayerOrig);
  if (rec == 0) return 0;
  PutOsy(rec + OffPlineStart, pts[0]);
  for (int32_t i = 0; i < n; i++)
    PutSeg(rec + OffPlineFirstSeg + PlineSegSize * i, pts[(i + 1) % n], 4 * atanl(bulges[i]));
  return LinkRec(rec, s, e);
}

// Every loop of the outline file at path as a polyline record linked to (s, e); the records in file order. Lines
// that do not read as the format are skipped; an unreadable file gives nothing.
inline std::vector<Adr> LoadOutlineFile(const std::string& path, Adr& s, Adr& e) {
  std::vector<Adr> loops;
  std::ifstream in(path);
  std::string line;
  std::vector<Osy> pts;
  std::vector<Extended> bulges;
  long expected = 0;
  auto finish = [&] {
    if (Adr rec = BenchLoopRecord(pts, bulges, s, e)) loops.push_back(rec);
    pts.clear();
    bulges.clear();
  };
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    if (line.rfind("loop", 0) == 0) {
      finish();
      std::string keyword;
      int closed = 0;
      words >> keyword >> closed >> expected;
      continue;
    }
    long double x, y, bulge;
    if (long(pts.size()) < expected && words >> x >> y >> bulge) {
      pts.push_back(Osy{x, y});
      bulges.push_back(bulge);
    }
  }
  finish();
  return loops;
}

