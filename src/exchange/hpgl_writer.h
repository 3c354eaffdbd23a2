// Writing HPGL plot files: chosen layers pen by pen, up to eight files, in plotter steps.
#pragma once
#include <array>
#include <string>

#include "exchange/nc_export.h"
#include "model/records/arena.h"

struct THpglOptions {
  std::string StepsX = "80.000", StepsY = "80.000";  // steps per mm as typed, read with ParseNumber
  bool Chords = false;    // arcs as chords of half a step's deviation
  bool StepInfo = false;  // NX, NY, KX, KY, ES at the start of each file
  bool OneFile = true;    // only the first written file, under the given name
  // [file * 8 + pen - 1]: the layer "T1".."T64" pen 1..8 of file A..H draws, or empty.
  std::array<std::string, 64> Pens;
  bool SelectedOnly = false;  // only the selected top-level records (a group whole)
  Extended Shear = 0;         // radians; x is written as x + tan(shear) * y, arcs then as chords
};

// Writes the records of the list from first. Each file (File_A..H) that has a pen whose layer is
// shown and holds something is written through the atomic writer under the given name with its
// letter before the extension ("PLATE.PLT" -> "PLATEA.PLT"), or, with OneFile, only the first such
// under the given name. Steps per mm that do not read or are not above 0 write nothing; a full
// target or a failed write leaves that target's previous file as it was and ends the export; a
// plotter coordinate beyond the 32-bit range ends it too, that file not written. False with the
// reason in result.Message (shown by the caller) and the "Err:" line logged.
bool SaveHpgl(Adr first, const std::string& fileName, const THpglOptions& options, TExportResult& result,
              const TAtomicWrite& how = {});

// The pen's layer from a cell's text ("T1".."T64", blanks and case aside), 0 when it names none.
int HpglPenLayer(const std::string& cell);
