// Files named as the simulator names them: relative to its working folder,
// with Windows separators ("config\vessels\UCGO\Cargos\CargoRock.cfg").
//
// Module code, not a host call: a simulator exports only its interface, so the
// module carries this rule itself. The simulated host and vorkel-sim link their
// own copy, which finds the same file for the same name.
#pragma once

#include <cstddef>
#include <cstdio>

// Opens `name` with an fopen mode. On Windows the name is passed through;
// elsewhere '\' becomes '/' and each path component is matched against the
// folder's entries regardless of letter case, as the Windows file system
// does. Same modes and result as fopen, except that only a regular file is
// opened: a FIFO, a device or a folder fails as a missing file does, and the
// open never waits on a FIFO. Outside Windows a write (modes "w",
// "a" or with "+") fails rather than follow a symbolic link at the file's own
// place, or go through folders that lead out of the working folder: a link
// planted there must not make the module overwrite the file it points to.
FILE* OpenWorldFile(const char* name, const char* mode);

// Removes a file named as above. 0 on success, as remove. Outside Windows it
// fails, as writes do, when a folder on the way leads out of the working
// folder; a link at the file's own place is removed itself, not its target.
int RemoveWorldFile(const char* name);

// Fills `out` (of `size` bytes, always terminated) with the path that
// OpenWorldFile would open for `name`; an existing entry is found regardless
// of letter case, a missing last component keeps the given spelling. Returns
// false when the result does not fit.
bool ResolveWorldPath(const char* name, char* out, int size);

// Finds the entry of `folder` ("" for the working folder) named `component`
// regardless of ASCII letter case and writes its real spelling to `match` (of
// `size` bytes). Of several such entries the exactly spelled one wins, else
// the byte-wise smallest, so the choice does not depend on the order the
// folder lists them in. False when there is none (or none fits `match`).
// The one rule of the world's letter case: OpenWorldFile resolves names by
// it outside Windows, and vorkel-sim finds the world's folders by it.
bool FindWorldEntry(const char* folder, const char* component, char* match, size_t size);

// Test hook: when set, every OpenWorldFile and RemoveWorldFile of this copy
// asks it first, and a true answer makes the call fail as if the file could
// not be opened or removed. `name` is the name as given (before resolution);
// `mode` is the fopen mode, or "remove" for a removal. A file just opened for
// writing asks once more with the mode "cut": a true answer leaves the file
// as the open made it (emptied for "w") and makes every write to it fail, as
// on a full disk. The simulated host's fault injection sets it in its own
// copy and, through the module's exported ModuleSetFileFaultHook, in every
// module it loads.
typedef bool (*WorldFileFaultHook)(const char* name, const char* mode);
void SetWorldFileFaultHook(WorldFileFaultHook hook);

// The name of the module export that sets the hook in the module's copy, and
// its type. A simulator never looks it up; the simulated host does.
typedef void (*SetWorldFileFaultHookFn)(WorldFileFaultHook hook);
constexpr const char kModuleFaultHookEntry[] = "ModuleSetFileFaultHook";
