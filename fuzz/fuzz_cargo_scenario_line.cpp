// Fuzzes the cargo manager's scenario line: each input line goes to
// ParseScenarioLine of a manager set up on a fresh ship, as the vessel hands
// over its scenario block. Afterwards the manager's bookkeeping must still
// hold: counts within the slots, texts terminated in their fields.
#include <cstdlib>
#include <cstring>

#include "cargo/cargo_manager.h"
#include "fuzz_world.h"

namespace {

void CheckSlots(const CargoManager& cargo) {
  if (cargo.cargoCount < 0 || cargo.cargoCount > kCargoSlotCount) std::abort();
  for (const CargoSlot& s : cargo.slots) {
    if (s.occupied && !s.declared) std::abort();
    if (memchr(s.cargoName, '\0', sizeof s.cargoName) == nullptr) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vorkel_fuzz::Files();
  vorkel_fuzz::FreshWorld fresh(true);
  if (!fresh.ship()) std::abort();
  CargoManager cargo;
  if (cargo.Init(fresh.ship()) != 1) std::abort();
  cargo.DeclareCargoSlot(0, _V(0, 0, 1.65), _V(0, 0, 0));
  cargo.DeclareCargoSlot(1, _V(0, 1, 1.65), _V(0, 90, 0));
  vorkel_fuzz::ForEachLine(data, size, [&](char* line) { cargo.ParseScenarioLine(line); });
  CheckSlots(cargo);
  return 0;
}
