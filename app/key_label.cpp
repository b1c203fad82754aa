/*
 * Turns a written key such as "shift+c" into scan codes. ParseKeyLabel takes modifier prefixes off
 * the front one by one, then reads what is left as a single digit or letter or, failing that, as a
 * hexadecimal scan code.
 */
#include "app/key_label.h"

#include <cstdlib>

#include "app/text.h"

namespace app {

namespace {

// Set-1 scan codes of the letters A to Z.
const DWORD kLetterCodes[26] = {
    0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
    0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C,
};

struct Modifier {
  const char* prefix;  // as written before the key, with its '+'
  DWORD scanCode;      // the key held down
};

const Modifier kModifiers[] = {
    {"shift+", 0x2A}, {"rshift+", 0x36}, {"ctrl+", 0x1D}, {"rctrl+", 0x9D}, {"alt+", 0x38},
};

// Takes one modifier prefix off the front of `rest`; false when none is there.
bool TakeModifier(std::string& rest, KeyPress& out) {
  // The codes are kept in the order written, and a prefix written twice is kept twice.
  for (const Modifier& m : kModifiers) {
    if (StartsWithNoCase(rest, m.prefix)) {
      out.modifiers.push_back(m.scanCode);
      rest.erase(0, std::string(m.prefix).size());
      return true;
    }
  }
  return false;
}

bool ParseScanCode(const std::string& key, DWORD& code) {
  // Allows one or two digits after "0x", so "0x1f" gives 31; "0x00" is refused further down.
  // `code` is left alone on failure.
  if (key.size() < 3 || key.size() > 4 || key[0] != '0' || (key[1] != 'x' && key[1] != 'X'))
    return false;
  for (size_t i = 2; i < key.size(); ++i)
    if (!IsHexDigit(key[i])) return false;
  int64_t value = sim::ScanInteger(key.c_str() + 2, 16);
  if (value < 0x01 || value > 0xFF) return false;
  code = static_cast<DWORD>(value);
  return true;
}

}  // namespace

DWORD ScanCodeOfChar(char c) {
  unsigned char u = static_cast<unsigned char>(c);
  // The digits 1 to 9 have codes in a row from 0x02, and 0 comes after 9, so it needs its own
  // case. Both cases of a letter give one code; Shift has to be written as a prefix. The result 0
  // means no key.
  if (u >= '1' && u <= '9') return 0x02 + (u - '1');
  if (u == '0') return 0x0B;
  if (u >= 'a' && u <= 'z') return kLetterCodes[u - 'a'];
  if (u >= 'A' && u <= 'Z') return kLetterCodes[u - 'A'];
  return 0;
}

bool ParseKeyLabel(const std::string& label, KeyPress& out, std::string& error) {
  out = KeyPress();
  std::string rest = label;
  // Ends because each prefix taken shortens `rest`. If the key then proves bad, `out` still holds
  // the modifiers read so far.
  while (TakeModifier(rest, out)) {
  }
  if (rest.size() == 1 && ScanCodeOfChar(rest[0]) != 0) {
    out.scanCode = ScanCodeOfChar(rest[0]);
    return true;
  }
  if (ParseScanCode(rest, out.scanCode)) return true;
  error = "bad key \"" + label + "\" (a digit, a letter or a scan code 0x01..0xFF, " +
          "after shift+, rshift+, ctrl+, rctrl+ or alt+)";
  return false;
}

}  // namespace app
