// The tool editor's pass grid: 255 rows of depth, plunge feed, feed and spindle speed as typed, and
// its rules (from and to the pass table, the constant depth increment, clearing).
#pragma once
#include <array>
#include <string>

#include "model/state/tool_records.h"

constexpr int GridColumns = 4;  // depth, plunge feed, feed, speed
struct TPassGrid {
  std::array<std::array<std::string, GridColumns>, PassCount> Cells;  // [row 0..254][column]
};

// The grid into the tool's passes: every row freed first, then rows from the top while each reads
// (depth, feed and speed numbers not below -Eps; the plunge feed a number, or "?" for -1); the first
// row that does not read ends the table. In MmPerMin the feed and a positive plunge feed are /60.
void GridToPasses(const TPassGrid& grid, TTool& tool, TVelUnit unit);
// The tool's used passes into the grid (other rows empty): -1 plunge feed as "?", feeds *60 in
// MmPerMin.
void PassesToGrid(const TTool& tool, TVelUnit unit, TPassGrid& grid);

// "Konst. přírůstek hloubky": the last complete row L (searched upwards from the bottom) sets equal
// depth steps to its depth D over rows 0..L — from the surface when the first row's depth is below
// Eps (or not a number), else from the first row's depth — and its plunge feed, feed and speed to
// every one of them. Nothing changes when no row after the first is complete. True when changed.
bool ConstIncrement(TPassGrid& grid);
