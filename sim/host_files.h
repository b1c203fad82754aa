// The host's own reading of world files (class files, meshes, scenarios).
// These resolve the simulator's Windows-style names as OpenWorldFile does but
// bypass the fault hook: injected open faults are for the module's file
// access, and a test that breaks a module's open must not break the host's
// vessel building.
//
// Every read has a bound: a file is read only when it is a regular file (a
// FIFO, a device such as /dev/zero or a folder is refused without waiting
// on it) and no larger than the bound its reader gives, so that nothing the
// world folder holds can make the host hang or grow without end.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace sim {

// Largest files the host reads, bytes. Class and mesh files here are a few
// hundred bytes; a scenario grows with its vessels, some 200 bytes each.
constexpr size_t kClassFileMaxBytes = 1 << 20;      // 1 MiB
constexpr size_t kMeshFileMaxBytes = 16 << 20;      // 16 MiB
constexpr size_t kScenarioFileMaxBytes = 64 << 20;  // 64 MiB: some 300,000 vessels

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

// What ReadTextLines says of a file that does not exist.
constexpr const char kFileNotFound[] = "not found";

// Reads all lines of a regular file of at most `maxBytes` bytes (CR/LF
// stripped). False when it cannot be opened, is no regular file or is
// larger; `why` then says which ("not a regular file", ...).
bool ReadTextLines(const std::string& path, std::vector<std::string>& lines, size_t maxBytes,
                   std::string& why);

}  // namespace sim
