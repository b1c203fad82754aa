// `vorkel-sim play`: a scenario in an interactive terminal screen.
#pragma once

#include "app/options.h"

namespace app {

// Exit status: 0 after quitting, 2 for bad input (no scenario, a scenario
// that cannot be loaded, no terminal).
int PlayMode(const Options& options);

}  // namespace app
