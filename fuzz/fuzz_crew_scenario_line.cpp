// Fuzzes the crew manager's scenario lines: each input line goes to
// ParseScenarioLine of a manager set up on a fresh ship. Afterwards the roster
// must still be sound: the count within the seats, every text terminated, the
// numbers within their ranges, and the ship's empty mass its own plus the
// members' weights, and the airlock record sound. Then the first member is
// removed by name, as a peer does: one fewer aboard, her weight off the
// mass, the others still aboard.
#include <strings.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "crew/airlock.h"
#include "crew/crew_manager.h"
#include "crew/module_state.h"
#include "fuzz_world.h"

namespace {

// The ship's airlock record after the lines: the scan phase one the scan
// could have left, the saved leavers' names terminated in their fields and
// no more than the record keeps (more are marked as such), and no entering
// member shown (the set-up's
// values: no text, no vessel, 0 years, pulse 0, the unused 60 kg), since
// only a scan reads one and none ran.
void CheckAirlockRecord(const CrewManager& crew) {
  const AirlockRecord* record = crew.Airlock();
  if (!record) std::abort();
  if (!(record->scanTimer >= 0 && record->scanTimer <= 1)) std::abort();
  if (record->savedLeaverCount < 0 || record->savedLeaverCount > kRecentLeavers) std::abort();
  // A leaver line the record had no room for is never dropped silently.
  if (record->savedLeaversOverflow != 0 && record->savedLeaversOverflow != 1) std::abort();
  for (int i = 0; i < record->savedLeaverCount; ++i)
    if (!memchr(record->savedLeavers[i], '\0', sizeof record->savedLeavers[i])) std::abort();
  char text[40] = "x";
  record->EnteredNameText(text, sizeof text - 1);
  if (text[0] != '\0' || record->EnteredVessel() != nullptr || record->EnteredAge() != 0 ||
      record->EnteredPulse() != 0 || record->EnteredWeight() != kUnusedMemberWeight)
    std::abort();
}

int CountNamed(const CrewManager& crew, const char* name) {
  int n = 0;
  for (int i = 0; i < crew.CrewCount(); ++i) n += strcasecmp(crew.roster[i].name, name) == 0;
  return n;
}

// Removes roster[0] through RemoveMember, by her name: names are matched
// without regard to case and the first match goes, so exactly she goes, and
// a namesake further down stays.
void RemoveFirstMember(CrewManager& crew, VESSEL& ship, double massBefore) {
  const int count = crew.CrewCount();
  char name[sizeof crew.roster[0].name];
  std::memcpy(name, crew.roster[0].name, sizeof name);
  const double weight = crew.roster[0].weight;
  const int namesakes = CountNamed(crew, name);
  if (crew.RemoveMember(name) != 1 || crew.CrewCount() != count - 1) std::abort();
  if (CountNamed(crew, name) != namesakes - 1) std::abort();
  if (std::fabs(ship.GetEmptyMass() - (massBefore - weight)) > 1e-6) std::abort();
  if (namesakes == 1 && crew.RemoveMember(name) != 0) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vorkel_fuzz::Files();
  ResetCrewModuleState();
  vorkel_fuzz::FreshWorld fresh(true);
  if (!fresh.ship()) std::abort();
  VESSEL* ship = oapiGetVesselInterface(fresh.ship());
  {
    CrewManager crew;
    // Set up as a ship sets it up: only a manager with its airlock defined
    // is working and takes crew lines.
    if (crew.Init(fresh.ship()) != 1) std::abort();
    if (crew.DefineAirlockBox(1, -1, 1, -1, 1, -1, 1) != 1) std::abort();
    const int seats = 1 + (size > 0 ? data[0] % 8 : 0);
    crew.SetSeatCount(seats);
    const double emptyBefore = ship->GetEmptyMass();
    vorkel_fuzz::ForEachLine(data, size, [&](char* line) { crew.ParseScenarioLine(line); });
    CheckAirlockRecord(crew);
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
    if (count > 0) RemoveFirstMember(crew, *ship, emptyBefore + weights);
  }
  ResetCrewModuleState();
  return 0;
}
