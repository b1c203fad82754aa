// What the keys of the play screen mean, for the help overlay and for the
// notice after a key: the Vorkel's own keys, the host's keys, and why a key
// typed with Shift or Ctrl did nothing.
#pragma once

#include <string>
#include <vector>

#include "app/key_label.h"

namespace app {

struct KeyMeaning {
  const char* key;      // as typed in the play screen
  const char* meaning;  // what it does
};

// The Vorkel's keys, in the order a mission uses them.
const std::vector<KeyMeaning>& VorkelKeys();

// The host's keys of the play screen.
const std::vector<KeyMeaning>& HostKeys();

// For a press sent to a vessel (a Vorkel when `toVorkel`): when the Vorkel
// does nothing with it because Shift or Ctrl was held, a sentence that says
// so and names the plain key's meaning ("Shift+E is not a key of the Vorkel;
// e is EVA"); empty for a key that the Vorkel takes as it is, for Alt (which
// the vessel does not look at), and for other vessels.
std::string ExplainIgnoredKey(const KeyPress& press, bool toVorkel);

// The help line of the play screen, the longest of its forms that fits
// `width` columns; every form begins with "? help  q quit".
const char* PlayHelpLine(int width);

}  // namespace app
