// STATISTIC and its dialog LenDg.
#include "commands/length_dialog.h"

#include <array>

#include "cam/machining_time.h"
#include "model/state/log.h"
#include "model/state/state.h"

namespace {

constexpr int GridColumns = 9;
constexpr int GridRows = 72;
constexpr int TotalsRow = 71;

// Lengths in mm, three decimals; times from seconds to minutes, two decimals.
std::string LengthText(Extended mm) {
  return FixedNumText(mm, 3);
}
std::string MinutesText(Extended seconds) {
  return FixedNumText(seconds / 60, 2);
}

// A layer's time cell: empty below the tolerance.
void PutTime(std::vector<std::string>& row, int column, Extended seconds) {
  if (seconds >= Eps) row[static_cast<size_t>(column)] = MinutesText(seconds);
}

}  // namespace

std::vector<std::vector<std::string>> LenDgRows() {
  std::vector<std::vector<std::string>> rows(GridRows, std::vector<std::string>(GridColumns));
  rows[0] = {"", "Délky", "", "Zápichy", "Posuvy", "Rychloposuvy", "Prodlevy", "", "Součet"};
  rows[1] = {"Hladina", " [mm]", "", " [min]", " [min]", " [min]", " [min]", "", " [min]"};
  const TLayerWalks walks = WalkLayers(MainVars.DataStart);
  Extended totalLength = 0;
  TLayerTimes total;
  for (int layer = 1; layer <= LayerCount; ++layer) {
    std::vector<std::string>& row = rows[static_cast<size_t>(layer + 1)];
    const TLayerWalk& walk = walks[static_cast<size_t>(layer)];
    row[0] = Glob.TabLayer[layer].Name;
    if (walk.S >= Eps) row[1] = LengthText(walk.S);
    totalLength += walk.S;
    if (layer > ToolLayerCount) continue;
    const TLayerTimes t = LayerTimes(Glob.Tool[layer], Glob.SpolParObr, walk);
    PutTime(row, 3, t.Plunge);
    PutTime(row, 4, t.Feed);
    PutTime(row, 5, t.Rapid);
    PutTime(row, 6, t.Dwell);
    PutTime(row, 8, t.Total());
    total.Plunge += t.Plunge;
    total.Feed += t.Feed;
    total.Rapid += t.Rapid;
    total.Dwell += t.Dwell;
  }
  rows[TotalsRow] = {"Součet",          LengthText(totalLength), "", MinutesText(total.Plunge),
                     MinutesText(total.Feed), MinutesText(total.Rapid), MinutesText(total.Dwell), "",
                     MinutesText(total.Total())};
  return rows;
}

void ShowLengthDialog() {
  Log("Sys:LengthDg Open");
  const std::vector<TDialogGrid> grids = {{"StrGrid", LenDgRows()}};
  if (MainVars.Ports.Dialogs->ShowGridsModal("LenDg", "Délky drah, předpokládané časy obrobení", grids)) Log("Usr:ok");
  Log("Sys:LengthDg Close");
}

void ComStatistic() {
  Log("Sys:ComLength Start");
  MainVars.ComCnt = -1;
  ShowLengthDialog();
  Log("Sys:ComLength End");
}

const std::vector<TControlMeaning>& LenDgMeanings() {
  static const std::vector<TControlMeaning> meanings = {
      {"StrGrid", "read-only, 9 x 72: per layer (row = layer + 1) the path length [mm] and for T1..T64 the plunge, "
                  "feed, rapid and dwell times and their sum [min]; row 71 the totals"},
  };
  return meanings;
}
