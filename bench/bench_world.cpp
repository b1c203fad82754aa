#include "bench_world.h"

#include <cstdio>
#include <stdexcept>

#include "sim/world.h"
#include "support/landed_ship.h"

namespace vorkel_bench {

namespace {

// Rows of 32 vessels 10 m apart, the nearest 100 m ahead of the ship.
VECTOR3 CrowdPlace(int i) {
  return _V(-155.0 + 10.0 * (i % 32), 0, 100.0 + 10.0 * (i / 32));
}

}  // namespace

CrowdedWorld::CrowdedWorld(const std::string& scenario, const std::string& shipName, int crowd,
                           const std::string& crowdClass) {
  tw_.CopyFromSampleWorld("config");
  tw_.CopyFromSampleWorld("Meshes");
  tw_.CopyFromSampleWorld("Modules");
  tw_.CopyFromSampleWorld("Scenarios");
  tw_.WriteFile("config\\vessels\\BenchShip.cfg", vorkel_test::LandedShipClassFile());
  tw_.WriteFile("Scenarios\\BenchShip.scn", vorkel_test::LandedShipScenario("BenchShip"));
  std::string error;
  std::string file = scenario.empty() ? "BenchShip" : scenario;
  if (!world().LoadScenario(tw_.Path("Scenarios\\" + file + ".scn"), error)) {
    throw std::runtime_error("cannot load the scenario: " + error);
  }
  sim::Vessel* ship = world().FindVessel(shipName);
  if (!ship) throw std::runtime_error("no ship " + shipName);
  ship_ = oapiGetObjectByName(shipName.c_str());
  for (int i = 0; i < crowd; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "%s%04d", crowdClass == kCrewClass ? "UMmu_B" : "CARGB", i);
    if (!world().CreateVesselAt(name, crowdClass, *ship, CrowdPlace(i), &error)) {
      throw std::runtime_error("cannot create " + std::string(name) + ": " + error);
    }
  }
  world().Step();  // a first step: visuals, and a step length for the scans
  world().TakeEvents();
}

}  // namespace vorkel_bench
