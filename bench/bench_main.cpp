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

#if !defined(_WIN32)
#include <unistd.h>
#endif

#include "app/transcript.h"
#include "bench_world.h"
#include "budget.h"
#include "cargo/cargo_manager.h"
#include "crew/crew_manager.h"
#include "crew/module_state.h"
#include "floors.h"
#include "sim/world.h"
#include "support/counting_allocator.h"
#include "vessel/module_state.h"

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

// Time per call of a scan and of its floor, ns: rounds of `reps` calls of
// each in turn (scan round, floor round, ...), each the best of its rounds,
// so that what the machine does meanwhile falls on both alike.
struct ScanAndFloor {
  double scan, floor;
};
template <class F, class G>
ScanAndFloor Interleaved(int reps, F scan, G floor) {
  ScanAndFloor best{1e300, 1e300};
  for (int round = 0; round < 9; ++round) {
    auto start = Clock::now();
    for (int i = 0; i < reps; ++i) scan();
    best.scan = std::min(best.scan, NanosSince(start) / reps);
    start = Clock::now();
    for (int i = 0; i < reps; ++i) floor();
    best.floor = std::min(best.floor, NanosSince(start) / reps);
  }
  return best;
}

void Scans(Report& report, int crowd) {
  std::string at = " at " + std::to_string(crowd) + " vessels";
  int reps = std::max(20, 2000000 / (crowd + 1));
  double floorPerVessel = 0;
  {
    ResetModuleState();
    CrowdedWorld w("", "Ship", crowd, "");
    w.world().Step(1.0);  // a step of 1 s: every call scans (every 0.25 s)
    w.world().TakeEvents();
    CrewManager crew;
    if (crew.Init(w.ship()) == 1 && crew.DefineAirlockBox(1, -1, 1, -2, 2, 2, 4) == 1) {
      ScanAndFloor t = Interleaved(
          reps, [&] { crew.ProcessArrivals(); }, [&] { ArrivalsFloor(w.ship()); });
      report.Ratio("arrivals scan / its floor (time)" + at, t.scan, t.floor, 1.2);
      floorPerVessel = t.floor / std::max(crowd, 1);
    }
  }
  ResetModuleState();
  {
    CrowdedWorld w("", "Ship", crowd, "");
    CargoManager cargo;
    if (cargo.Init(w.ship()) == 1) {
      cargo.DeclareCargoSlot(0, _V(0, 0, 1.65), _V(0, 0, 0));
      cargo.SetGrappleRange(50);
      ScanAndFloor t = Interleaved(
          reps, [&] { cargo.GrappleNearestCargo(0); }, [&] { GrappleFloor(w.ship()); });
      report.Ratio("grapple search / its floor" + at, t.scan, t.floor, 1.2);
    }
  }
  if (crowd >= 10000) report.Time("floor per vessel" + at, floorPerVessel, 50);
}

// The arrivals scan's instructions beside its floor's at `crowd` vessels:
// this program's `calls` form run under callgrind (this machine gives no
// hardware counters), the inclusive counts read from callgrind_annotate.
// Only where valgrind is installed; a note says so otherwise.
void ScanInstructions(Report& report, int crowd) {
#if defined(_WIN32)
  (void)report;
  (void)crowd;
#else
  std::string at = " at " + std::to_string(crowd) + " vessels";
  if (std::system("valgrind --version >/dev/null 2>&1") != 0) {
    report.Note("arrivals scan / its floor (instructions)" + at, "valgrind not installed");
    return;
  }
  char self[4096];
  ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return;
  self[n] = '\0';
  char out[] = "/tmp/vorkel-bench-callgrind-XXXXXX";
  int fd = mkstemp(out);
  if (fd < 0) return;
  close(fd);
  // Both paths are this program's own and a name it made; each is quoted.
  std::string run = "valgrind --tool=callgrind --callgrind-out-file='" + std::string(out) + "' '" +
                    self + "' calls " + std::to_string(crowd) + " >/dev/null 2>&1";
  double scan = 0, floor = 0;
  if (std::system(run.c_str()) == 0) {
    std::string annotate =
        "callgrind_annotate --inclusive=yes '" + std::string(out) + "' 2>/dev/null";
    if (std::FILE* p = popen(annotate.c_str(), "r")) {
      char line[4096];
      while (std::fgets(line, sizeof line, p)) {
        std::string l(line), digits;
        for (char c : l.substr(0, l.find_first_of("(["))) {
          if (c >= '0' && c <= '9') digits += c;
          if (c == ' ' && !digits.empty()) break;
        }
        if (digits.empty()) continue;
        double count = std::atof(digits.c_str());
        if (!scan && l.find("CrewManager::ProcessArrivals()") != std::string::npos) scan = count;
        if (!floor && l.find("vorkel_bench::ArrivalsFloor(") != std::string::npos) floor = count;
      }
      pclose(p);
    }
  }
  std::remove(out);
  if (scan > 0 && floor > 0) {
    char text[96];
    std::snprintf(text, sizeof text, "%.2fx (%.0f vs %.0f per call)", scan / floor, scan / 50,
                  floor / 50);
    report.Line("arrivals scan / its floor (instructions)" + at, text, "<= 1.2x",
                scan <= floor * 1.2);
  } else {
    report.Note("arrivals scan / its floor (instructions)" + at, "callgrind gave no counts");
  }
#endif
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

// The host's frame alone, per vessel: the same crowd of the mix around the
// generic ship of no module, 600 frames at 60 Hz, the mean frame divided by
// the count of vessels.
void HostFramePerVessel(Report& report, int crowd) {
  CrowdedWorld w("", "Ship", crowd, "");
  sim::EventList events;
  FrameTimes times;
  TimeFrames(w, events, 120, times);  // warm-up
  times.clear();
  TimeFrames(w, events, 600, times);
  double budget = crowd >= 100000 ? 25 : 15;
  report.Time("host frame per vessel at " + std::to_string(crowd) + " vessels (frame " +
                  std::to_string(static_cast<int>(Mean(times) / 1e3)) + " us)",
              Mean(times) / (crowd + 1), budget);
}

// vorkel-sim's transcript: the host's events of every step written through
// app::Transcript (into a scratch file), as `vorkel-sim run` writes them;
// heap allocations of the writing, in the steps that wrote lines.
void TranscriptAllocations(Report& report) {
  CrowdedWorld w("Demo", "Miner1", 100, "");
  std::FILE* out = std::tmpfile();
  if (!out) return;
  app::Transcript transcript(out);
  const std::vector<DWORD> noModifiers;
  long made = 0;
  int busySteps = 0;
  for (int i = 0; i < 3840; ++i) {
    // Now and then a key: events of several kinds, HUD rows that change.
    if (i % 300 == 0) {
      bool mine = i % 600 == 0;
      w.world().QueueKey(mine ? "6" : "8", mine ? OAPI_KEY_6 : OAPI_KEY_8, noModifiers);
    }
    w.world().Step(kFrame);
    long at = std::ftell(out);
    long before = AllocationCount();
    transcript.TakeEvents(w.world());
    long after = AllocationCount();
    if (i < 240 || std::ftell(out) == at) continue;  // warm-up, or nothing written
    made += after - before;
    ++busySteps;
  }
  std::fclose(out);
  report.Count("vorkel-sim transcript: allocations per step that writes lines (" +
                   std::to_string(made) + " in " + std::to_string(busySteps) + " steps)",
               busySteps ? static_cast<double>(made) / busySteps : 0, 0);
}

// 100,000 vessels of the mix around the Vorkel of the Demo scenario, 10 s
// of simulated time at 60 Hz (every arrivals scan looks at them all).
void HundredThousandAround(Report& report) {
  CrowdedWorld w("Demo", "Miner1", 100000, "");
  sim::EventList events;
  FrameTimes warm;
  TimeFrames(w, events, 60, warm);
  FrameTimes times;
  auto start = Clock::now();
  TimeFrames(w, events, 600, times);
  double wall = NanosSince(start) * 1e-9;
  std::sort(times.begin(), times.end());
  char label[160];
  std::snprintf(label, sizeof label,
                "100,000 vessels with one Vorkel, 60 Hz (frame median %.2f ms, worst %.2f ms)",
                times[times.size() / 2] / 1e6, times.back() / 1e6);
  report.Rate(label, 10.0 / wall, 10);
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

// Each size the best of three worlds (two of the largest), as the scans
// are the best of rounds.
void SetUpTearDown(Report& report) {
  BuildAndEnd at20000{};
  BuildAndEnd at2000{};
  for (int n : {2000, 20000, 200000}) {
    BuildAndEnd best = BuildAndEndWorld(n);
    for (int round = 1; round < (n >= 200000 ? 2 : 3); ++round) {
      BuildAndEnd r = BuildAndEndWorld(n);
      best.setUp = std::min(best.setUp, r.setUp);
      best.tearDown = std::min(best.tearDown, r.tearDown);
    }
    std::string at = " at " + std::to_string(n) + " vessels";
    report.Time("set-up" + at, best.setUp, 0);
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(best.allocations) / n);
    report.Note("heap allocations per vessel created" + at, text);
    report.Time("tear-down" + at, best.tearDown, 0);
    if (n == 2000) at2000 = best;
    if (n == 20000) {
      at20000 = best;
      char ratios[64];
      std::snprintf(ratios, sizeof ratios, "%.2fx / %.2fx", best.setUp / at2000.setUp,
                    best.tearDown / at2000.tearDown);
      report.Note("set-up / tear-down, 20,000 against 2,000 vessels", ratios);
    }
    if (n == 200000) {
      report.Ratio("set-up 200,000 against 20,000 vessels", best.setUp, at20000.setUp, 10);
      report.Ratio("tear-down 200,000 against 20,000 vessels", best.tearDown, at20000.tearDown, 10);
    }
  }
}

}  // namespace
}  // namespace vorkel_bench

// `vorkel-bench [section...]` runs only the named sections (post-step, scans,
// names, frame, rates, setup); without one it runs them all.
// `vorkel-bench world N [R]` only builds and ends R worlds of N vessels;
// `vorkel-bench calls N` only runs the arrivals scan and its floor.
int main(int argc, char** argv) {
  using namespace vorkel_bench;
  auto wanted = [&](const char* section) {
    if (argc < 2) return true;
    for (int i = 1; i < argc; ++i)
      if (std::string(argv[i]) == section) return true;
    return false;
  };
  // `vorkel-bench world N [R]`: R worlds of N vessels of the mix built and
  // ended, for a profiler (perf record) to compare sizes.
  if (argc >= 3 && std::string(argv[1]) == "world") {
    int n = std::atoi(argv[2]), rounds = argc >= 4 ? std::atoi(argv[3]) : 1;
    for (int r = 0; r < rounds; ++r) {
      BuildAndEnd t = BuildAndEndWorld(n);
      std::printf("%d vessels: set-up %.2f ms, tear-down %.2f ms\n", n, t.setUp / 1e6,
                  t.tearDown / 1e6);
    }
    return 0;
  }
  // `vorkel-bench calls N`: 50 arrivals scans and 50 of their floors at N
  // vessels, for an instruction count (valgrind --tool=callgrind; the scans
  // section runs it so).
  if (argc >= 3 && std::string(argv[1]) == "calls") {
    ResetCrewModuleState();
    CrowdedWorld w("", "Ship", std::atoi(argv[2]), "");
    w.world().Step(1.0);  // a step of 1 s: every call scans
    w.world().TakeEvents();
    CrewManager crew;
    if (crew.Init(w.ship()) != 1 || crew.DefineAirlockBox(1, -1, 1, -2, 2, 2, 4) != 1) return 1;
    for (int i = 0; i < 50; ++i) {
      crew.ProcessArrivals();
      ArrivalsFloor(w.ship());
    }
    return 0;
  }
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
  if (wanted("scans")) {
    for (int n : {100, 1000, 10000}) Scans(report, n);
    for (int n : {100, 1000, 10000}) ScanInstructions(report, n);
  }
  if (wanted("names"))
    for (int n : {100, 10000}) ReleaseNames(report, n);
  if (wanted("frame")) {
    std::printf("\n== the host's frame\n");
    for (int n : {0, 100, 1000}) HostFrame(report, n);
    for (int n : {10000, 100000}) HostFramePerVessel(report, n);
    TranscriptAllocations(report);
  }
  if (wanted("rates")) {
    std::printf("\n== simulated seconds per wall-clock second\n");
    DemoRate(report);
    HundredThousandAround(report);
    AutospawnRate(report, 0.1);
    AutospawnRate(report, kFrame);
  }
  if (wanted("setup")) {
    std::printf("\n== set-up and tear-down\n");
    SetUpTearDown(report);
  }
  return report.Summary();
}
