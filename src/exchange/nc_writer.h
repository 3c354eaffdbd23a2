// NC programs from the tool layers of a drawing: the machining moves (BuildNcPrograms) and their
// text in a post's dialect (FormatNcProgram).
#pragma once
#include <string>
#include <vector>

#include "exchange/nc_program.h"
#include "exchange/post_file.h"
#include "model/records/arena.h"
#include "model/state/tool_records.h"

struct TNcJob {
  Adr First = 0;              // the drawing list
  bool SelectedOnly = false;  // EXPORTSEL: the selected records (a selected group with its members)
  const TToolArr* Tools = nullptr;
  const TSpolParObr* Par = nullptr;
  const TPost* Post = nullptr;
  std::string FileName;  // the target the user chose
};

// The records a job machines, by layer 1..64, in list order: every point, polyline and 3D
// polyline on a tool layer, members of groups included; with selectedOnly the selected ones and
// the members of selected groups.
std::vector<std::vector<Adr>> MachinedRecords(Adr first, bool selectedOnly);

// Records of a tool layer T1..T64 are machined in list order, layer by layer: points are drilled,
// polylines cut at every used pass, 3D polylines written as they are. Each enters by its plunge set:
// points 0, open paths 1, closed 2, the toolpaths of a pocket's roughing and finishing and of a
// surface (children of operations of type 3, 4, 5) 3, 4, 5. A post with a tool change
// gives one file; a post without one gives a file per layer ("name_T3.nc") when more than one layer
// is machined. False with "Err:" lines in errors when a layer cannot be machined (no used pass, a
// tool of no diameter, an A axis the post lacks, a tapping layer of anything but points, a post
// without a tapping cycle) or nothing is machined; files is then empty.
bool BuildNcPrograms(const TNcJob& job, std::vector<TNcProgram>& files, std::vector<std::string>& errors);

// The program's text in the post's dialect, lines ending CR LF. zDownPlus writes every Z negated.
void FormatNcProgram(const TNcProgram& program, const TPost& post, const TToolArr& tools, bool zDownPlus,
                     std::string& out);

// A number as the post writes it: rounded to form.Decimals, no exponent, no "-0".
void AppendNcNumber(std::string& out, double value, const TNumberForm& form);
