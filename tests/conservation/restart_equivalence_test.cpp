// Restart equivalence: a random run (no faults, no reloads inside) played to T
// straight, and the same events played to t, saved, loaded into a fresh
// world and continued to T, must end alike: the same vessels with their
// classes, rosters, slots, tanks and empty masses, and the same transcript
// after t. Not compared is what the scenario does not hold: the release
// timer, the autospawn schedule and the release place (so keys 7 and 4 are
// not drawn), the HUD message lines (hud events) and the arrivals scan timer
// (so the events end two seconds before T, and a crew vessel's boarding may
// come up to one scan, 0.3 s, earlier or later).
//
// Environment: VORKEL_DRIVER_SEEDS (default 40), VORKEL_DRIVER_FIRST_SEED,
// VORKEL_DRIVER_STEPS (default 200).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <sstream>

#include "random_run.h"

namespace conservation {
namespace {

const double kScanSlack = 0.3;  // s: one scan interval at 0.1 s steps

int EnvInt(const char* name, int fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::atoi(v) : fallback;
}

struct Line {
  double time;
  std::string text;
};

// The transcript after `t`, without the HUD lines the scenario does not hold.
std::vector<Line> After(const std::vector<sim::World::Event>& events, double t) {
  std::vector<Line> out;
  for (const sim::World::Event& e : events)
    if (e.time > t + 1e-9 && e.line.rfind("hud ", 0) != 0) out.push_back({e.time, e.line});
  return out;
}

// Empty when both transcripts hold the same lines in the same order, each
// within one scan of the other's time; else the first difference.
std::string Difference(const std::vector<Line>& straight, const std::vector<Line>& restarted) {
  size_t n = std::max(straight.size(), restarted.size());
  for (size_t i = 0; i < n; ++i) {
    std::ostringstream d;
    if (i >= straight.size() || i >= restarted.size() || straight[i].text != restarted[i].text ||
        std::fabs(straight[i].time - restarted[i].time) > kScanSlack + 1e-9) {
      d << "event " << i << ": straight ";
      if (i < straight.size())
        d << straight[i].time << " " << straight[i].text;
      else
        d << "(none)";
      d << " / restarted ";
      if (i < restarted.size())
        d << restarted[i].time << " " << restarted[i].text;
      else
        d << "(none)";
      return d.str();
    }
  }
  return "";
}

std::string Script(const std::vector<DriverEvent>& events, double step) {
  std::string out;
  for (const DriverEvent& e : events) out += ScriptLine(e, step) + "\n";
  return out;
}

TEST(RestartEquivalence, RandomRunsEndAlikeWhenSavedAndLoadedHalfway) {
  int seeds = EnvInt("VORKEL_DRIVER_SEEDS", 40);
  uint32_t first = static_cast<uint32_t>(EnvInt("VORKEL_DRIVER_FIRST_SEED", 1));
  for (int i = 0; i < seeds; ++i) {
    RunConfig config;
    config.seed = first + static_cast<uint32_t>(i);
    config.layout = config.seed % 3 == 0 ? Layout::Crowd : Layout::Docked;
    config.steps = EnvInt("VORKEL_DRIVER_STEPS", 200);
    config.properties = 0;
    config.faultKinds.clear();
    config.reloads = false;
    config.productions = false;
    config.quietSteps = 20;
    RunResult straight = Play(config, nullptr);

    std::mt19937 rng(config.seed);
    int saveStep = std::uniform_int_distribution<int>(10, config.steps - 30)(rng);
    std::vector<DriverEvent> events;
    DriverEvent reload;
    reload.step = saveStep + 1;
    reload.kind = DriverEvent::Reload;
    reload.a = "Halfway.scn";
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

}  // namespace
}  // namespace conservation
