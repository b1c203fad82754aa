// The world of the benchmarks: a temporary copy of the sample world with one
// ship and `crowd` other vessels standing around it, out of reach of grapple
// and airlock, so that every scan looks at all of them and changes nothing.
#pragma once

#include <string>

#include "host/api.h"
#include "support/temp_world.h"

namespace vorkel_bench {

class CrowdedWorld {
 public:
  // `scenario` names a scenario of the sample world whose ship is `shipName`;
  // an empty scenario gives the generic ship "Ship" of class BenchShip.
  // `crowdClass` is the class of the vessels around it.
  // An empty `crowdClass` makes a mix: generic vessels, loose cargo units
  // and crew vessels in turn.
  CrowdedWorld(const std::string& scenario, const std::string& shipName, int crowd,
               const std::string& crowdClass);

  OBJHANDLE ship() const { return ship_; }
  sim::World& world() { return tw_.world(); }
  vorkel_test::TempWorld& files() { return tw_; }

 private:
  vorkel_test::TempWorld tw_;
  OBJHANDLE ship_ = nullptr;
};

// Files a crowd needs in `tw`: the sample world's classes and meshes, the
// generic BenchShip class and a scenario with the ship "Ship" of that class.
void PrepareCrowdFiles(vorkel_test::TempWorld& tw);
// Dates the world's class files and its config folder an hour back: the
// host parses a class file once, and knows the EVA file missing without a
// look, only when it has stood still for a while (freshly written files are
// read afresh every time), and the benchmark measures the settled case.
void SettleClassFiles(vorkel_test::TempWorld& tw);

// Classes of the crowd.
const char kCargoUnitClass[] = "UCGO\\Cargos\\CargoRock";
const char kCrewClass[] = "UMmu";
const char kGenericClass[] = "BenchShip";

// Class and name of the i-th vessel of a crowd of `crowdClass` (empty: the mix).
std::string CrowdClass(const std::string& crowdClass, int i);
std::string CrowdName(const std::string& className, int i);
// Rows of 32 vessels 10 m apart, the nearest 100 m ahead of the ship.
VECTOR3 CrowdPlace(int i);

}  // namespace vorkel_bench
