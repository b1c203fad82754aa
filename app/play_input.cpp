#include "app/play_input.h"

#include <curses.h>

#include <cstring>

namespace app {

namespace {

// The symbols of Shift with the digit keys 1 to 9 and 0, on the common
// keyboard layout, so that typing '$' reaches the module as Shift+4.
const char kShiftedDigits[] = "!@#$%^&*()";

PlayKey ModuleKey(const std::string& label) {
  PlayKey key;
  std::string error;
  if (ParseKeyLabel(label, key.press, error)) {
    key.action = PlayAction::ModuleKey;
    key.label = label;
  }
  return key;
}

PlayKey Host(PlayAction action) {
  PlayKey key;
  key.action = action;
  return key;
}

// Ctrl with a letter arrives as 1 to 26; these codes are also Tab, Enter
// and Backspace, which the screen leaves alone.
bool IsCtrlLetter(int ch) {
  return ch >= 1 && ch <= 26 && ch != 8 && ch != 9 && ch != 10 && ch != 13;
}

}  // namespace

PlayKey TranslateTerminalKey(int ch, bool alt) {
  std::string prefix = alt ? "alt+" : "";
  if (!alt) {
    switch (ch) {
      case '\t':
        return Host(PlayAction::NextFocus);
      case KEY_BTAB:
        return Host(PlayAction::PrevFocus);
      case ':':
        return Host(PlayAction::Prompt);
      case ' ':
        return Host(PlayAction::Pause);
      case '+':
      case '=':
        return Host(PlayAction::WarpUp);
      case '-':
        return Host(PlayAction::WarpDown);
      case KEY_UP:
        return Host(PlayAction::WalkAhead);
      case KEY_DOWN:
        return Host(PlayAction::WalkBack);
      case KEY_LEFT:
        return Host(PlayAction::WalkLeft);
      case KEY_RIGHT:
        return Host(PlayAction::WalkRight);
      case 'q':
      case 27:
        return Host(PlayAction::Quit);
      case '?':
        return Host(PlayAction::Help);
      default:
        break;
    }
    if (ch == KEY_F(2)) return Host(PlayAction::Save);
    if (ch == KEY_F(1)) return Host(PlayAction::Help);
    if (ch == KEY_F(3)) return Host(PlayAction::ToggleStatus);
    if (ch == KEY_F(4)) return Host(PlayAction::PickFocus);
  }
  if ((ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'z')) return ModuleKey(prefix + char(ch));
  if (ch >= 'A' && ch <= 'Z') return ModuleKey(prefix + "shift+" + char(ch));
  if (ch > 0 && ch < 128 && std::strchr(kShiftedDigits, ch)) {
    int index = static_cast<int>(std::strchr(kShiftedDigits, ch) - kShiftedDigits);
    return ModuleKey(prefix + "shift+" + char(index == 9 ? '0' : '1' + index));
  }
  if (IsCtrlLetter(ch)) return ModuleKey(prefix + "ctrl+" + char('A' + ch - 1));
  return PlayKey();
}

}  // namespace app
