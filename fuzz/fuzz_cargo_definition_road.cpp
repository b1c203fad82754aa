// Fuzzes a cargo definition file on the whole road of a rock unit: the input
// is "CargoRock.cfg", which the cargo manager reads when the Vorkel produces a
// unit and the host reads to build the released unit. The unit is produced,
// set down, grappled back, the world saved and reloaded, and the unit set
// down again, with the cargo, crew and mass invariants after every step.
#include <cstdint>
#include <string>

#include "vorkel_run.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  return vorkel_fuzz::HeldModule() ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vorkel_test::TempWorld& files = vorkel_fuzz::Files();
  files.WriteFile("config\\vessels\\UCGO\\Cargos\\CargoRock.cfg",
                  std::string(reinterpret_cast<const char*>(data), size));
  files.WriteFile("Scenarios\\FuzzRoad.scn",
                  vorkel_fuzz::MinerScenarioHead() + "  OreTankLevel 100\nEND\nEND_SHIPS\n");
  {
    vorkel_fuzz::VorkelRun run("Scenarios\\FuzzRoad.scn");
    run.Key("7", 0x08);  // produce
    run.Steps(22);       // set down after 10 s
    run.Key("C", 0x2E);  // grapple it back
    run.Steps(2);
    run.Key("8", 0x09);  // the cargo report
    run.Steps(1);
    run.SaveAndReload();       // a unit aboard comes back with the scenario
    run.Key("C", 0x2E, true);  // release
    run.Steps(4);
  }
  vorkel_fuzz::ResetHeldModule();
  return 0;
}
