// Restart equivalence: a random run (no faults; the events of
// KeepRestartEquivalent, reloads of every way among them) played to T
// straight, and the same events played to t, saved, loaded into a fresh
// world and continued to T, must end alike: the same vessels with their
// classes, rosters, slots, tanks and empty masses, and the same transcript
// after t. Not compared is what the scenario does not hold: the release
// timer, the autospawn schedule and the release place (so keys 7 and 4 are
// not drawn), the HUD message lines (hud events) and the arrivals scan timer
// (so the events end two seconds before T, and a crew vessel's boarding may
// come up to one scan, 0.3 s, earlier or later, and so change places with
// the lines near it).
//
// Environment: VORKEL_DRIVER_SEEDS (default 40), VORKEL_DRIVER_FIRST_SEED,
// VORKEL_DRIVER_STEPS (default 200).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <sstream>

#include "app/event_text.h"
#include "random_run.h"
#include "restart_events.h"
#include "seed_blocks.h"

namespace conservation {
namespace {

const double kScanSlack = 0.3;  // s: one scan interval at 0.1 s steps

struct Line {
  double time;
  std::string text;
};

// The transcript after `t`, without the HUD lines the scenario does not hold,
// without the debug line (an add-on's notice, shown anew for some seconds of
// the system's clock whenever a ship is set up without it, as after a load)
// and without the focus lines: an arrival from EVA gives the focus to the
// ship, so whether a focus change shows as a line of its own depends on the
// scan timer's phase as well.
std::vector<Line> After(const std::vector<sim::World::Event>& events, double t) {
  std::vector<Line> out;
  for (const sim::World::Event& e : events) {
    if (e.time <= t + 1e-9) continue;
    if (e.kind == sim::EventKind::Hud || e.kind == sim::EventKind::Debug ||
        e.kind == sim::EventKind::Focus)
      continue;
    out.push_back({e.time, app::EventText(e)});
  }
  return out;
}

// Empty when both transcripts hold the same lines, each matched with one of
// the other's of the same text within one scan of its time (so lines whose
// time the scan timer shifts may also change places); else the first line
// without a match.
std::string Difference(const std::vector<Line>& straight, const std::vector<Line>& restarted) {
  std::vector<bool> used(restarted.size(), false);
  for (const Line& line : straight) {
    bool found = false;
    for (size_t j = 0; j < restarted.size() && !found; ++j) {
      if (used[j] || restarted[j].text != line.text) continue;
      if (std::fabs(restarted[j].time - line.time) > kScanSlack + 1e-9) continue;
      used[j] = found = true;
    }
    if (!found) {
      std::ostringstream d;
      d << "straight " << line.time << " " << line.text << ": not in the restarted run";
      return d.str();
    }
  }
  for (size_t j = 0; j < restarted.size(); ++j) {
    if (used[j]) continue;
    std::ostringstream d;
    d << "restarted " << restarted[j].time << " " << restarted[j].text
      << ": not in the straight run";
    return d.str();
  }
  return "";
}

std::string Script(const std::vector<DriverEvent>& events, double step) {
  std::string out;
  for (const DriverEvent& e : events) out += ScriptLine(e, step) + "\n";
  return out;
}

// One block of the default seeds each (seed_blocks.h).
class RestartEquivalence : public ::testing::TestWithParam<int> {};

TEST_P(RestartEquivalence, RandomRunsEndAlikeWhenSavedAndLoadedHalfway) {
  const SeedRange range = BlockSeeds(40, GetParam());
  if (range.count <= 0) GTEST_SKIP() << "the environment's seeds are played by block 0";
  const int seeds = range.count;
  const uint32_t first = range.first;
  for (int i = 0; i < seeds; ++i) {
    RunConfig config;
    config.seed = first + static_cast<uint32_t>(i);
    config.layout = config.seed % 3 == 0 ? Layout::Crowd : Layout::Docked;
    config.steps = DriverEnvInt("VORKEL_DRIVER_STEPS", 200);
    config.properties = 0;
    config.quietSteps = 20;
    KeepRestartEquivalent(config);
    RunResult straight = Play(config, nullptr);

    std::mt19937 rng(config.seed);
    int saveStep = std::uniform_int_distribution<int>(10, config.steps - 30)(rng);
    std::vector<DriverEvent> events;
    DriverEvent reload = HalfwayReload(straight.played, saveStep + 1);
    bool placed = false;
    for (const DriverEvent& e : straight.played) {
      if (!placed && e.step > saveStep) events.push_back(reload), placed = true;
      events.push_back(e);
    }
    if (!placed) events.push_back(reload);
    RunResult restarted = Play(config, &events);

    double t = saveStep * config.step;
    std::string transcript =
        Difference(After(straight.transcript, t), After(restarted.transcript, t));
    EXPECT_EQ(straight.finalState, restarted.finalState)
        << "seed " << config.seed << ", saved and loaded at " << t << " s; events:\n"
        << Script(events, config.step);
    EXPECT_EQ(transcript, "") << "seed " << config.seed << ", saved and loaded at " << t
                              << " s; events:\n"
                              << Script(events, config.step);
    if (HasFailure()) return;
  }
}

INSTANTIATE_TEST_SUITE_P(SeedBlock, RestartEquivalence, ::testing::Range(0, kSeedBlocks));

}  // namespace
}  // namespace conservation
