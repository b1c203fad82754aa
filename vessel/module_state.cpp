/*
 * Keeps the module's instance handle in one file-local variable; the reset clears it along with
 * the state of the base, cargo and crew parts.
 */
#include "vessel/module_state.h"

#include "base/module_state.h"
#include "cargo/module_state.h"
#include "crew/module_state.h"

namespace {

HINSTANCE moduleInstance = nullptr;  // as given to InitModule; null before

}  // namespace

HINSTANCE ModuleInstance() {
  return moduleInstance;
}

void SetModuleInstance(HINSTANCE instance) {
  moduleInstance = instance;
}

void ResetModuleState() {
  moduleInstance = nullptr;
  ResetBaseModuleState();
  ResetCargoModuleState();
  ResetCrewModuleState();
}
