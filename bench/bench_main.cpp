// vorkel-bench: every performance figure of the module and the simulated
// host in one run, each beside its budget. See docs/performance.md.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "bench_world.h"
#include "budget.h"
#include "cargo/cargo_manager.h"
#include "crew/crew_manager.h"
#include "crew/module_state.h"
#include "floors.h"
#include "sim/world.h"
#include "support/counting_allocator.h"

namespace vorkel_bench {
namespace {

using Clock = std::chrono::steady_clock;

double NanosSince(Clock::time_point start) {
  return std::chrono::duration<double, std::nano>(Clock::now() - start).count();
}

const double kFrame = 1.0 / 60;  // a 60 Hz frame, s

// ------------------------------------------------------------ post-step

// Per-frame wall times of a world, ns.
using FrameTimes = std::vector<double>;

double Mean(const FrameTimes& t) {
  double sum = 0;
  for (double x : t) sum += x;
  return t.empty() ? 0 : sum / static_cast<double>(t.size());
}

double Median(FrameTimes t) {
  if (t.empty()) return 0;
  std::nth_element(t.begin(), t.begin() + static_cast<long>(t.size() / 2), t.end());
  return t[t.size() / 2];
}

// `frames` whole host frames of `w` (keys, motion, every post-step, the HUD
// draw, deletions, the report), each timed, with its events taken as
// vorkel-sim takes them.
void TimeFrames(CrowdedWorld& w, sim::EventList& events, int frames, FrameTimes& into) {
  w.world().MakeCurrent();
  for (int i = 0; i < frames; ++i) {
    auto start = Clock::now();
    w.world().Step(kFrame);
    into.push_back(NanosSince(start));
    w.world().TakeEvents(events);
  }
}

// The Vorkel's share of the host's frame, as a player feels it: the same
// crowd around a Vorkel and around a generic ship of no module, stepped in
// turn a second (60 frames) at a time for a minute, so that what the machine
// does meanwhile falls on both alike. The mean share is the difference of the
// means; a frame's share is its time less the median frame of the other
// world's second beside it, and the worst frame is the largest of those over
// all 3,600 frames, beside their 99th percentile.
void ModuleShare(Report& report, const std::string& crowdClass, int crowd) {
  CrowdedWorld with("Demo", "Miner1", crowd, crowdClass);
  CrowdedWorld without("", "Ship", crowd, crowdClass);
  sim::EventList events;
  FrameTimes warm;
  TimeFrames(with, events, 120, warm);
  TimeFrames(without, events, 120, warm);
  FrameTimes withTimes, withoutTimes, shares;
  const int kSeconds = 60, kPerSecond = 60;
  for (int s = 0; s < kSeconds; ++s) {
    FrameTimes a, b;
    TimeFrames(with, events, kPerSecond, a);
    TimeFrames(without, events, kPerSecond, b);
    double baseline = Median(b);
    for (double t : a) shares.push_back(t - baseline);
    withTimes.insert(withTimes.end(), a.begin(), a.end());
    withoutTimes.insert(withoutTimes.end(), b.begin(), b.end());
  }
  std::sort(shares.begin(), shares.end());
  double mean = Mean(withTimes) - Mean(withoutTimes);
  double worst = shares.back();
  double p99 = shares[shares.size() * 99 / 100];
  std::string kind = crowdClass.empty()              ? "vessels of the mix"
                     : crowdClass == kCrewClass      ? "crew vessels"
                     : crowdClass == kCargoUnitClass ? "loose cargo units"
                                                     : crowdClass + " vessels";
  std::string at = ", " + std::to_string(crowd) + " " + kind;
  bool budgeted = crowdClass == kCrewClass && (crowd == 100 || crowd == 10000);
  double meanBudget = !budgeted ? 0 : crowd == 10000 ? 50e3 : 1e3;
  double worstBudget = !budgeted ? 0 : crowd == 10000 ? 1e6 : 10e3;
  report.Time("module's share of a host frame, mean" + at, mean, meanBudget);
  report.Time("module's share, worst of 3,600 frames" + at, worst, worstBudget);
  report.Time("module's share, 99th percentile" + at, p99, 0);
  report.Time("host frame without the Vorkel, mean" + at, Mean(withoutTimes), 0);
}

// Heap allocations of the Vorkel's own post-step, called as the host calls it.
void PostStepAllocations(Report& report, int crowd) {
  CrowdedWorld w("Demo", "Miner1", crowd, "");
  w.world().Step(kFrame);
  w.world().TakeEvents();
  VESSEL2* vorkel = static_cast<VESSEL2*>(oapiGetVesselInterface(w.ship()));
  double t = w.world().SimTime();
  auto frame = [&] {
    t += kFrame;
    vorkel->clbkPostStep(t, kFrame, 0);
  };
  for (int i = 0; i < 240; ++i) frame();  // warm-up: buffers at their size
  long before = AllocationCount();
  for (int i = 0; i < 600; ++i) frame();
  double allocs = static_cast<double>(AllocationCount() - before) / 600.0;
  report.Count("post-step allocations per step at " + std::to_string(crowd) + " vessels", allocs,
               0);
}

// ---------------------------------------------------------------- scans

// Time per call of `f`, ns: the best of five rounds of `reps` calls.
template <class F>
double PerCall(int reps, F f) {
  double best = 1e300;
  for (int round = 0; round < 5; ++round) {
    auto start = Clock::now();
    for (int i = 0; i < reps; ++i) f();
    best = std::min(best, NanosSince(start) / reps);
  }
  return best;
}

void Scans(Report& report, int crowd) {
  std::string at = " at " + std::to_string(crowd) + " vessels";
  int reps = std::max(20, 2000000 / (crowd + 1));
  double floorPerVessel = 0;
  {
    ResetCrewModuleState();
    CrowdedWorld w("", "Ship", crowd, "");
    w.world().Step(1.0);  // a step of 1 s: every call scans (every 0.25 s)
    w.world().TakeEvents();
    CrewManager crew;
    if (crew.Init(w.ship()) == 1 && crew.DefineAirlockBox(1, -1, 1, -2, 2, 2, 4) == 1) {
      double scan = PerCall(reps, [&] { crew.ProcessArrivals(); });
      double floor = PerCall(reps, [&] { ArrivalsFloor(w.ship()); });
      report.Ratio("arrivals scan" + at, scan, floor, 1.2);
      floorPerVessel = floor / std::max(crowd, 1);
    }
  }
  ResetCrewModuleState();
  {
    CrowdedWorld w("", "Ship", crowd, "");
    CargoManager cargo;
    if (cargo.Init(w.ship()) == 1) {
      cargo.DeclareCargoSlot(0, _V(0, 0, 1.65), _V(0, 0, 0));
      cargo.SetGrappleRange(50);
      double scan = PerCall(reps, [&] { cargo.GrappleNearestCargo(0); });
      double floor = PerCall(reps, [&] { GrappleFloor(w.ship()); });
      report.Ratio("grapple search" + at, scan, floor, 1.2);
    }
  }
  if (crowd >= 10000) report.Time("floor per vessel" + at, floorPerVessel, 50);
}

// The release-name search with all 399 names taken: after the vessel list
// changed (399 lookups) beside 399 bare lookups, and while it is unchanged.
void ReleaseNames(Report& report, int crowd) {
  std::string at = " at " + std::to_string(crowd) + " vessels";
  CrowdedWorld w("", "Ship", crowd, "");
  sim::Vessel* ship = w.world().FindVessel("Ship");
  std::string error;
  char name[32];
  for (int i = 1; i <= 399; ++i) {
    std::snprintf(name, sizeof name, "CARG%02d", i);
    w.world().CreateVesselAt(name, kGenericClass, *ship, _V(-300, 0, i), &error);
  }
  CargoManager cargo;
  if (cargo.Init(w.ship()) != 1) return;
  cargo.DeclareCargoSlot(0, _V(0, 0, 1.65), _V(0, 0, 0));
  char chosen[64];
  // Each timing comes right after a vessel more at the end (the list
  // changed), for the search and for its floor alike: both start from the
  // caches that a creation leaves.
  double changed = 1e300, floor = 1e300;
  for (int round = 0; round < 400; ++round) {
    std::snprintf(name, sizeof name, "X%d", round);
    w.world().CreateVesselAt(name, kGenericClass, *ship, _V(-400, 0, round), &error);
    auto start = Clock::now();
    if (round % 2)
      cargo.ChooseReleaseName(0, chosen, sizeof chosen);
    else
      ReleaseNameFloor("CARG");
    (round % 2 ? changed : floor) = std::min(round % 2 ? changed : floor, NanosSince(start));
  }
  report.Ratio("release-name search, list changed" + at, changed, floor, 1.2);
  double same = PerCall(100000, [&] { cargo.ChooseReleaseName(0, chosen, sizeof chosen); });
  report.Time("release-name search, list unchanged" + at, same, 0);
}

// ------------------------------------------------------ host frame

// The host's whole frame (keys, motion, every post-step, the HUD draw,
// deletions, the report) and the take of its events into a list kept from
// step to step, as vorkel-sim does: allocations of the steps that report
// nothing and of those that report events.
void HostFrame(Report& report, int crowd) {
  CrowdedWorld w("Demo", "Miner1", crowd, "");
  sim::EventList events;
  for (int i = 0; i < 240; ++i) {
    w.world().Step(kFrame);
    w.world().TakeEvents(events);
  }
  long quiet = 0, busy = 0;
  int quietSteps = 0, busySteps = 0, reported = 0;
  for (int i = 0; i < 3600; ++i) {
    long before = AllocationCount();
    w.world().Step(kFrame);
    w.world().TakeEvents(events);
    long made = AllocationCount() - before;
    if (events.empty()) {
      quiet += made;
      ++quietSteps;
    } else {
      busy += made;
      ++busySteps;
      reported += static_cast<int>(events.size());
    }
  }
  std::string at = " at " + std::to_string(crowd) + " vessels";
  auto count = [&](const char* what, long made, int steps, const std::string& more) {
    report.Count(std::string("host frame allocations per step ") + what + at + " (" +
                     std::to_string(made) + " in " + std::to_string(steps) + " steps" + more + ")",
                 steps ? static_cast<double>(made) / steps : 0, 0);
  };
  count("without events", quiet, quietSteps, "");
  count("with events", busy, busySteps, ", " + std::to_string(reported) + " events");
}

// ------------------------------------------------- simulated time rates

void DemoRate(Report& report) {
  CrowdedWorld w("Demo", "Miner1", 0, "");
  w.world().TakeEvents();
  const int steps = 6000;  // 600 s at the host's default step of 0.1 s
  auto start = Clock::now();
  for (int i = 0; i < steps; ++i) {
    w.world().Step(0.1);
    if (i % 100 == 0) w.world().TakeEvents();
  }
  double wall = NanosSince(start) * 1e-9;
  report.Rate("demo world, 600 s at 0.1 s steps", 600.0 / wall, 100000);
}

// 100 Vorkels with autospawn (every 10 s) on a 10 x 10 grid 200 m apart:
// the release names run out after a few minutes.
void AutospawnRate(Report& report, double step) {
  vorkel_test::TempWorld tw;
  for (const char* f : {"config", "Meshes", "Modules"}) tw.CopyFromSampleWorld(f);
  SettleClassFiles(tw);
  std::string scn =
      "BEGIN_ENVIRONMENT\n  Time 0\nEND_ENVIRONMENT\n"
      "BEGIN_BODY\n  Name Vesta\n  Radius 262700\n  Mass 2.59e20\n"
      "  Position 1e11 -2e10 3e10\n  Orientation 0.3 1.1 -0.4\nEND_BODY\n"
      "BEGIN_FOCUS\n  Ship Miner00\nEND_FOCUS\nBEGIN_SHIPS\n";
  char block[256];
  for (int i = 0; i < 100; ++i) {
    std::snprintf(block, sizeof block,
                  "Miner%02d:Vorkel\n  STATUS Landed Vesta\n  POS %.4f %.4f\n  HEADING 0\n"
                  "  OreTankLevel 100\n  Autospawn 1\n  SpawnTime 10\nEND\n",
                  i, (i % 10) * 0.044, (i / 10) * 0.044);
    scn += block;
  }
  scn += "END_SHIPS\n";
  tw.WriteFile("Scenarios\\Autospawn.scn", scn);
  std::string error;
  if (!tw.world().LoadScenario(tw.Path("Scenarios\\Autospawn.scn"), error)) {
    std::printf("cannot load the autospawn world: %s\n", error.c_str());
    return;
  }
  double slowest = 1e300;
  std::string windows;
  int perWindow = static_cast<int>(60.0 / step + 0.5);
  for (int window = 0; window < 10; ++window) {
    auto start = Clock::now();
    for (int i = 0; i < perWindow; ++i) {
      tw.world().Step(step);
      if (i % 64 == 0) tw.world().TakeEvents();
    }
    double rate = 60.0 / (NanosSince(start) * 1e-9);
    slowest = std::min(slowest, rate);
    char text[32];
    std::snprintf(text, sizeof text, "%s%.0f", window ? " " : "", rate);
    windows += text;
  }
  char label[160];
  std::snprintf(label, sizeof label,
                "100 Vorkels with autospawn, %.4g s steps, slowest 60 s window of 600 s "
                "(%d vessels at the end; windows x: %s)",
                step, static_cast<int>(oapiGetVesselCount()), windows.c_str());
  report.Rate(label, slowest, 100);
}

// --------------------------------------------------- set-up, tear-down

struct BuildAndEnd {
  double setUp, tearDown;  // ns
  long allocations;        // heap allocations of the set-up
};

// Creates `n` vessels of the mix in a fresh world with a first step, then
// ends the world.
BuildAndEnd BuildAndEndWorld(int n) {
  vorkel_test::TempWorld tw;
  PrepareCrowdFiles(tw);
  sim::WorldConfig config;
  config.worldDir = tw.root();
  auto world = std::make_unique<sim::World>(config);
  std::string error;
  world->LoadScenario(tw.Path("Scenarios\\BenchShip.scn"), error);
  sim::Vessel* ship = world->FindVessel("Ship");
  BuildAndEnd r{};
  r.allocations = AllocationCount();
  auto start = Clock::now();
  for (int i = 0; i < n && ship; ++i) {
    std::string cls = CrowdClass("", i);
    world->CreateVesselAt(CrowdName(cls, i), cls, *ship, CrowdPlace(i), &error);
  }
  world->Step(kFrame);
  r.setUp = NanosSince(start);
  r.allocations = AllocationCount() - r.allocations;
  world->TakeEvents();
  start = Clock::now();
  world.reset();
  r.tearDown = NanosSince(start);
  return r;
}

// Each size the best of three worlds, as the scans are the best of rounds.
void SetUpTearDown(Report& report) {
  double setUp2000 = 0, tearDown2000 = 0;
  for (int n : {2000, 2500, 5000, 10000, 20000}) {
    BuildAndEnd best = BuildAndEndWorld(n);
    for (int round = 1; round < 3; ++round) {
      BuildAndEnd r = BuildAndEndWorld(n);
      best.setUp = std::min(best.setUp, r.setUp);
      best.tearDown = std::min(best.tearDown, r.tearDown);
    }
    if (n == 2000) {
      setUp2000 = best.setUp;
      tearDown2000 = best.tearDown;
    }
    std::string at = " at " + std::to_string(n) + " vessels";
    report.Time("set-up" + at, best.setUp, 0);
    if (n == 2000) {
      char text[32];
      std::snprintf(text, sizeof text, "%.1f", static_cast<double>(best.allocations) / n);
      report.Note("heap allocations per vessel created" + at, text);
    }
    report.Time("tear-down" + at, best.tearDown, 0);
    if (n == 20000) {
      report.Ratio("set-up 20,000 against 2,000 vessels", best.setUp, setUp2000, 10);
      report.Ratio("tear-down 20,000 against 2,000 vessels", best.tearDown, tearDown2000, 10);
    }
  }
}

}  // namespace
}  // namespace vorkel_bench

// `vorkel-bench [section...]` runs only the named sections (post-step, scans,
// names, frame, rates, setup); without one it runs them all.
int main(int argc, char** argv) {
  using namespace vorkel_bench;
  auto wanted = [&](const char* section) {
    if (argc < 2) return true;
    for (int i = 1; i < argc; ++i)
      if (std::string(argv[i]) == section) return true;
    return false;
  };
  Report report;
  std::printf("vorkel-bench: %u cores\n", std::thread::hardware_concurrency());
  if (wanted("post-step")) {
    std::printf("\n== the Vorkel's share of whole host frames, 60 Hz\n");
    for (int n : {100, 10000}) ModuleShare(report, kCrewClass, n);
    for (int n : {100, 10000}) ModuleShare(report, kCargoUnitClass, n);
    for (int n : {0, 100, 1000, 10000}) ModuleShare(report, "", n);
    for (int n : {0, 10000}) PostStepAllocations(report, n);
  }
  if (wanted("scans") || wanted("names")) std::printf("\n== scans beside their floors\n");
  if (wanted("scans"))
    for (int n : {100, 1000, 10000}) Scans(report, n);
  if (wanted("names"))
    for (int n : {100, 10000}) ReleaseNames(report, n);
  if (wanted("frame")) {
    std::printf("\n== the host's frame\n");
    for (int n : {0, 100, 1000}) HostFrame(report, n);
  }
  if (wanted("rates")) {
    std::printf("\n== simulated seconds per wall-clock second\n");
    DemoRate(report);
    AutospawnRate(report, 0.1);
    AutospawnRate(report, kFrame);
  }
  if (wanted("setup")) {
    std::printf("\n== set-up and tear-down\n");
    SetUpTearDown(report);
  }
  return report.Summary();
}
