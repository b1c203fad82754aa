// A test program that links the module's code in (beside the module the host
// loads) has a copy of the world file helper of its own. Hooking that copy to
// the simulated host's fault injection lets a test break its opens and
// removals exactly as the host breaks the loaded module's.
#include "base/world_files.h"
#include "sim/host_files.h"

namespace {

const bool hooked = (SetWorldFileFaultHook(&sim::InjectedFileFault), true);

}  // namespace
