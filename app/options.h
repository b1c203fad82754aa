// The command line of vorkel-sim.
#pragma once

#include <cstdint>
#include <string>

namespace app {

enum class Mode { Run, Play, Help };

struct Options {
  Mode mode = Mode::Help;
  std::string scenario;   // path or name under WORLD/Scenarios
  std::string world;      // the simulator's working folder
  std::string script;     // run: script file, empty = none
  double until = -1;      // run: end time, s; < 0 = the last script command's time
  double step = 0.1;      // step length, s
  std::string save;       // run: scenario written at the end, empty = none
  std::string state;      // run: state JSON written at the end, empty = none
  std::string map;        // run: SVG map written at the end, empty = none
  uint32_t seed = 1;      // oapiRand seed
  bool realtime = false;  // system time from the wall clock
};

// Reads argv. On bad usage: false, and `error` says what is wrong.
bool ParseOptions(int argc, const char* const* argv, Options& out, std::string& error);

// The usage text of --help.
const char* UsageText();

}  // namespace app
