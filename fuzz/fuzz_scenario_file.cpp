// Fuzzes the host's scenario file reader: the input is a scenario file, read
// into a fresh world (generic, cargo and crew vessel classes are on hand, the
// module's class is not, so the host's own parsing is what runs). A scenario
// that loads is stepped once, saved, and must load again from what was saved.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz_world.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vorkel_test::TempWorld& files = vorkel_fuzz::Files();
  files.WriteFile("Scenarios\\Fuzz.scn", std::string(reinterpret_cast<const char*>(data), size));
  std::string error;
  {
    vorkel_fuzz::FreshWorld fresh(false);
    if (!fresh.world().LoadScenario(files.Path("Scenarios\\Fuzz.scn"), error)) return 0;
    fresh.world().Step();
    fresh.world().TakeEvents();
    if (!fresh.world().SaveScenario(files.Path("Scenarios\\FuzzSaved.scn"), error)) return 0;
  }
  vorkel_fuzz::FreshWorld again(false);
  if (!again.world().LoadScenario(files.Path("Scenarios\\FuzzSaved.scn"), error)) {
    std::fprintf(stderr, "a saved scenario does not load again: %s\n", error.c_str());
    std::abort();
  }
  return 0;
}
