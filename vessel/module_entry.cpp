// The three entries that the host looks up by name in the module library.
#include <new>

#include "base/world_files.h"
#include "host/api.h"
#include "vessel/module_state.h"
#include "vessel/vorkel.h"

DLLCLBK void InitModule(HINSTANCE hModule) {
  SetModuleInstance(hModule);
}

// A new vessel object for the host, or null when it cannot be allocated.
DLLCLBK VESSEL* ovcInit(OBJHANDLE hvessel, int flightmodel) {
  return new (std::nothrow) Vorkel(hvessel, flightmodel);
}

// Destroys a vessel object that ovcInit made; null does nothing.
DLLCLBK void ovcExit(VESSEL* vessel) {
  if (vessel != nullptr) delete static_cast<Vorkel*>(vessel);
}

// Lets the simulated host's fault injection reach the module's own file
// access, which is module code and so out of the host's reach. A simulator
// never looks it up.
DLLCLBK void ModuleSetFileFaultHook(WorldFileFaultHook hook) {
  SetWorldFileFaultHook(hook);
}
