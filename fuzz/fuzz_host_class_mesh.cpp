// Fuzzes the host's class-file and mesh readers: the input up to its first
// zero byte is the class file "config\vessels\FuzzClass.cfg", the rest the
// mesh "Meshes\FuzzMesh.msh" (a class names it with "MeshName = FuzzMesh").
// The class file is read, a vessel of the class is made, stepped, saved, and
// the saved scenario must load again.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz_world.h"
#include "sim/class_file.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  return vorkel_fuzz::HeldModule() ? 0 : 1;  // a class may name the module
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vorkel_test::TempWorld& files = vorkel_fuzz::Files();
  std::string bytes(reinterpret_cast<const char*>(data), size);
  size_t cut = bytes.find('\0');
  files.WriteFile("config\\vessels\\FuzzClass.cfg", bytes.substr(0, cut));
  files.WriteFile("Meshes\\FuzzMesh.msh", cut == std::string::npos ? "" : bytes.substr(cut + 1));
  vorkel_fuzz::RemoveExchangeFiles();
  sim::ClassFile file;
  std::string error;
  bool readable = sim::ReadClassFile("FuzzClass", file, error);
  if (!readable && error.empty()) std::abort();
  {
    vorkel_fuzz::FreshWorld fresh(true);
    if (fresh.ship()) {
      sim::Vessel* ship = fresh.world().FindVessel("Ship");
      sim::Vessel* made = fresh.world().CreateVesselAt("Thing", "FuzzClass", *ship, {5, 0, 5});
      if (made && !readable) std::abort();  // built from a file the reader refuses
      fresh.world().Step();
      fresh.world().Step();
      fresh.world().TakeEvents();
      if (fresh.world().SaveScenario(files.Path("Scenarios\\FuzzClassSaved.scn"), error)) {
        vorkel_fuzz::FreshWorld again(false);
        if (!again.world().LoadScenario(files.Path("Scenarios\\FuzzClassSaved.scn"), error)) {
          std::fprintf(stderr, "a saved scenario does not load again: %s\n", error.c_str());
          std::abort();
        }
      }
    }
  }
  vorkel_fuzz::ResetHeldModule();
  return 0;
}
