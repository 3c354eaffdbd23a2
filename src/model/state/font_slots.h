// The stroke-font table that Glob keeps for the whole run: 64 slots of SHP shape buffers.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

constexpr int FontSlotCount = 64;
constexpr int ShapeCount = 256;      // shape numbers 0..255, the Windows-1250 character codes
constexpr int MaxFontSlotName = 37;  // slot names are cut to this many bytes

// The font carried by the program, in slot 0 before any FONT folder is read: the default font of
// new texts.
constexpr const char* BuiltInFontName = "KF01.SHP";

// One loaded font. Shape 0 is the header; its first byte is the height of a capital in font units.
struct TFontSlot {
  std::string Name;                        // upper-case file name with extension; empty = a free slot
  std::array<uint16_t, ShapeCount> Len{};  // declared byte count of each shape
  // The shape buffers, ShapeCount of them once the slot is used; an empty buffer = no such shape.
  // A buffer may be longer than its declared count (the loader's slack) and reads as zeros there.
  std::vector<std::vector<uint8_t>> Data;
};

using TFontTable = std::array<TFontSlot, FontSlotCount>;
