// The random events of a run: keys, walks, docking, reloads of every kind,
// saves kept for later, the script's creates and deletes, changed
// definitions and host faults, with more of them while a hand-over is under way.
#include "event_draw.h"

#include <algorithm>
#include <map>
#include <random>
#include <string>

#include "sim/objects.h"

namespace conservation {

namespace {

const char* const kOpenPatterns[] = {"*Cargos*", "*UMmutmp.cfg", "*UMmutmpT.cfg", "*UMmu*", ""};
const char* const kCargoNames[] = {"CargoRock", "CargoBox", "CargoFuel"};
const int kDwellSteps = 5;  // a walked crew vessel stands still at least this long, so
                            // every ship's scan sees where it stands
const int kMaxReloads = 4;  // per run
const int kMaxSaves = 3;    // saves kept for a later load, per run

DriverEvent Event(int step, DriverEvent::Kind kind, const std::string& a,
                  const std::string& b = "") {
  DriverEvent e;
  e.step = step;
  e.kind = kind;
  e.a = a;
  e.b = b;
  return e;
}

}  // namespace

struct EventDraw::State {
  explicit State(const RunConfig& c) : config(c), rng(c.seed) {}

  double U(double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng); }
  int I(int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng); }
  bool Chance(double p) { return U(0, 1) < p; }
  bool On(unsigned family) const { return (config.events & family) != 0; }
  template <typename T>
  const T& Pick(const std::vector<T>& from) {
    return from[static_cast<size_t>(I(0, static_cast<int>(from.size()) - 1))];
  }

  std::vector<std::string> Ships(sim::World& w) {
    std::vector<std::string> out;
    for (sim::Vessel* v : w.Vessels())
      if (IsShipClass(v->className)) out.push_back(v->name);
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

  VECTOR3 Spot(bool inBox) {
    bool crowd = config.layout == Layout::Crowd;
    if (inBox) {
      // Inside the box; in the crowd near the ring's centre, inside many boxes.
      return crowd ? _V(U(-1.5, 1.5), 0, U(4, 6.5)) : _V(U(-2.5, 2.5), 0, U(-6, 6));
    }
    if (!crowd) return _V((Chance(0.5) ? 1 : -1) * U(4, 9), 0, U(-8, 8));
    return _V(U(-3, 3), 0, -U(11, 16));  // behind the ship, beyond every box
  }

  DriverEvent Place(const std::string& walker, const std::string& ship, int step) {
    DriverEvent e = Event(step, DriverEvent::Place, walker, ship);
    e.at = Spot(Chance(0.6));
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

  // A reload of one of the ways enabled; a second one may follow at once.
  void DrawReload(int step, std::vector<DriverEvent>& out) {
    ++reloads;
    DriverEvent e = Event(step, DriverEvent::Reload, "Reload" + std::to_string(step) + ".scn");
    std::vector<int> ways{kReloadPlain, kReloadPlain, kReloadPlain};
    if (On(kEvScanLast)) ways.push_back(kReloadScanLast);
    if (On(kEvAddon)) ways.push_back(kReloadNoCrewAddon), ways.push_back(kReloadNoCargoAddon);
    if (On(kEvEdit)) ways.push_back(kReloadEdited);
    if (On(kEvProcess)) ways.push_back(kReloadProcess);
    e.variant = Pick(ways);
    if (e.variant == kReloadEdited) {
      e.b = kCargoNames[I(0, 2)];
      // Readable forms only.
      e.count = I(kEditOriginal, config.sameUnitEdits ? kEditMarkText : kEditNameSemicolon);
    }
    if (e.variant == kReloadProcess) e.count = I(1, 5);
    out.push_back(e);
    if (On(kEvSaveAgain) && Chance(0.3) && reloads < kMaxReloads) {
      ++reloads;
      out.push_back(Event(step, DriverEvent::Reload, "Again" + std::to_string(step) + ".scn"));
    }
  }

  // A save kept for later, or a load of one kept earlier.
  void DrawSaveOrLoad(int step, std::vector<DriverEvent>& out) {
    if (!saves.empty() && Chance(0.5)) {
      out.push_back(Event(step, DriverEvent::Load, Pick(saves)));
    } else if (static_cast<int>(saves.size()) < kMaxSaves) {
      saves.push_back("Kept" + std::to_string(step) + ".scn");
      out.push_back(Event(step, DriverEvent::Save, saves.back()));
    }
  }

  // The receiver or the sender of a hand-over in progress, else anything.
  std::string DeletionTarget(sim::World& w) {
    std::vector<std::string> all, handOver = HandOverShips(w);
    for (sim::Vessel* v : w.Vessels()) all.push_back(v->name);
    if (!handOver.empty() && Chance(0.8)) return Pick(handOver);
    return all.empty() ? "" : Pick(all);
  }

  DriverEvent Creation(int step, const std::vector<std::string>& ships) {
    static const char* const kSyllables[] = {"Qa", "Ro", "Vi", "Xu", "Yo", "Ze"};
    int n = ++created;
    DriverEvent e = Event(step, DriverEvent::Create, "", "");
    e.c = Pick(ships);
    int what = I(0, config.createShips ? 9 : 7);
    if (what < 5) {
      // A crew vessel made by a script: a member of its own, with the data
      // of a crew vessel that no EVA record names.
      e.a = std::string(Chance(0.3) ? "UMmu_Tech-" : "UMmu_") + "Ny_" + kSyllables[n % 6] +
            kSyllables[(n / 6) % 6];
      e.b = "UMmu";
      e.at = Spot(Chance(0.5));
    } else if (what < 8) {
      e.a = "Crate" + std::to_string(n);
      e.b = std::string("UCGO\\Cargos\\") + kCargoNames[I(0, 2)];
      e.at = _V((Chance(0.5) ? 1 : -1) * U(4, 8), 0, U(-6, 6));
    } else {
      e.a = "Rover" + std::to_string(n);
      // Drawn whatever is left out, so a seed keeps its other draws.
      bool wide = Chance(0.5) && (config.variants & kStartWide);
      e.b = wide ? kWideShipClass : kShipClass;
      e.at = _V((Chance(0.5) ? 1 : -1) * U(14, 20), 0, U(-15, 15));
    }
    return e;
  }

  // The receiver of a hand-over in progress, and its sender (the ship
  // docked to it); empty when there is none.
  std::vector<std::string> HandOverShips(sim::World& w) {
    for (sim::Vessel* v : w.Vessels()) {
      if (v->className != "UMmu" || v->name.rfind("UMmuT", 0) != 0) continue;
      sim::Vessel* receiver = w.FindVessel(v->name.substr(5));
      if (!receiver || !IsShipClass(receiver->className)) continue;
      std::vector<std::string> ships{receiver->name};
      VESSEL* r = oapiGetVesselInterface(receiver);
      OBJHANDLE sender = r && r->DockCount() > 0 ? r->GetDockStatus(r->GetDockHandle(0)) : nullptr;
      char name[64] = {0};
      if (sender) oapiGetObjectName(sender, name, sizeof name);
      if (name[0]) ships.push_back(name);
      return ships;
    }
    return {};
  }

  // While a hand-over is in progress: walkers into the boxes of both ships
  // (so that neither may have a seat when the receiver looks), refused
  // deletions, saves kept for later, reloads.
  void DrawDuringHandOver(sim::World& w, int step, std::vector<DriverEvent>& out) {
    std::vector<std::string> pair = HandOverShips(w);
    if (pair.empty()) return;
    if (Chance(0.3)) {
      std::vector<std::string> walkers = Walkers(w, step);
      for (size_t i = 0; i < pair.size() && !walkers.empty(); ++i) {
        DriverEvent e = Place(walkers.back(), pair[i], step);
        e.at = Spot(true);
        out.push_back(e);
        walkers.pop_back();
      }
    }
    if (Chance(0.2) && std::count(config.faultKinds.begin(), config.faultKinds.end(), "delete")) {
      DriverEvent e = Event(step, DriverEvent::Fault, "delete");
      e.count = 2;
      out.push_back(e);
    }
    if (config.reloads && On(kEvSaveLoad) && Chance(0.3) &&
        static_cast<int>(saves.size()) < kMaxSaves) {
      saves.push_back("Kept" + std::to_string(step) + ".scn");
      out.push_back(Event(step, DriverEvent::Save, saves.back()));
    }
    if (config.reloads && reloads < kMaxReloads && Chance(0.1)) DrawReload(step, out);
    // A save of another hand-over loaded while this one's record is in the file.
    if (config.reloads && On(kEvSaveLoad) && !saves.empty() && Chance(0.15))
      out.push_back(Event(step, DriverEvent::Load, Pick(saves)));
  }

  // The events before `step`, drawn from what the world shows now.
  std::vector<DriverEvent> Draw(sim::World& w, int step) {
    std::vector<DriverEvent> out;
    if (step > config.steps - config.quietSteps) return out;
    DrawDuringHandOver(w, step, out);
    if (!Chance(0.4)) return out;
    if (config.reloads && reloads < kMaxReloads && Chance(0.015)) DrawReload(step, out);
    if (config.reloads && On(kEvSaveLoad) && Chance(0.03)) DrawSaveOrLoad(step, out);
    std::vector<std::string> ships = Ships(w);
    if (ships.empty()) return out;
    if (On(kEvEdit) && Chance(0.01)) {
      DriverEvent e = Event(step, DriverEvent::Edit, "", kCargoNames[I(0, 2)]);
      e.count = I(kEditOriginal, config.sameUnitEdits ? kEditMarkText : kEditMassUnreadable);
      out.push_back(e);
    }
    if (On(kEvCreate) && Chance(0.02)) out.push_back(Creation(step, ships));
    if (On(kEvDelete)) {
      bool handOver = false;
      for (sim::Vessel* v : w.Vessels())
        handOver |= v->className == "UMmu" && v->name.rfind("UMmuT", 0) == 0;
      if (Chance(handOver ? 0.15 : 0.008)) {
        std::string target = DeletionTarget(w);
        if (!target.empty()) out.push_back(Event(step, DriverEvent::Delete, target));
      }
    }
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
          out.push_back(Place(walkers[pick], Pick(ships), step));
          walkers.erase(walkers.begin() + pick);
        }
      } else if (kind < 88) {
        out.push_back(Event(step, DriverEvent::Focus, Pick(ships)));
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
  std::vector<std::string> saves;
  int reloads = 0;
  int created = 0;
};

EventDraw::EventDraw(const RunConfig& config) : state_(std::make_unique<State>(config)) {}
EventDraw::~EventDraw() = default;

std::vector<DriverEvent> EventDraw::Draw(sim::World& world, int step) {
  return state_->Draw(world, step);
}

}  // namespace conservation
