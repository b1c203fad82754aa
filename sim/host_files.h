// The host's own reading of world files (class files, meshes). These resolve
// the simulator's Windows-style names as HostOpenFile does but bypass the
// fault hook: injected open faults are for the module's file access, and a
// test that breaks a module's open must not break the host's vessel building.
#pragma once

#include <string>
#include <vector>

namespace sim {

// The path HostOpenFile would use for `simName` ("config\vessels\X.cfg").
std::string ResolveWorldPath(const std::string& simName);

// Reads all lines of a file (CR/LF stripped). False when it cannot be opened.
bool ReadTextLines(const std::string& path, std::vector<std::string>& lines);

}  // namespace sim
