/*
 * Hands out one static record by reference, so a reset shows through references already held.
 */
#include "cargo/module_state.h"

#include <cstring>

namespace {
CargoModuleState gCargoState;  // zero-initialised static storage
}

CargoModuleState& CargoState() {
  return gCargoState;
}

void ResetCargoModuleState() {
  std::memset(&gCargoState, 0, sizeof gCargoState);
}
