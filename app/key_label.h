// Key labels as scripts and the play screen write them ("7", "shift+C",
// "ctrl+0x2E") and the keyboard scan codes they stand for.
#pragma once

#include <string>
#include <vector>

#include "host/api.h"

namespace app {

// One key press: the key's scan code and the modifier keys held during it.
struct KeyPress {
  DWORD scanCode = 0;            // keyboard scan code, 0x01 to 0xFF
  std::vector<DWORD> modifiers;  // scan codes held down (0x2A, 0x36, 0x1D, 0x9D, 0x38)
};

// Scan code of a digit or a letter (either case) on the standard keyboard;
// 0 for any other character.
DWORD ScanCodeOfChar(char c);

// Parses `[shift+|rshift+|ctrl+|rctrl+|alt+]...<key>`, where <key> is a digit,
// a letter or a scan code written 0x01 to 0xFF. Prefixes ignore letter case and
// may be combined ("ctrl+shift+C"). On failure `error` says why.
bool ParseKeyLabel(const std::string& label, KeyPress& out, std::string& error);

}  // namespace app
