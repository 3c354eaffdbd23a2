// STATISTIC and its dialog LenDg: path lengths and estimated machining times of every layer.
#pragma once
#include <string>
#include <vector>

#include "commands/text_dialog.h"
#include "platform/ports.h"

// The grid StrGrid, 72 rows of 9 cells: captions in rows 0 and 1, layer L in row L + 1 (lengths
// for all 68 layers, times for the tool layers), row 70 empty, the totals in row 71.
std::vector<std::vector<std::string>> LenDgRows();

// Computes the grid afresh and shows it modally with its log lines (STATISTIC and the ordering
// dialog's "Statistika").
void ShowLengthDialog();

void ComStatistic();

const std::vector<TControlMeaning>& LenDgMeanings();
