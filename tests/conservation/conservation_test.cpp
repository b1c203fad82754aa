// Seeded random driver: over the docked layout (Miner1 docked to Miner2,
// Miner3 landed apart, loose units and crew vessels around) and the crowd
// layout (a dozen ships with overlapping airlock boxes and many crew vessels),
// it plays random keys (several in one step, in every order), focus changes,
// crew vessels walked into and out of airlock boxes, docks and undocks, saves
// and reloads into a fresh world, and host faults of every kind, and checks
// after every step the properties of conservation_check.h. A failure prints
// its seed and the shrunk event list as a vorkel-sim script, and keeps the
// start scenario and the script under <build>/conservation-failures/.
//
// Fast by default. Environment:
//   VORKEL_DRIVER_SEEDS=N        seeds per layout (default 250 docked, 80 crowd)
//   VORKEL_DRIVER_FIRST_SEED=N   first seed (default 1); with SEEDS=1 replays one seed
//   VORKEL_DRIVER_STEPS=N        steps of 0.1 s per run (default 200)
//   VORKEL_DRIVER_PROPERTIES=cargo,crew,mass,waiting   properties checked (default all)
//   VORKEL_DRIVER_FAULTS=open,create,mesh,attach,delete|none   fault kinds drawn (default all)
//   VORKEL_DRIVER_EVENTS=again,saveload,delete,create,edit,addon,scanlast,process|none
//   VORKEL_DRIVER_VARIANTS=late,refused,lookalike,flyer,throng|none   start variants drawn
//   VORKEL_DRIVER_SURVEY=1       every seed played, each failing one listed, none shrunk
// Long mode: VORKEL_DRIVER_SEEDS=10000 (see docs/testing.md).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <map>
#include <sstream>

#include "random_run.h"
#include "seed_blocks.h"

namespace conservation {
namespace {

std::string EnvText(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

RunConfig ConfigFromEnvironment(Layout layout) {
  RunConfig c;
  c.layout = layout;
  c.steps = DriverEnvInt("VORKEL_DRIVER_STEPS", 200);
  c.properties = ParseProperties(EnvText("VORKEL_DRIVER_PROPERTIES"));
  std::string events = EnvText("VORKEL_DRIVER_EVENTS");
  c.events = events == "none" ? 0 : ParseEvents(events);
  std::string variants = EnvText("VORKEL_DRIVER_VARIANTS");
  c.variants = variants == "none" ? 0 : ParseVariants(variants);
  std::string faults = EnvText("VORKEL_DRIVER_FAULTS");
  if (faults == "none") {
    c.faultKinds.clear();
  } else if (!faults.empty()) {
    c.faultKinds.clear();
    std::stringstream in(faults);
    std::string kind;
    while (std::getline(in, kind, ',')) c.faultKinds.push_back(kind);
  }
  return c;
}

// Plays the seeds of one layout; the first failure is shrunk and reported.
// A survey (VORKEL_DRIVER_SURVEY=1) plays them all and lists every failing
// seed with the property it broke first, unshrunk.
void DriveSeeds(Layout layout, SeedRange range, const char* label) {
  RunConfig config = ConfigFromEnvironment(layout);
  const int seeds = range.count;
  const uint32_t first = range.first;
  if (seeds <= 0) GTEST_SKIP() << "the environment's seeds are played by block 0";
  bool survey = DriverEnvInt("VORKEL_DRIVER_SURVEY", 0) != 0;
  std::map<std::string, int> broken;
  auto began = std::chrono::steady_clock::now();
  for (int i = 0; i < seeds; ++i) {
    config.seed = first + static_cast<uint32_t>(i);
    // The crowd also runs at 0.3 s steps, where every ship scans in every step.
    if (layout == Layout::Crowd) config.step = config.seed % 2 ? 0.1 : 0.3;
    RunResult run = Play(config, nullptr);
    if (!run.violation) continue;
    if (survey) {
      ++broken[run.violation->property + " " + run.violation->kind];
      std::cout << label << " seed " << config.seed << " step " << run.failStep << ": "
                << run.violation->property << " " << run.violation->kind << ": "
                << run.violation->what << "\n";
      continue;
    }
    std::vector<DriverEvent> shrunk = Shrink(config, run);
    std::string folder = std::string(VORKEL_BINARY_DIR) + "/conservation-failures/" + label +
                         "-seed" + std::to_string(config.seed);
    KeepFailure(folder, config, run, shrunk);
    ADD_FAILURE() << "after " << (i + 1) << " seeds of the " << label << " layout:\n"
                  << Report(config, run, shrunk, folder);
    return;
  }
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  if (!broken.empty()) {
    std::ostringstream counts;
    for (const auto& [what, n] : broken) counts << "  " << n << " seeds: " << what << "\n";
    ADD_FAILURE() << "survey of " << seeds << " seeds of the " << label << " layout in " << seconds
                  << " s:\n"
                  << counts.str();
    return;
  }
  std::cout << seeds << " seeds of the " << label << " layout, " << config.steps
            << " steps each, held in " << seconds << " s\n";
}

// One block of the default seeds each (seed_blocks.h).
class ConservationDriver : public ::testing::TestWithParam<int> {};

TEST_P(ConservationDriver, DockedShipsKeepCargoCrewAndMass) {
  DriveSeeds(Layout::Docked, BlockSeeds(250, GetParam()), "docked");
}

TEST_P(ConservationDriver, CrowdedAirlocksKeepCargoCrewAndMass) {
  DriveSeeds(Layout::Crowd, BlockSeeds(80, GetParam()), "crowd");
}

INSTANTIATE_TEST_SUITE_P(SeedBlock, ConservationDriver, ::testing::Range(0, kSeedBlocks));

}  // namespace
}  // namespace conservation
