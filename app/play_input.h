// What a key typed in the play screen means: a key press for the module, or
// one of the host's own actions.
#pragma once

#include <string>

#include "app/key_label.h"

namespace app {

enum class PlayAction {
  None,       // a key the screen does not use
  ModuleKey,  // a press for the focus vessel: `label` and `press`
  NextFocus,  // Tab
  PrevFocus,  // Shift+Tab
  PickFocus,  // F4: a list of the vessels to pick the focus from
  Prompt,     // ':': a command line that takes the script's commands
  Pause,      // Space: pause or resume
  WarpUp,     // '+' (or '='): time twice as fast
  WarpDown,   // '-': half as fast
  WalkAhead,  // arrow keys: the focus crew vessel 1 m along its own axes
  WalkBack,
  WalkLeft,
  WalkRight,
  Save,          // F2: save to Scenarios/Saved/<time>.scn
  Help,          // '?' or F1: open or close the help overlay
  ToggleStatus,  // F3: show or hide the status line's updates among the events
  Quit,          // 'q' or Esc
};

struct PlayKey {
  PlayAction action = PlayAction::None;
  std::string label;  // ModuleKey: as a script would write it ("7", "shift+C")
  KeyPress press;     // ModuleKey: scan code and modifiers
};

// The meaning of one terminal key as curses reads it (a character, a KEY_*
// code, or 1 to 26 for Ctrl with a letter). `alt` is set when the key came
// after an Esc, as terminals send Alt combinations.
PlayKey TranslateTerminalKey(int ch, bool alt);

}  // namespace app
