// The drawing as an ASCII DXF file of R12 entities, which every DXF reader takes.
#pragma once
#include <string>

#include "exchange/nc_export.h"
#include "model/records/arena.h"

struct TDxfOptions {
  bool SelectedOnly = false;  // EXPORTSEL: the selected records (a selected group whole)
  bool Blocks = false;        // groups as BLOCK and INSERT; otherwise their members, flattened
  bool TextEntities = false;  // texts as TEXT; otherwise their strokes or outlines as polylines
};

// The chord tolerance of arcs in 3D polylines, which DXF cannot write as arcs (mm).
constexpr long double DxfChordTolerance = 0.001L;

// The DXF text of the records of the list from first: a header naming the Windows-1250 code page,
// the tables LTYPE, LAYER (the name, colour and visibility of every layer a record lies on) and
// STYLE, the blocks, and the entities. A point is a POINT, a polyline of one straight segment a
// LINE, any other polyline a POLYLINE whose VERTEX entries carry the arcs as bulges (so the start,
// direction and arcs stay exact), a 3D polyline a 3D POLYLINE (its level arcs as chords within
// DxfChordTolerance), a text a TEXT or its polylines. Lines end CR LF. Returns the number of
// entities written at the top level.
int FormatDxf(Adr first, const TDxfOptions& options, std::string& out);

// Writes the DXF file through the atomic writer; the result as ExportNc gives it (the report names
// the file and the number of entities). False, the earlier file as it was, when there is nothing
// to write or the write fails.
bool ExportDxf(Adr first, const TDxfOptions& options, const std::string& path, TExportResult& result,
               const TAtomicWrite& how = {});
