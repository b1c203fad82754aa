/*
 * Holds the key texts as fixed tables and picks from them for the overlay, the notice after a key
 * and the help line. The overlay's texts and the short phrases of kPlainKeys describe the same
 * Vorkel keys separately, and the forms of the help line name them again, so a change to a key has
 * to be made in each.
 */
#include "app/key_help.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace app {

namespace {

// The same codes that the prefixes shift+, rshift+, ctrl+ and rctrl+ put into a KeyPress in
// key_label.cpp; Holds finds them only while the two agree.
const DWORD kLeftShift = 0x2A, kRightShift = 0x36, kLeftCtrl = 0x1D, kRightCtrl = 0x9D;
const DWORD kKeyC = 0x2E;

// The short meaning completes "<typed> is ...", so it is a phrase without a full stop.
struct VorkelKey {
  DWORD scanCode;
  const char* typed;
  const char* shortMeaning;  // for the sentence after an ignored press
};

// The plain keys the Vorkel acts on.
const VorkelKey kPlainKeys[] = {
    {0x05, "4", "autospawn on/off"}, {0x07, "6", "mine ore"}, {0x08, "7", "produce rock cargo"},
    {0x09, "8", "the cargo report"}, {0x12, "e", "EVA"},      {kKeyC, "c", "grapple"},
};

bool Holds(const KeyPress& press, DWORD code) {
  return std::find(press.modifiers.begin(), press.modifiers.end(), code) != press.modifiers.end();
}

// The key's name as printed on the keyboard: digits and capital letters.
std::string KeyName(DWORD scanCode) {
  // Looks the name up backwards, by trying each character until its scan code matches: 0x12 gives
  // "E". A code of no digit or letter falls through to its hexadecimal form, such as "0x3B".
  for (char c = '0'; c <= '9'; ++c)
    if (ScanCodeOfChar(c) == scanCode) return std::string(1, c);
  for (char c = 'A'; c <= 'Z'; ++c)
    if (ScanCodeOfChar(c) == scanCode) return std::string(1, c);
  char hex[8];
  std::snprintf(hex, sizeof hex, "0x%02X", static_cast<unsigned>(scanCode));
  return hex;
}

}  // namespace

const std::vector<KeyMeaning>& VorkelKeys() {
  // Built at the first call and kept until the program ends, so the returned reference stays
  // valid.
  static const std::vector<KeyMeaning> keys = {
      {"6", "mine ore: the rock tank +10 %; \"Rock Processors Full.\" at 100 %"},
      {"7",
       "a rock cargo unit from 20 % of the tank, set down 10 s later at the next of six places"},
      {"8", "cargo report: units aboard and their total mass"},
      {"4", "autospawn on/off: a unit every interval (the host sees this key too)"},
      {"c", "grapple the nearest loose cargo unit within 50 m into the slot"},
      {"C", "(Shift+c) release the unit in the slot"},
      {"e", "EVA: the pilot goes out; with a ship docked at port 0, a transfer to it"},
      {"", "Shift or Ctrl with 4 6 7 8 e does nothing; Alt is not looked at"},
  };
  return keys;
}

const std::vector<KeyMeaning>& HostKeys() {
  static const std::vector<KeyMeaning> keys = {
      {"? F1", "this help (? F1 Esc q close it; Up/Down scroll)"},
      {"Tab S-Tab", "focus to the next or the previous vessel"},
      {"F4", "pick the focus from a list of the vessels (Up/Down, Enter)"},
      {":",
       "a command, as a script line without its time: dock Miner1 0 Miner2 0, undock, "
       "place, create, delete, save, fault, expect ... (Enter runs it, Esc drops it, "
       "Up/Down earlier ones)"},
      {"arrows", "walk a crew vessel (UMmu) 1 m ahead/back/left/right in its own frame"},
      {"Space", "pause or resume (keys typed while paused wait)"},
      {"+ -", "time warp twice or half as fast (1/8 to 64)"},
      {"F3", "show or hide the status line's updates in the events"},
      {"F2", "save to Scenarios/Saved/<time>.scn"},
      {"q Esc", "quit"},
      {"!@#$...", "Shift with the digit under it; Ctrl+letter; Esc then a key = Alt"},
  };
  return keys;
}

std::string ExplainIgnoredKey(const KeyPress& press, bool toVorkel) {
  if (!toVorkel) return "";
  bool shift = Holds(press, kLeftShift) || Holds(press, kRightShift);
  bool ctrl = Holds(press, kLeftCtrl) || Holds(press, kRightCtrl);
  if (!shift && !ctrl) return "";
  // Shift+c is itself a key of the Vorkel, so it needs no notice. With Ctrl held as well it does
  // get one.
  if (shift && !ctrl && press.scanCode == kKeyC) return "";  // release
  // Ctrl held with scan code 0x07 gives "Ctrl+6 is not a key of the Vorkel; 6 is mine ore".
  std::string held = ctrl ? (shift ? "Ctrl+Shift+" : "Ctrl+") : "Shift+";
  std::string sentence = held + KeyName(press.scanCode) + " is not a key of the Vorkel";
  for (const VorkelKey& k : kPlainKeys)
    if (k.scanCode == press.scanCode)
      return sentence + "; " + k.typed + " is " + k.shortMeaning +
             (press.scanCode == kKeyC ? ", Shift+c releases" : "");
  // A key that means nothing to the Vorkel even when pressed plain gets the sentence without a
  // hint.
  return sentence;
}

const char* PlayHelpLine(int width) {
  // The longest that fits; help and quit come first in each, so that the
  // narrowest terminal still shows them.
  static const char* const kLines[] = {
      "? help  q quit  : command  Tab S-Tab F4 focus  Space pause  +/- warp  arrows walk  "
      "F2 save  F3 status | to the vessel: 6 mine 7 make 8 report 4 auto c grab C drop e EVA",
      "? help  q quit  : command  Tab S-Tab F4 focus  Space pause  +/- warp  arrows walk  "
      "F2 save  F3 status | vessel keys: 6 7 8 4 c C e",
      "? help  q quit  : command  Tab F4 focus  Space pause  F2 save | vessel keys: 6 7 8 4 c C e",
      "? help  q quit  : command  Tab focus  F2 save | 6 7 8 4 c C e",
      "? help  q quit  : command  Tab focus  F2 save",
  };
  // The first form that fits wins, so the table has to run from longest to shortest. At width 50
  // the fourth form, of 61 characters, is passed over and the fifth, of 45, is taken.
  for (const char* line : kLines)
    if (static_cast<int>(std::strlen(line)) <= width) return line;
  // The index names the last and shortest form and has to follow the table when forms are added or
  // removed.
  return kLines[4];  // cut where the screen ends
}

}  // namespace app
