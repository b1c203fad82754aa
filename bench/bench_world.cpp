/*
 * Builds the worlds that the benchmarks time: a copied sample world, one ship and a crowd of
 * vessels laid out around it. The constructor prepares the files, loads the scenario, then creates
 * the crowd from class, name and place, each worked out from the vessel's index alone, so equal
 * arguments give the same crowd.
 */
#include "bench_world.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "sim/world.h"
#include "support/landed_ship.h"

namespace vorkel_bench {

// Rows of 32, spaced 10 apart and centred on x = 0: i = 33 gives x = -145, z = 110.
VECTOR3 CrowdPlace(int i) {
  return _V(-155.0 + 10.0 * (i % 32), 0, 100.0 + 10.0 * (i / 32));
}

std::string CrowdClass(const std::string& crowdClass, int i) {
  if (!crowdClass.empty()) return crowdClass;
  const char* mix[3] = {kGenericClass, kCargoUnitClass, kCrewClass};
  return mix[i % 3];
}

// The index keeps names distinct within a crowd, whatever the class: a generic vessel at i = 3 is
// GENB00003.
std::string CrowdName(const std::string& className, int i) {
  const char* prefix = className == kCrewClass      ? "UMmu_B"
                       : className == kGenericClass ? "GENB"
                                                    : "CARGB";
  char name[32];
  std::snprintf(name, sizeof name, "%s%05d", prefix, i);
  return name;
}

void PrepareCrowdFiles(vorkel_test::TempWorld& tw) {
  tw.CopyFromSampleWorld("config");
  tw.CopyFromSampleWorld("Meshes");
  tw.CopyFromSampleWorld("Modules");
  tw.CopyFromSampleWorld("Scenarios");
  tw.WriteFile("config\\vessels\\BenchShip.cfg", vorkel_test::LandedShipClassFile());
  tw.WriteFile("Scenarios\\BenchShip.scn", vorkel_test::LandedShipScenario("BenchShip"));
  // Comes last, since the files written above carry fresh times.
  SettleClassFiles(tw);
}

void SettleClassFiles(vorkel_test::TempWorld& tw) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // An hour back, so that no class file looks recently changed. Errors go to `ec` and are ignored.
  auto past = fs::file_time_type::clock::now() - std::chrono::hours(1);
  for (const auto& e : fs::recursive_directory_iterator(tw.Path("config\\vessels"), ec))
    if (e.is_regular_file(ec)) fs::last_write_time(e.path(), past, ec);
  // The config folder too: a crew vessel looks for the EVA file there only
  // while the folder has changed lately.
  fs::last_write_time(tw.Path("config"), past, ec);
}

CrowdedWorld::CrowdedWorld(const std::string& scenario, const std::string& shipName, int crowd,
                           const std::string& crowdClass) {
  PrepareCrowdFiles(tw_);
  std::string error;
  std::string file = scenario.empty() ? "BenchShip" : scenario;
  if (!world().LoadScenario(tw_.Path("Scenarios\\" + file + ".scn"), error)) {
    throw std::runtime_error("cannot load the scenario: " + error);
  }
  sim::Vessel* ship = world().FindVessel(shipName);
  if (!ship) throw std::runtime_error("no ship " + shipName);
  ship_ = oapiGetObjectByName(shipName.c_str());
  for (int i = 0; i < crowd; ++i) {
    std::string cls = CrowdClass(crowdClass, i);
    std::string name = CrowdName(cls, i);
    if (!world().CreateVesselAt(name, cls, *ship, CrowdPlace(i), &error)) {
      throw std::runtime_error("cannot create " + name + ": " + error);
    }
  }
  // Taking the events afterwards keeps those of the set-up out of the caller's first take.
  world().Step();  // a first step: visuals, and a step length for the scans
  world().TakeEvents();
}

}  // namespace vorkel_bench
