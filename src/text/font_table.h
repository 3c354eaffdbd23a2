// The stroke-font table: finding fonts by name, choosing and freeing slots, the built-in font.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "model/state/font_slots.h"

// The font a text names: the first used slot whose name equals name with ASCII a..z upper-cased;
// nullptr when none does (an empty name names no font). Allocates nothing.
const TFontSlot* FindFont(const std::string& name);

// The height of a capital in font units (shape 0's first byte); 0 for a font without a usable
// header, which the loaders never keep.
int FontAbove(const TFontSlot& font);

// The slot name of a font file: the file name (UTF-8) in Windows-1250 like the font names of
// text records, ASCII letters upper-cased, cut to MaxFontSlotName bytes.
std::string FontSlotName(const std::string& fileName);

// Where a font of that slot name goes: nullptr when all 64 slots are in use (the file is ignored,
// even when a slot carries its name); otherwise the used slot carrying the name, else the first
// free one.
TFontSlot* ChooseFontSlot(const std::string& slotName);

// Gives the slot its name and puts every shape of shapes (TFontSlot::Data sized ShapeCount, an
// empty buffer for a shape it does not define) in place of the slot's shape of that number; the
// slot's other shapes stay. shapes is left empty.
void StoreShapes(TFontSlot& slot, const std::string& slotName, TFontSlot& shapes);

// Releases every shape buffer and marks every slot free.
void FontFreeMem();

// Registers the built-in "KF01.SHP" from the rows the program carries, as LoadFont would place a
// file of that name. False, logged, when no slot is free.
bool LoadInternalFont();

// The start-up and RELOADFONTS sequence: FontFreeMem, LoadInternalFont, then every font of the
// folder FONT of the program folder.
void LoadFonts();
