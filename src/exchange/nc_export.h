// Export of a drawing's tool layers as NC programs: build, check, write, report.
#pragma once
#include <string>
#include <vector>

#include "exchange/nc_check.h"
#include "exchange/nc_writer.h"
#include "platform/text_files.h"

enum class TExportKind { GCode, IselNcp, Dxf, Hpgl };

// By the target's extension, any case: ".nc", ".gcode", ".tap" G-code; ".ncp" Isel NCP; ".dxf"
// DXF; ".plt" HPGL. False for any other.
bool ExportKindOf(const std::string& path, TExportKind& kind);

// The safety limits of the job: its travel height, each layer's rapid floor, the post's least feed.
TNcLimits NcLimitsOf(const TNcJob& job);

struct TExportResult {
  std::vector<std::string> Files;   // written
  std::vector<std::string> Report;  // the export report, a line each
  std::vector<std::string> Errors;  // "Err:" lines
  std::string Message;              // for the user when the export failed
};

// Builds every program of the job, checks each (CheckNcProgram), and only when all pass writes
// them through the atomic writer, so that a refused export writes nothing and a failed write leaves
// the earlier file as it was. The report gives per file its name and per layer the tool, passes,
// cut length, rapid length and estimated time (LayerTimes). Every line goes to the log.
bool ExportNc(const TNcJob& job, TExportResult& result, const TAtomicWrite& how = {});
