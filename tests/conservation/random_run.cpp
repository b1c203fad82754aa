#include "random_run.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>

#include "sim/objects.h"
#include "vessel/vorkel.h"

namespace conservation {

namespace {

// What a replay in vorkel-sim must set for the host to run as the driver's.
std::string StrictHostSettings() {
  sim::WorldConfig config;
  sim::UseStrictHost(config);
  return sim::StrictHostSettings(config);
}

const char* const kOpenPatterns[] = {"*Cargos*", "*UMmutmp.cfg", "*UMmutmpT.cfg", "*UMmu*", ""};
const int kDwellSteps = 5;       // a walked crew vessel stands still at least this long, so
                                 // every ship's scan sees where it stands
const int kMaxReloads = 2;       // per run
const int kShrinkReplays = 400;  // most replays one shrink may take
const int kShrinkSlack = 20;     // steps a replay may run past the original failure

DriverEvent Event(int step, DriverEvent::Kind kind, const std::string& a,
                  const std::string& b = "") {
  DriverEvent e;
  e.step = step;
  e.kind = kind;
  e.a = a;
  e.b = b;
  return e;
}

struct Generator {
  Generator(const RunConfig& c) : config(c), rng(c.seed) {}

  double U(double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng); }
  int I(int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng); }
  bool Chance(double p) { return U(0, 1) < p; }

  std::vector<std::string> Ships(sim::World& w) {
    std::vector<std::string> out;
    for (sim::Vessel* v : w.Vessels())
      if (v->className == "Vorkel") out.push_back(v->name);
    return out;
  }
  std::vector<std::string> Walkers(sim::World& w, int step) {
    std::vector<std::string> out;
    for (sim::Vessel* v : w.Vessels()) {
      if (v->className != "UMmu" || v->name.rfind("UMmu_", 0) != 0) continue;
      auto last = placedAt.find(v->name);
      if (last == placedAt.end() || step - last->second >= kDwellSteps) out.push_back(v->name);
    }
    return out;
  }

  DriverEvent Place(const std::string& walker, const std::string& ship, int step) {
    DriverEvent e = Event(step, DriverEvent::Place, walker, ship);
    bool crowd = config.layout == Layout::Crowd;
    if (Chance(0.6)) {
      // Inside the box; in the crowd near the ring's centre, inside many boxes.
      e.at = crowd ? _V(U(-1.5, 1.5), 0, U(4, 6.5)) : _V(U(-2.5, 2.5), 0, U(-6, 6));
    } else if (!crowd) {
      e.at = _V((Chance(0.5) ? 1 : -1) * U(4, 9), 0, U(-8, 8));
    } else {
      e.at = _V(U(-3, 3), 0, -U(11, 16));  // behind the ship, beyond every box
    }
    placedAt[walker] = step;
    return e;
  }

  DriverEvent FaultEvent(int step) {
    DriverEvent e = Event(step, DriverEvent::Fault,
                          config.faultKinds[I(0, static_cast<int>(config.faultKinds.size()) - 1)]);
    e.count = I(1, 3);
    if (e.a == "open") e.b = kOpenPatterns[I(0, 4)];
    return e;
  }

  // The events before `step`, drawn from what the world shows now.
  std::vector<DriverEvent> Draw(sim::World& w, int step) {
    std::vector<DriverEvent> out;
    if (step > config.steps - config.quietSteps || !Chance(0.4)) return out;
    if (config.reloads && reloads < kMaxReloads && Chance(0.01)) {
      ++reloads;
      out.push_back(Event(step, DriverEvent::Reload, "Reload" + std::to_string(step) + ".scn"));
    }
    std::vector<std::string> ships = Ships(w);
    if (ships.empty()) return out;
    bool six = false, seven = false;
    int n = I(1, 5);
    for (int i = 0; i < n; ++i) {
      int kind = I(0, 99);
      if (kind < 50) {
        std::string key = kKeyLabels[I(0, 6)];
        if (!config.productions && (key == "4" || key == "7")) key = "8";
        // A tank's change tells the productions only without mining in the same step.
        if ((key == "6" && seven) || (key == "7" && six)) key = "8";
        six |= key == "6";
        seven |= key == "7";
        out.push_back(Event(step, DriverEvent::Key, key));
      } else if (kind < 78) {
        std::vector<std::string> walkers = Walkers(w, step);
        int group = config.layout == Layout::Crowd && Chance(0.25) ? I(4, 16) : 1;
        for (int g = 0; g < group && !walkers.empty(); ++g) {
          int pick = I(0, static_cast<int>(walkers.size()) - 1);
          out.push_back(
              Place(walkers[pick], ships[I(0, static_cast<int>(ships.size()) - 1)], step));
          walkers.erase(walkers.begin() + pick);
        }
      } else if (kind < 88) {
        out.push_back(
            Event(step, DriverEvent::Focus, ships[I(0, static_cast<int>(ships.size()) - 1)]));
      } else if (kind < 93 && config.layout == Layout::Docked) {
        sim::Vessel* a = w.FindVessel("Miner1");
        VESSEL* v = a ? oapiGetVesselInterface(a) : nullptr;
        bool docked = v && v->GetDockStatus(v->GetDockHandle(0)) != nullptr;
        out.push_back(docked ? Event(step, DriverEvent::Undock, "Miner1")
                             : Event(step, DriverEvent::Dock, "Miner1", "Miner2"));
      } else if (!config.faultKinds.empty()) {
        out.push_back(FaultEvent(step));
      }
    }
    return out;
  }

  const RunConfig& config;
  std::mt19937 rng;
  std::map<std::string, int> placedAt;
  int reloads = 0;
};

// The 6 keys each ship took in the step, from the host's report.
void CountMiningKeys(const std::vector<sim::World::Event>& events, StepInput& in) {
  for (const sim::World::Event& e : events) {
    if (e.kind == sim::EventKind::Key && e.label == "6") ++in.miningKeys[e.vessel];
  }
}

bool SameFault(const std::optional<Violation>& v, const Violation& wanted) {
  return v && v->property == wanted.property && v->kind == wanted.kind;
}

}  // namespace

std::string WorldState(sim::World& world) {
  std::map<std::string, std::string> lines;
  for (sim::Vessel* v : world.Vessels()) {
    VESSEL* iface = oapiGetVesselInterface(v);
    if (!iface) continue;
    char text[400];
    std::snprintf(text, sizeof text, " empty %.6f", iface->GetEmptyMass());
    std::string line = v->name + " " + v->className + text;
    if (v->className == "Vorkel") {
      // Every vessel of the class is the module's Vorkel object.
      const Vorkel* ship = static_cast<const Vorkel*>(iface);
      std::snprintf(text, sizeof text, " tank %g", ship->oreLevel);
      line += text;
      for (int i = 0; i < ship->crew.crewCount && i < kMaxCrew; ++i) {
        const CrewMember& m = ship->crew.roster[i];
        std::snprintf(text, sizeof text, " crew %s-%s-%d-%d-%g", m.roleCode, m.name, m.age, m.pulse,
                      m.weight);
        line += text;
      }
      for (const CargoSlot& slot : ship->cargo.slots) {
        if (!slot.occupied) continue;
        std::snprintf(text, sizeof text, " slot %s %g", slot.cargoName, slot.mass);
        line += text;
      }
    }
    lines[v->name] = line;
  }
  std::string out;
  for (const auto& [name, line] : lines) out += line + "\n";
  return out;
}

RunResult Play(const RunConfig& config, const std::vector<DriverEvent>* given, int stopAt) {
  RunResult r;
  Generator gen(config);
  DriverWorld dw(MakeStart(config.layout, config.seed), config.step, config.seed);
  {
    std::ifstream in(dw.StartScenario());
    std::ostringstream s;
    s << in.rdbuf();
    r.startScenario = s.str();
  }
  ConservationCheck check(MakeStart(config.layout, config.seed), config.properties);
  dw.world().TakeEvents();
  r.violation = check.AfterLoad(dw.world().SimTime());
  size_t next = 0;
  int last = stopAt > 0 ? std::min(stopAt, config.steps) : config.steps;
  for (int step = 1; step <= last && !r.violation; ++step) {
    std::vector<DriverEvent> now;
    if (given) {
      while (next < given->size() && (*given)[next].step == step) now.push_back((*given)[next++]);
    } else {
      now = gen.Draw(dw.world(), step);
    }
    StepInput in;
    for (const DriverEvent& e : now) {
      if (e.kind == DriverEvent::Reload) {
        std::string error;
        if (!dw.SaveAndReload(e.a, error)) {
          r.violation = Violation{"reload", "refused", error};
          break;
        }
        r.played.push_back(e);
        for (auto& ev : dw.world().TakeEvents()) r.transcript.push_back(ev);
        r.violation = check.AfterLoad(dw.world().SimTime());
        if (r.violation) break;
        continue;
      }
      if (!Apply(dw.world(), e)) continue;
      r.played.push_back(e);
    }
    if (r.violation) {
      r.failStep = step;
      break;
    }
    int pendingBefore = dw.world().PendingFaults();
    dw.world().Step(config.step);
    in.faults = pendingBefore - dw.world().PendingFaults();
    std::vector<sim::World::Event> events = dw.world().TakeEvents();
    CountMiningKeys(events, in);
    r.transcript.insert(r.transcript.end(), events.begin(), events.end());
    r.violation = check.AfterStep(dw.world().SimTime(), in);
    if (r.violation) r.failStep = step;
  }
  r.finalState = WorldState(dw.world());
  return r;
}

// Delta debugging over the played events: drop ever smaller chunks while the
// replay still breaks the same property.
std::vector<DriverEvent> Shrink(const RunConfig& config, const RunResult& failed) {
  std::vector<DriverEvent> events = failed.played;
  if (!failed.violation) return events;
  int stopAt = failed.failStep + kShrinkSlack;
  int replays = 0;
  auto stillFails = [&](const std::vector<DriverEvent>& list) {
    ++replays;
    return SameFault(Play(config, &list, stopAt).violation, *failed.violation);
  };
  size_t parts = 2;
  while (!events.empty() && replays < kShrinkReplays) {
    size_t chunk = (events.size() + parts - 1) / parts;
    bool dropped = false;
    for (size_t start = 0; start < events.size() && replays < kShrinkReplays; start += chunk) {
      std::vector<DriverEvent> rest(events.begin(), events.begin() + start);
      rest.insert(rest.end(), events.begin() + std::min(events.size(), start + chunk),
                  events.end());
      if (stillFails(rest)) {
        events = rest;
        parts = std::max<size_t>(parts - 1, 2);
        dropped = true;
        break;
      }
    }
    if (dropped) continue;
    if (chunk <= 1) break;
    parts = std::min(events.size(), parts * 2);
  }
  // The events that the final replay carried out.
  return Play(config, &events, stopAt).played;
}

std::string Report(const RunConfig& config, const RunResult& failed,
                   const std::vector<DriverEvent>& shrunk, const std::string& savedTo) {
  RunResult again = Play(config, &shrunk, failed.failStep + kShrinkSlack);
  const RunResult& shown = again.violation ? again : failed;
  std::ostringstream out;
  char head[200];
  std::snprintf(head, sizeof head,
                "# seed %u, layout %s, step %.2f s: %s broken after step %d (%.2f s)\n",
                config.seed, config.layout == Layout::Docked ? "docked" : "crowd", config.step,
                shown.violation->property.c_str(), shown.failStep, shown.failStep * config.step);
  out << head << "# " << shown.violation->what << "\n";
  out << "# " << failed.played.size() << " events played, " << shrunk.size()
      << " after shrinking\n";
  if (!savedTo.empty())
    out << "# replay: " << StrictHostSettings() << "vorkel-sim run " << savedTo
        << "/Start.scn --step " << config.step << " --seed " << config.seed << " --script "
        << savedTo << "/shrunk.script --until " << shown.failStep * config.step << "\n";
  for (const DriverEvent& e : shrunk) out << ScriptLine(e, config.step) << "\n";
  return out.str();
}

void KeepFailure(const std::string& folder, const RunConfig& config, const RunResult& failed,
                 const std::vector<DriverEvent>& shrunk) {
  std::filesystem::create_directories(folder);
  std::ofstream(folder + "/Start.scn") << failed.startScenario;
  std::ofstream script(folder + "/shrunk.script");
  for (const DriverEvent& e : shrunk) script << ScriptLine(e, config.step) << "\n";
  std::ofstream whole(folder + "/played.script");
  for (const DriverEvent& e : failed.played) whole << ScriptLine(e, config.step) << "\n";
}

}  // namespace conservation
