// Reading SHP stroke-font files into the font table: one file, or a whole folder tree.
#pragma once
#include <string>
#include <string_view>

#include "model/state/font_slots.h"

// Font files are read whole; a larger one is refused. The biggest real font (256 shapes of the
// largest count, written as "0,") stays far below it.
constexpr size_t MaxFontFileBytes = size_t(64) << 20;
// A shape's buffer holds its declared count and this many bytes more; data past it are dropped.
constexpr int ShapeSlack = 16;
// Folders nested deeper below the FONT folder are not searched.
constexpr int MaxFontDirDepth = 32;

// Parses the text of a font file into shapes (sized ShapeCount; an empty buffer = not defined).
// Lines before the first header line ("*number,count[,name]") are skipped; a number field that
// starts with "0" is hexadecimal. Shape numbers above 255 are mapped through the Unicode table
// (269 "č" -> 232 ...), other ones skipped silently. Each problem is logged as an "Err:" line
// naming fontName and the shape: a negative or malformed shape number, a count above 65535 or
// malformed (the shape is skipped), a token that is not a number (dropped), data beyond the count
// plus ShapeSlack (dropped). Empty tokens add nothing.
void ParseShpText(std::string_view text, const std::string& fontName, TFontSlot& shapes);

// Whether the parsed shapes make a font: shape 0 exists and its first byte (the capital height)
// is not 0.
bool ShpHeaderUsable(const TFontSlot& shapes);

// Loads the font file jmeno of folder cesta into the slot ChooseFontSlot gives for its name. A
// missing or unreadable file, a full table and a font without a usable header are logged as "Err:"
// lines and change nothing (false).
bool LoadFont(const std::string& cesta, const std::string& jmeno);

// Loads every "*.shp" file (any letter case) of the folder and its subfolders, in the order the
// file system lists them, each after the line "Sys:Load SHP font (" + name + ")". Names beginning
// with "." are skipped; a folder reached twice (through symbolic links) is searched once, so link
// loops end. A missing folder is logged.
void LoadFontDir(const std::string& folder);
