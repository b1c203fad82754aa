// Paths that scripts name: relative to the simulator's working folder, where
// the process works during a run, written with '/' or '\' and found
// regardless of letter case as the module's own file names are.
#pragma once

#include <string>

namespace app {

// The path to open for a script's file name; absolute paths stay as given.
std::string WorldFilePath(const std::string& name);

// An absolute form of a path named on the command line (relative to the
// folder vorkel-sim was started in), taken before the run changes folder.
std::string AbsolutePath(const std::string& path);

// The scenario file that SCENARIO names: the path itself when such a file
// exists, else <world>/Scenarios/<name> with ".scn" added when missing.
// Empty when neither exists; `tried` then lists what was looked for.
std::string ResolveScenario(const std::string& scenario, const std::string& world,
                            std::string& tried);

}  // namespace app
