#!/usr/bin/env python3
"""Writes resources/ComSet.cfg, the default command table file, from the built-in command rows.

The rows (name, menu caption, built-in shortcut) are read from src/commands/command_table.cpp, so
the file cannot drift from the program; the aliases are kept here. The file is Windows-1250 text
with CR LF line endings, in the form the command-table writer produces:
    NAME=Caption_with_underscores=ALIAS=TRUE[=Shortcut]

Usage: tools/make_comset.py [OUTPUT]   (default: resources/ComSet.cfg next to this folder)
"""
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
TABLE = ROOT / "src" / "commands" / "command_table.cpp"
BUILT_IN_COUNT = 101

# The short names CAD users type; each must be unique and differ from every command name.
ALIASES = {
    "LINE": "L",
    "CIRCLE": "C",
    "ARC": "A",
    "POLYLINE": "PL",
    "RECTANGLE": "REC",
    "POINT": "PO",
    "MOVE": "M",
    "COPY": "CO",
    "ROTATE": "RO",
    "MIRROR": "MI",
    "SCALE": "SC",
    "ALIGN": "AL",
    "RECTARR": "AR",
    "DELETE": "E",
    "OFFSET": "O",
    "TRIM": "TR",
    "EXTEND": "EX",
    "BREAK": "BR",
    "JOIN": "J",
    "EXPLODE": "X",
    "FILLETONE": "F",
    "CHAMFERONE": "CHA",
    "DIVIDE": "DIV",
    "GROUP": "G",
    "HATCH": "H",
    "TEXT": "T",
    "EDITTEXT": "ED",
    "STYLE": "ST",
    "LAYER": "LA",
    "UNDO": "U",
    "REDRAW": "R",
    "DIST": "DI",
    "INFO": "LI",
}

ROW = re.compile(r'^\s*\{"([A-Z]+)",\s*(?:true|false),\s*"([^"]*)",\s*"([^"]*)"\},')


def built_in_rows():
    rows = [m.groups() for line in TABLE.read_text(encoding="utf-8").splitlines() if (m := ROW.match(line))]
    if len(rows) != BUILT_IN_COUNT:
        sys.exit(f"{TABLE}: found {len(rows)} built-in rows, expected {BUILT_IN_COUNT}")
    return rows


def check_aliases(names):
    unknown = set(ALIASES) - set(names)
    if unknown:
        sys.exit(f"aliases for unknown commands: {sorted(unknown)}")
    taken = set(names) | {f"USER{n}" for n in range(100)}
    seen = set()
    for name, alias in ALIASES.items():
        if alias != alias.upper() or " " in alias or "=" in alias:
            sys.exit(f"{name}: alias {alias!r} must be upper case without blanks or '='")
        if alias in taken or alias in seen:
            sys.exit(f"{name}: alias {alias!r} clashes with a command name or another alias")
        seen.add(alias)


def main():
    output = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else ROOT / "resources" / "ComSet.cfg"
    rows = built_in_rows()
    check_aliases([name for name, _, _ in rows])
    lines = ["STARTCOM"]
    for name, caption, shortcut in rows:
        line = f"{name}={caption.replace(' ', '_')}={ALIASES.get(name, '')}=TRUE"
        if shortcut:
            line += f"={shortcut}"
        lines.append(line)
    output.write_bytes(("\r\n".join(lines) + "\r\n").encode("cp1250"))


if __name__ == "__main__":
    main()
