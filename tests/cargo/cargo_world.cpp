/*
 * Builds the small simulated world in which the cargo tests run a CargoManager against a ship. The
 * constructor only writes files: the add-on's probe file, a ship class, a mesh and a cargo
 * definition. LoadShip then writes and loads a scenario with one vessel named Ship, and
 * SetUpManager hands that vessel to the manager, so they must run in this order. The remaining
 * helpers find vessels by name, through the host's calls or in the simulator's own records, and
 * those that use the ship's interface need LoadShip to have succeeded.
 */
#include "cargo_world.h"

#include <cstdio>
#include <sstream>

namespace cargo_test {

namespace {

const char kShipClass[] =
    "; a plain ship for the cargo tests: centre 2 m above the ground\n"
    "Mass = 1500\n"
    "Size = 4\n"
    "TouchdownPoints = 0 -2 2  -1 -2 -1.5  1 -2 -1.5\n";

const char kBody[] =
    "BEGIN_ENVIRONMENT\n  Time 0\nEND_ENVIRONMENT\n"
    "BEGIN_BODY\n  Name Vesta\n  Radius 262700\n  Mass 2.59e20\n"
    "  Position 1e11 -2e10 3e10\n  Orientation 0.3 1.1 -0.4\nEND_BODY\n"
    "BEGIN_FOCUS\n  Ship Ship\nEND_FOCUS\n";

}  // namespace

std::string Definition(const std::string& mesh, double mass, const std::string& extra) {
  std::ostringstream s;
  // With 17 significant digits a double reads back unchanged; the default of 6 would round a mass
  // such as 1234.567.
  s.precision(17);
  // The attachment point lies 0.5 m below the unit's centre and faces down. `extra` goes last,
  // after a complete definition.
  s << "; a cargo unit of the tests\n"
    << "MeshName = " << mesh << "\n"
    << "UcDescription = Test unit\n"
    << "Mass = " << mass << "\n"
    << "BEGIN_ATTACHMENT\n"
    << "P 0 -0.5 0  0 -1 0  0 0 1  UCGOCG\n"
    << "END_ATTACHMENT\n"
    << extra;
  return s.str();
}

CargoWorld::CargoWorld(const sim::WorldConfig& config) : tw(config) {
  // Init looks for this file to decide whether the add-on is installed; tests remove it to get an
  // inactive manager.
  tw.WriteFile("Meshes\\UniversalCars\\bin\\ConfigDarkScreen.msh", "VORKEL-MESH 1\nGROUPS 1\n");
  tw.WriteFile("config\\vessels\\TestShip.cfg", kShipClass);
  WriteMesh("TestRock");
  WriteDefinition("TestRock", Definition("TestRock", kRockMass));
}

// `arot` matters only in flight; a landed ship takes its attitude from the heading.
void CargoWorld::LoadShip(bool landed, VECTOR3 arot) {
  std::ostringstream s;
  s.precision(17);
  s << kBody << "BEGIN_SHIPS\nShip:TestShip\n";
  if (landed) {
    s << "  STATUS Landed Vesta\n  POS 12.5 -3.25\n  HEADING 45\n";
  } else {
    // This position is about 263510 m from Vesta's centre, some 810 m above its radius of 262700
    // m.
    s << "  STATUS Orbiting Vesta\n  RPOS 1000 263500 -2000\n  RVEL 0 0 0\n"
      << "  AROT " << arot.x << " " << arot.y << " " << arot.z << "\n";
  }
  s << "END\nEND_SHIPS\n";
  tw.WriteFile("Scenarios\\CargoTest.scn", s.str());
  std::string error;
  ASSERT_TRUE(tw.world().LoadScenario(tw.Path("Scenarios\\CargoTest.scn"), error)) << error;
  ASSERT_NE(Ship(), nullptr);
}

void CargoWorld::SetUpManager(VECTOR3 slot0Rotation) {
  // Init has to come first, since a slot declared before it is dropped and switches the manager
  // off.
  ASSERT_EQ(cargo.Init(ShipHandle()), 1);
  cargo.DeclareCargoSlot(0, _V(0, 0, 1.65), slot0Rotation);
  cargo.SetCargoMassLimit(10000000);
  cargo.SetGrappleRange(50);
  for (int slot = 0; slot < 6; ++slot) cargo.SetSlotMeshMode(slot, 3);
}

void CargoWorld::WriteDefinition(const std::string& name, const std::string& text) {
  tw.WriteFile("config\\vessels\\UCGO\\Cargos\\" + name + ".cfg", text);
}

void CargoWorld::WriteMesh(const std::string& name) {
  tw.WriteFile("Meshes\\" + name + ".msh", "VORKEL-MESH 1\nGROUPS 1\n");
}

OBJHANDLE CargoWorld::ShipHandle() const {
  return oapiGetObjectByName("Ship");
}

VESSEL* CargoWorld::Ship() const {
  return VesselNamed("Ship");
}

double CargoWorld::ShipEmptyMass() const {
  return Ship()->GetEmptyMass();
}

VESSEL* CargoWorld::VesselNamed(const char* name) {
  OBJHANDLE h = oapiGetObjectByName(name);
  return h ? oapiGetVesselInterface(h) : nullptr;
}

// `local` is an offset in metres in the ship's frame. A refused creation is also recorded as a
// test failure, while a ship not yet loaded just gives null.
VESSEL* CargoWorld::CreateNearShip(const std::string& name, const std::string& className,
                                   VECTOR3 local) {
  sim::Vessel* ship = tw.world().FindVessel("Ship");
  if (!ship) return nullptr;
  std::string error;
  if (!tw.world().CreateVesselAt(name, className, *ship, local, &error)) {
    ADD_FAILURE() << "cannot create " << name << ": " << error;
    return nullptr;
  }
  return VesselNamed(name.c_str());
}

sim::Vessel* CargoWorld::Record(const char* name) const {
  // The cast lets const helpers reach the non-const world(); the fixture's own world is not a
  // const object.
  return const_cast<vorkel_test::TempWorld&>(tw).world().FindVessel(name);
}

const sim::MeshEntry* CargoWorld::ShipMesh(int index) const {
  sim::Vessel* ship = Record("Ship");
  if (!ship) return nullptr;
  auto it = ship->meshes.find(static_cast<UINT>(index));
  // The pointer leads into the ship's own mesh table, so look it up again after the meshes change.
  return it == ship->meshes.end() ? nullptr : &it->second;
}

VECTOR3 CargoWorld::InShipFrame(const char* name) const {
  VECTOR3 global{0, 0, 0}, local{0, 0, 0};
  OBJHANDLE h = oapiGetObjectByName(name);
  // For an unknown name the global origin is converted instead, so a test should know that the
  // vessel exists.
  if (h) oapiGetGlobalPos(h, &global);
  Ship()->Global2Local(global, local);
  return local;
}

}  // namespace cargo_test
