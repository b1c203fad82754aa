// Fixture of the cargo tests: a fresh simulated world with the cargo add-on's
// probe file, a small unit definition, a generic ship built from a class file
// written here, and a CargoManager set up on that ship as the vessel sets it
// up (slot 0 at (0, 0, 1.65)).
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "cargo/cargo_manager.h"
#include "sim/objects.h"
#include "support/temp_world.h"

namespace cargo_test {

// Definition file text of a complete unit: mesh, description, mass, the
// grapple point line; `extra` lines are appended.
std::string Definition(const std::string& mesh, double mass, const std::string& extra = "");

// The ship's own empty mass, kg, from its class file.
const double kShipMass = 1500;
// The test unit "TestRock": 20.5 kg, mesh Meshes\TestRock.msh.
const double kRockMass = 20.5;

class CargoWorld : public ::testing::Test {
 public:
  explicit CargoWorld(const sim::WorldConfig& config = sim::WorldConfig());

  // Writes a scenario with the generic ship "Ship" landed (or in flight,
  // turned by the Euler angles `arot` in degrees) and loads it.
  void LoadShip(bool landed, VECTOR3 arotDegrees = _V(0, 0, 0));
  // Init, slot 0 as the vessel declares it (rotation given here), limits.
  void SetUpManager(VECTOR3 slot0Rotation = _V(0, 0, 0));
  // Both together: the common start.
  void StartLanded() {
    LoadShip(true);
    SetUpManager();
  }

  // Definition file config\vessels\UCGO\Cargos\<name>.cfg.
  void WriteDefinition(const std::string& name, const std::string& text);
  // A mesh file Meshes\<name>.msh in the host's mesh format.
  void WriteMesh(const std::string& name);

  OBJHANDLE ShipHandle() const;
  VESSEL* Ship() const;
  double ShipEmptyMass() const;
  // A vessel's interface by name, null when there is none.
  static VESSEL* VesselNamed(const char* name);
  // Creates a vessel of `className` at a point of the ship's frame.
  VESSEL* CreateNearShip(const std::string& name, const std::string& className, VECTOR3 local);
  // The ship's mesh at `index` as the host keeps it; null when there is none.
  const sim::MeshEntry* ShipMesh(int index) const;
  // The host's record of a vessel, null when there is none.
  sim::Vessel* Record(const char* name) const;
  // The vessel's position in the ship's frame.
  VECTOR3 InShipFrame(const char* name) const;

  vorkel_test::TempWorld tw;
  CargoManager cargo;
};

}  // namespace cargo_test
