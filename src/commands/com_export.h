// EXPORT and EXPORTSEL: the drawing (or its selected records) written for a machine as an NC
// program or for other programs as DXF, with the post dialog PostDg and the DXF dialog DxfOutDg.
#pragma once
#include <string>
#include <vector>

#include "commands/text_dialog.h"
#include "exchange/post_file.h"
#include "platform/ports.h"

// The file types the export dialog offers.
constexpr const char* ExportFileFilter =
    "HPGL (*.plt)|*.plt|G-code (*.nc;*.gcode;*.tap)|*.nc;*.gcode;*.tap|Isel NCP (*.ncp)|*.ncp|DXF (*.dxf)|*.dxf";

// PostDg ("Postprocesor"): EditPost, the name of a post; ListPosts, read-only, the names it may
// take, one a line.
TDialogForm PostDgForm(const std::vector<TPost>& posts, const std::string& current);
const std::vector<TControlMeaning>& PostDgMeanings();

// DxfOutDg ("Výstup DXF"): ChBoxBlocks, groups as blocks; ChBoxTexts, texts as TEXT entities.
TDialogForm DxfOutDgForm(bool blocks, bool texts);
void ApplyDxfOutDg(const TDialogForm& form, bool& blocks, bool& texts);
const std::vector<TControlMeaning>& DxfOutDgMeanings();

// EXPORT: every tool layer's records. EXPORTSEL: the records the user selects (a selected group
// with its members), asked for as the edits ask; an empty selection is refused by the export.
// After the file dialog, a G-code target asks for the post (PostDg, the last one used offered,
// kept in the settings as "ExportPost"); Isel NCP takes the post "isel"; a DXF target asks
// DxfOutDg and writes every record (EXPORTSEL the selected ones) on any layer; a plot file (".plt",
// which a name without an extension gets) asks HpOutDg and writes the layers of its pen table. The programs are
// checked whole before a byte is written; the export report, or the reason nothing was written, is
// shown at the end.
void ComExport();
void ComExportSel();
