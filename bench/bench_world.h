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
  CrowdedWorld(const std::string& scenario, const std::string& shipName, int crowd,
               const std::string& crowdClass);

  OBJHANDLE ship() const { return ship_; }
  sim::World& world() { return tw_.world(); }

 private:
  vorkel_test::TempWorld tw_;
  OBJHANDLE ship_ = nullptr;
};

// Classes of the crowd.
const char kCargoUnitClass[] = "UCGO\\Cargos\\CargoRock";
const char kCrewClass[] = "UMmu";

}  // namespace vorkel_bench
