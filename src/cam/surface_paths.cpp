// Surface toolpaths: the region boundary for the way of working at the edge, the meander passes
// inside it and the boundary as the finishing pass, one group per region.
#include "cam/surface_paths.h"

#include <string>

#include "cam/pocket_paths.h"
#include "cam/toolpath_sort.h"
#include "model/entities/pline.h"
#include "model/records/record_lists.h"
#include "model/records/records.h"
#include "model/state/log.h"
#include "platform/progress.h"

namespace {

// On the edge the boundary is the outline itself; the offset needs a positive distance.
constexpr Extended EdgeOffset = 0.001L;

void SetClockwise(Adr rec, bool clockwise) {
  if (EnPline.FindDir(rec) != clockwise) EnPline.ChangeDir(rec);
}

}  // namespace

Extended SurfaceOffsetDist(const TSurfacePar& par) {
  if (par.EdgeMode == 1) return EdgeOffset;
  return (par.D > 0 ? par.D / 2 : 0) + par.EdgeDist;
}

void OrientSurfaceRegions(const std::vector<std::vector<Adr>>& regions, bool sousledne) {
  for (const std::vector<Adr>& region : regions) {
    if (region.empty()) continue;
    SetClockwise(region[0], !sousledne);
    const bool outerClockwise = EnPline.FindDir(region[0]);
    for (size_t i = 1; i < region.size(); ++i)
      if (EnPline.FindDir(region[i]) == outerClockwise) EnPline.ChangeDir(region[i]);
  }
}

void SurfaceBoundary(const std::vector<Adr>& region, Extended dist, bool inside, uint8_t la, Adr& startAdr,
                     Adr& endAdr) {
  if (inside) {
    RegionOffset(region, dist, la, startAdr, endAdr);
    return;
  }
  // Grown outwards the outer outline moves away from its islands, which shrink away from it: no
  // two offsets can meet, so each stands as it is.
  for (size_t i = 0; i < region.size(); ++i) {
    Adr s = 0, e = 0;
    EnPline.GenOffsetClose(region[i], dist, i != 0, true, s, e, la);
    AppendList(startAdr, endAdr, s, e);
  }
}

TSurfaceResult SurfaceToolpaths(const TSurfacePar& par, Adr& workStart, Adr& workEnd, Adr& outStart, Adr& outEnd,
                                TProgress* progress) {
  TSurfaceResult result;
  TProgress quiet;
  const std::vector<std::vector<Adr>> regions = NestRegions(workStart);
  OrientSurfaceRegions(regions, par.Sousledne);
  result.Regions = static_cast<int>(regions.size());
  TProgressRun run(progress != nullptr ? *progress : quiet, result.Regions);
  const uint8_t la = static_cast<uint8_t>(par.La);
  const Extended dist = SurfaceOffsetDist(par);
  const Extended angle = par.AlongY ? Pi / 2 : 0;
  int done = 0;
  for (const std::vector<Adr>& region : regions) {
    Log("CAM:Creating fill with thin err Start (La:" + std::to_string(par.La) + ")");
    Adr boundStart = 0, boundEnd = 0;
    SurfaceBoundary(region, dist, par.EdgeMode == 0, la, boundStart, boundEnd);
    const std::vector<std::vector<Adr>> boundary = NestRegions(boundStart);
    OrientSurfaceRegions(boundary, par.Sousledne);
    Adr pathStart = 0, pathEnd = 0;
    for (const std::vector<Adr>& sub : boundary) MeanderFill(sub, angle, par.Step, la, pathStart, pathEnd);
    Sort(la, pathStart, pathEnd, Osy{0, 0}, TSortOptions{});
    Sort(la, boundStart, boundEnd, Osy{0, 0}, TSortOptions{});
    AppendList(pathStart, pathEnd, boundStart, boundEnd);
    if (pathStart != 0) {
      if (Adr group = GroupList(false, pathStart, pathEnd); group != 0) {
        LinkRec(group, outStart, outEnd);
        result.Groups.push_back(group);
      } else {
        AppendList(outStart, outEnd, pathStart, pathEnd);
      }
    }
    Log("CAM:Creating fill with thin err End");
    run.Step(++done);
  }
  FreeList(workStart, workEnd);
  return result;
}
