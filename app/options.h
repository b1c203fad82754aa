// The command line of vorkel-sim.
#pragma once

#include <cstdint>
#include <string>

namespace app {

// Help and Version print `Options::message` to standard output and end with 0.
enum class Mode { Run, Play, Help, Version };

struct Options {
  Mode mode = Mode::Help;
  std::string message;     // Help, Version: the text to print
  std::string scenario;    // path or name under WORLD/Scenarios
  std::string world;       // the simulator's working folder
  std::string script;      // run: script file, empty = none
  double until = -1;       // run: end time, s; < 0 = the last script command's time
  double duration = -1;    // run: --for, seconds from the scenario's start; < 0 = not given
  double step = 0.1;       // step length, s
  std::string save;        // run: scenario written at the end, empty = none, "-" = stdout
  std::string state;       // run: state JSON written at the end, empty = none, "-" = stdout
  std::string map;         // run: SVG map written at the end, empty = none, "-" = stdout
  std::string plot;        // run: SVG timeline written at the end, empty = none, "-" = stdout
  std::string events;      // run: transcript kinds (see EventFilter), empty = all
  std::string transcript;  // play: transcript file, empty = none
  uint32_t seed = 1;       // oapiRand seed
  bool realtime = false;   // system time from the wall clock
  bool check = false;      // run: read and validate everything, run nothing
  bool inPlace = false;    // play: work in the world folder itself, not a scratch copy
  bool progress = true;    // run: a progress line on a terminal's standard error
};

// Reads argv. On bad usage: false, and `error` says what is wrong, a line for
// each problem, and in its last line how to ask for help. The lines are fit
// for a terminal as they are: what the user typed is quoted and escaped. --help (of the program or
// of a subcommand) and --version come back as Mode::Help and Mode::Version with their text.
bool ParseOptions(int argc, const char* const* argv, Options& out, std::string& error);

// The program's version, "vorkel-sim X.Y.Z".
std::string VersionText();

}  // namespace app
