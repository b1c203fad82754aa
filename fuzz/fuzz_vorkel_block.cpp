// Fuzzes the Vorkel's own scenario block through the host: the input lines
// form the block of a Vorkel vessel (its keys, cargo and crew lines, the
// host's standard lines) in a world that keeps the module loaded. The vessel
// is stepped with its HUD drawn, saved, and the saved scenario must load again.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz_world.h"
#include "sim/objects.h"

namespace {

const char kHeader[] =
    "BEGIN_BODY\n  Name Vesta\n  Radius 262700\n  Mass 2.59e20\n"
    "  Position 1e11 -2e10 3e10\n  Orientation 0.3 1.1 -0.4\nEND_BODY\n"
    "BEGIN_FOCUS\n  Ship Miner1\nEND_FOCUS\n"
    "BEGIN_SHIPS\nMiner1:Vorkel\n  STATUS Landed Vesta\n  POS 12.5 -3.25\n  HEADING 45\n";

// Inputs run in one world before it is made afresh: a world keeps the records
// of deleted vessels until it ends, so that their handles stay safe.
const int kInputsPerWorld = 500;

// The world of the run. The module itself is held loaded for the whole run
// (vorkel_fuzz::HeldModule), so that a fresh world does not unload it.
sim::World& VorkelWorld() {
  static sim::World* world = nullptr;
  static int inputs = 0;
  if (!world || ++inputs % kInputsPerWorld == 0) {
    delete world;
    sim::WorldConfig config;
    config.worldDir = vorkel_fuzz::Files().root();
    sim::UseStrictHost(config);  // no kinder than a simulator
    world = new sim::World(config);
  }
  return *world;
}

// Deletes every vessel. A step may create vessels (a unit loaded aboard is set
// down at the first step), so this goes on until the world is empty.
void RemoveAllVessels(sim::World& world) {
  for (int round = 0; round < 8 && !world.Vessels().empty(); ++round) {
    for (sim::Vessel* v : world.Vessels()) world.DeleteVessel(v->name);
    world.Step();
  }
  world.TakeEvents();
  if (!world.Vessels().empty()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  return vorkel_fuzz::HeldModule() ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vorkel_test::TempWorld& files = vorkel_fuzz::Files();
  sim::World& world = VorkelWorld();
  std::string block;
  vorkel_fuzz::ForEachLine(data, size, [&](char* line) {
    std::string text(line);
    if (text.rfind("END", 0) == 0) return;  // the block is the input's alone
    block += "  " + text + "\n";
  });
  files.WriteFile("Scenarios\\FuzzBlock.scn", kHeader + block + "END\nEND_SHIPS\n");
  std::string error;
  if (world.LoadScenario(files.Path("Scenarios\\FuzzBlock.scn"), error)) {
    world.Step();
    world.Step();
    bool saved = world.SaveScenario(files.Path("Scenarios\\FuzzBlockSaved.scn"), error);
    RemoveAllVessels(world);
    if (saved && !world.LoadScenario(files.Path("Scenarios\\FuzzBlockSaved.scn"), error)) {
      std::fprintf(stderr, "a saved Vorkel block does not load again: %s\n", error.c_str());
      std::abort();
    }
  }
  RemoveAllVessels(world);
  vorkel_fuzz::ResetHeldModule();  // every input starts from a freshly loaded module
  vorkel_fuzz::RemoveExchangeFiles();
  return 0;
}
