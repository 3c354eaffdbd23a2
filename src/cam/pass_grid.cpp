// The tool editor's pass grid.
#include "cam/pass_grid.h"

#include "cam/tool_numbers.h"

namespace {

constexpr Extended FeedPerMin = 60;

bool ReadNotNegative(const std::string& text, Extended& value) {
  return ParseNumber(text, value) && value >= -Eps;
}

// One row of the grid as a pass; false when it does not read.
bool ReadRow(const std::array<std::string, GridColumns>& row, TPruchod& pass) {
  if (!ReadNotNegative(row[0], pass.Hloubka) || !ReadNotNegative(row[2], pass.Posuv) ||
      !ReadNotNegative(row[3], pass.Otacky)) {
    return false;
  }
  if (row[1] == "?") {
    pass.Zapich = NoPlungeFeed;
    return true;
  }
  return ParseNumber(row[1], pass.Zapich);
}

}  // namespace

void GridToPasses(const TPassGrid& grid, TTool& tool, TVelUnit unit) {
  for (TPruchod& pass : tool.Pruchod) pass = TPruchod{};
  for (int row = 0; row < PassCount; ++row) {
    TPruchod pass;
    if (!ReadRow(grid.Cells[static_cast<size_t>(row)], pass)) break;
    if (unit == MmPerMin) {
      pass.Posuv /= FeedPerMin;
      if (pass.Zapich > 0) pass.Zapich /= FeedPerMin;
    }
    tool.Pruchod[static_cast<size_t>(row + 1)] = pass;
  }
}

void PassesToGrid(const TTool& tool, TVelUnit unit, TPassGrid& grid) {
  const Extended scale = unit == MmPerMin ? FeedPerMin : 1;
  for (int row = 0; row < PassCount; ++row) {
    auto& cells = grid.Cells[static_cast<size_t>(row)];
    const TPruchod& pass = tool.Pruchod[static_cast<size_t>(row + 1)];
    if (pass.Hloubka <= -Eps) {
      cells = {};
      continue;
    }
    cells[0] = GeneralFileNumText(pass.Hloubka);
    cells[1] = pass.Zapich == NoPlungeFeed ? "?" : GeneralFileNumText(pass.Zapich > 0 ? pass.Zapich * scale : pass.Zapich);
    cells[2] = GeneralFileNumText(pass.Posuv * scale);
    cells[3] = GeneralFileNumText(pass.Otacky);
  }
}

bool ConstIncrement(TPassGrid& grid) {
  int last = -1;
  Extended deepest = 0;
  for (int row = PassCount - 1; row >= 0 && last < 0; --row) {
    TPruchod pass;
    if (ReadRow(grid.Cells[static_cast<size_t>(row)], pass)) {
      last = row;
      deepest = pass.Hloubka;
    }
  }
  if (last <= 0) return false;
  Extended first = 0;
  if (!ParseNumber(grid.Cells[0][0], first)) first = 0;
  const auto source = grid.Cells[static_cast<size_t>(last)];
  for (int i = 0; i <= last; ++i) {
    const Extended depth = first < Eps ? (i + 1) * deepest / (last + 1) : first + (deepest - first) * i / last;
    auto& cells = grid.Cells[static_cast<size_t>(i)];
    cells = source;
    cells[0] = GeneralFileNumText(depth);
  }
  return true;
}
