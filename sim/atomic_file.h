// Writing a file whole or not at all. A scenario is written into a new file
// beside the old one (flushed to the disk, where the caller asks for it) and
// only then renamed over it: a process killed during the save, or a disk
// that fills up, leaves the old file as it was, never an empty or cut one.
#pragma once

#include <string>

namespace sim {

// Writes `text` to `path` through a fresh file in the same folder (created
// exclusively, so that nothing planted under its name is followed), flushed
// to the disk when `flush` is set, then renamed over `path`. False, with
// `why` saying what failed, when any step fails; the file at `path` is then
// unchanged and the fresh one gone.
bool WriteFileAtomically(const std::string& path, const std::string& text, bool flush,
                         std::string& why);

}  // namespace sim
