// The one dispatcher: typed characters, Enter, Escape, menu items, icon buttons and mouse buttons.
#pragma once
#include <string>

#include "model/geom/geometry.h"

// Start-up order: SetComTableDefaults(), LoadComSet() (command_table.h, comset_file.h), then
// ResetCommandState().

// Resets the command state (idle, "?>", empty history) for a new program run; the command table
// and the prompts stay.
void ResetCommandState();

// Appends typed characters (UTF-8) to the input line ComLine2. Control characters are dropped; the
// line keeps at most MaxInputLine bytes. Typed text that does not fit makes the line overlong: the
// next Enter refuses it whole with an "Err:" line (unless the line was changed in between).
constexpr size_t MaxInputLine = 4096;
void TypeText(const std::string& text);
// Removes the last character typed after the prompt; the prompt itself stays.
void Backspace();
// Enter: starts a command by name or alias, or delivers the line to the running command.
void EnterKey();
// Escape: cancels the running command, keeping the selection for "P".
void EscapeKey();

// A menu item chosen by the name of its command ("LINE", any row of the table, also those without
// a main-menu item such as OPDELETE) or of a non-command item ("OSNAP", "U-KROK", "U-KROK+",
// "U-KROK-", "TOOLLIB", "HELP"), case-insensitive; false when no such item exists.
bool MenuItem(const std::string& name);
// An icon-bar button: page 0..7 (one per top-level menu), position 0..18 (menu_layout.h: IconPage).
bool IconButton(int page, int position);
// A keyboard shortcut in "Ctrl+Z" / "F2" / "PgUp" notation; false when nothing answers it.
bool ShortcutKey(const std::string& keyText);

enum class TMouseButton { Left, Right, Middle };
// A mouse button on the drawing at the (already snapped) drawing point.
void MouseButton(TMouseButton button, const Osy& point);
