// `vorkel-sim run`: a scenario, headless, driven by a timed script.
#pragma once

#include <cstdio>

#include "app/options.h"

namespace app {

// Exit status: 0 done, 1 an expect failed, 2 bad usage or bad input.
int RunMode(const Options& options);

// The same with the transcript and the messages sent to the given streams.
int RunScenario(const Options& options, std::FILE* out, std::FILE* err);

}  // namespace app
