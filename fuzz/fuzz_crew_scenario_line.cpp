// Fuzzes the crew manager's scenario lines: each input line goes to
// ParseScenarioLine of a manager set up on a fresh ship. Afterwards the roster
// must still be sound: the count within the seats, every text terminated, the
// numbers within their ranges, and the ship's empty mass its own plus the
// members' weights.
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "crew/crew_manager.h"
#include "crew/module_state.h"
#include "fuzz_world.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vorkel_fuzz::Files();
  ResetCrewModuleState();
  vorkel_fuzz::FreshWorld fresh(true);
  if (!fresh.ship()) std::abort();
  VESSEL* ship = oapiGetVesselInterface(fresh.ship());
  {
    CrewManager crew;
    if (crew.Init(fresh.ship()) != 1) std::abort();
    const int seats = 1 + (size > 0 ? data[0] % 8 : 0);
    crew.SetSeatCount(seats);
    const double emptyBefore = ship->GetEmptyMass();
    vorkel_fuzz::ForEachLine(data, size, [&](char* line) { crew.ParseScenarioLine(line); });
    const int count = crew.CrewCount();
    if (count < 0 || count > seats) std::abort();
    double weights = 0;
    for (int i = 0; i < count; ++i) {
      const CrewMember& m = crew.roster[i];
      if (memchr(m.name, '\0', sizeof m.name) == nullptr || m.name[0] == '\0') std::abort();
      if (memchr(m.roleCode, '\0', sizeof m.roleCode) == nullptr) std::abort();
      if (m.age < 1 || m.age > 140 || m.pulse < 0 || m.pulse > 180) std::abort();
      if (!(m.weight >= 5 && m.weight <= 300)) std::abort();
      weights += m.weight;
    }
    if (std::fabs(ship->GetEmptyMass() - (emptyBefore + weights)) > 1e-6) std::abort();
  }
  ResetCrewModuleState();
  return 0;
}
