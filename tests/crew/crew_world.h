// A temporary simulator working folder for the crew client's tests: the crew
// add-on's presence file and version file, a generic ship class with a docking
// port, a generic crew vessel class whose name begins "UMmu", and helpers to
// place ships, give them a working crew manager and read what they announce.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "crew/crew_manager.h"
#include "host/api.h"
#include "support/temp_world.h"

namespace crew_test {

// The three vectors of an attachment point.
struct PointVectors {
  VECTOR3 position, direction, rotation;
};

// The values the ship of this system publishes after its set-up.
const float kBox[6] = {-3, 3, 0, 4, -7, 7};
const double kShipMass = 1000;  // empty mass of the test ship class, kg

class CrewWorld : public ::testing::Test {
 protected:
  explicit CrewWorld(const sim::WorldConfig& config = sim::WorldConfig());
  ~CrewWorld() override;

  sim::World& world() { return tw.world(); }

  // Loads a scenario of `ships`: each entry is a whole vessel block
  // ("Name:Class" ... "END") from the helpers below.
  void LoadShips(const std::vector<std::string>& blocks);
  // A landed TestShip block, or one in free flight 1000 m above the surface.
  static std::string LandedShip(const std::string& name, double lng = 12.5);
  static std::string FlyingShip(const std::string& name, const std::string& extraLines = "");

  // Object handle and interface of a vessel by name; null when there is none.
  static OBJHANDLE Handle(const std::string& name);
  static VESSEL* Interface(const std::string& name);

  // Init, DefineAirlockBox, SetEvaPlacement and SetSeatCount as the vessel
  // calls them: box (-3, 3, 0, 4, -7, 7), EVA at (1.7, 1.2, -0.2), `seats`.
  void SetUpLikeVessel(CrewManager& crew, const std::string& ship, int seats = 1);

  // A crew vessel at a point of `ref`'s frame: class "UMmu" (built-in) or a
  // generic class written by the test.
  OBJHANDLE CreateAt(const std::string& name, const std::string& className, const std::string& ref,
                     VECTOR3 local);
  // A hand-over vessel as a sender leaves it: the crew add-on's carry point,
  // then the member's point "U-Mm" with `member` (age, pulse, weight).
  OBJHANDLE CreateHandOver(const std::string& name, const std::string& ref, VECTOR3 local,
                           VECTOR3 member);
  void PlaceAt(const std::string& name, const std::string& ref, VECTOR3 local);
  // Where `name` stands in `ref`'s frame.
  static VECTOR3 LocalPosition(const std::string& name, const std::string& ref);

  // The child points of a vessel with the id "UMmu", in order.
  static std::vector<PointVectors> AirlockPoints(const std::string& ship);
  // The last parent point of a vessel (its "U-Mm" point on crew vessels).
  static PointVectors LastParentPoint(const std::string& vessel, std::string* id = nullptr);

  // Adds a child point "UMmu" (or another id) to a generic vessel.
  static void AddChildPoint(const std::string& ship, VECTOR3 pos, VECTOR3 dir, VECTOR3 rot,
                            const char* id = "UMmu");

  // Steps the world once by `dt`, calling ProcessArrivals of every manager
  // given, as the vessels' post-steps would; returns the last manager's result.
  int StepWithArrivals(std::initializer_list<CrewManager*> crews, double dt = 0.1);
  // Makes the next ProcessArrivals of `crew` scan at once.
  static void ScanNow(CrewManager& crew);

  // Names of the live vessels whose names begin with `prefix`.
  static std::vector<std::string> VesselsNamed(const std::string& prefix);
  // How often `member` is found: in the rosters given plus crew vessels
  // ("UMmu_..." or "UMmuT...") whose name ends with the member's name.
  static int PlacesOf(const std::string& member, std::initializer_list<const CrewManager*> crews);

  vorkel_test::TempWorld tw;
};

// A world of one landed TestShip, "Ship", whose handle the test has.
class OneShipWorld : public CrewWorld {
 protected:
  void SetUp() override {
    LoadShips({LandedShip("Ship")});
    ship = Handle("Ship");
    ASSERT_NE(ship, nullptr);
  }
  OBJHANDLE ship = nullptr;
};

}  // namespace crew_test
