// The CAMOPLIST section of drawing files, and the records' operation links read with the drawing
// turned into parents and children.
#pragma once
#include <string>
#include <string_view>
#include <vector>

// CAMOPLIST..ENDCAMOPLIST: seven lines per committed operation (name, status, master, type, two
// layers, the 25 parameters of "OpPar="). Nothing is written for a drawing without operations.
void WriteCamOpListSection(bool pack, std::vector<std::string>& lines);
// Reads the section of file into an emptied MainVars.OpList. At most MaxCamOps records; a record
// whose "OpPar" line is cut short, or whose type, layers or master are out of bounds, ends the
// section with what was read before it.
void ReadCamOpListSection(std::string_view file);

// The links the drawing reader kept (Glob.OpLinks) become parents and children of the operations
// read; links to operations not read are dropped, with one "Err:" line per kind. Glob.OpLinks is
// emptied.
void AdoptOpLinks();
