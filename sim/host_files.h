// The host's own reading of world files (class files, meshes). These resolve
// the simulator's Windows-style names as OpenWorldFile does but bypass the
// fault hook: injected open faults are for the module's file access, and a
// test that breaks a module's open must not break the host's vessel building.
#pragma once

#include <string>
#include <vector>

namespace sim {

// True when `name`, relative to a folder of the world ("config\vessels" for a
// class, "Meshes" for a mesh), stays inside it: no absolute name, no drive
// letter, no empty, "." or ".." component and no control character, so that a
// name from a scenario, a class file or a cargo file cannot reach elsewhere.
bool IsNameInsideFolder(const std::string& name);

// The path OpenWorldFile would use for `simName` ("config\vessels\X.cfg").
std::string ResolveWorldPath(const std::string& simName);

// True when the current world has an open fault pending for `name` (the
// simulator's spelling), and takes one from its count. Every copy of the world
// file helper is hooked to it: the host's own (for the crew add-on stand-in),
// each loaded module's (through the module's hook entry) and a test program's.
bool InjectedFileFault(const char* name, const char* mode);

// Reads all lines of a file (CR/LF stripped). False when it cannot be opened.
bool ReadTextLines(const std::string& path, std::vector<std::string>& lines);

}  // namespace sim
