// Paths that scripts name: relative to the simulator's working folder, where
// the process works during a run, written with '/' or '\' and found
// regardless of letter case as the module's own file names are.
#pragma once

#include <string>
#include <vector>

namespace app {

// The path to open for a script's file name; absolute paths stay as given.
std::string WorldFilePath(const std::string& name);

// An absolute form of a path named on the command line (relative to the
// folder vorkel-sim was started in), taken before the run changes folder.
std::string AbsolutePath(const std::string& path);

// The scenario file that SCENARIO names: the path itself when such a file
// exists, else <world>/Scenarios/<name> with ".scn" added when missing, each
// folder and the file found regardless of letter case as on Windows.
// Empty when neither exists; `tried` then lists what was looked for.
std::string ResolveScenario(const std::string& scenario, const std::string& world,
                            std::string& tried);

// The same for the command line, with the messages a user needs: "no such
// world folder" when the world is missing, and the scenario names that exist
// when none matches. The Scenarios folder and a name under it match
// regardless of letter case ("demo" finds Demo.scn, in scenarios/ too). False with `error` when
// nothing is found.
bool FindScenario(const std::string& scenario, const std::string& world, std::string& path,
                  std::string& error);

// The scenario names under <world>/Scenarios, without ".scn", sorted, with
// '/' between folders ("CargoDemo", "Saved/12.30").
std::vector<std::string> ScenarioNames(const std::string& world);

bool IsFolder(const std::string& path);

// Whether a file can be written at `path` (named on the command line): "-"
// (standard output), or a path whose folder exists and is writable and that
// is no folder nor a read-only file. False with `error` naming the path.
bool CheckOutputPath(const std::string& path, std::string& error);

}  // namespace app
