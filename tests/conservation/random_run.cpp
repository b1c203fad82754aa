#include "random_run.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>

#include "sim/objects.h"
#include "vessel/vorkel.h"
#include "world_view.h"

namespace conservation {

namespace {

const char* const kOpenPatterns[] = {"*Cargos*", "*UMmutmp.cfg", "*UMmutmpT.cfg", "*UMmu*", ""};
const char* const kCargoNames[] = {"CargoRock", "CargoBox", "CargoFuel"};
const int kDwellSteps = 5;       // a walked crew vessel stands still at least this long, so
                                 // every ship's scan sees where it stands
const int kMaxReloads = 4;       // per run
const int kMaxSaves = 3;         // saves kept for a later load, per run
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

bool ReadableEdit(int edit) {
  return edit != kEditMassUnreadable;
}

struct Generator {
  Generator(const RunConfig& c) : config(c), rng(c.seed) {}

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
      e.count = I(kEditOriginal, kEditNameSemicolon);  // readable forms only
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
      e.b = "Vorkel";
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
      if (!receiver || receiver->className != "Vorkel") continue;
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
      e.count = I(kEditOriginal, kEditMassUnreadable);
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

bool SameFault(const std::optional<Violation>& v, const Violation& wanted) {
  return v && v->property == wanted.property && v->kind == wanted.kind;
}

// A save kept in the folder: the world as it was, and the check's memory
// of it, both taken back when the file is loaded again.
struct KeptSave {
  ConservationCheck check;
  std::string state;
  bool shipMasses;  // false when an add-on was missing: the ships lack what it adds
  bool comparable;  // no unreadable definition put back between its world's load and it
};

// One run: the world, the check and what was played.
class Runner {
 public:
  Runner(const RunConfig& config, RunResult& r)
      : config_(config),
        r_(r),
        start_(MakeStart(config.layout, config.seed, config.variants)),
        dw_(start_, config.step, config.seed),
        check_(start_, config.properties) {
    std::ifstream in(dw_.StartScenario());
    std::ostringstream s;
    s << in.rdbuf();
    r_.startScenario = s.str();
    dw_.world().TakeEvents();
    r_.violation = check_.AfterLoad(dw_.world().SimTime());
  }

  sim::World& world() { return dw_.world(); }

  // Carries out the events of one step before it; false on a violation.
  bool Before(const std::vector<DriverEvent>& now) {
    for (const DriverEvent& e : now) {
      if (!Carry(e)) continue;
      r_.played.push_back(e);
      if (r_.violation) return false;
    }
    return true;
  }

  void Step() {
    StepInput in;
    in.pending = world().PendingFaults();
    in.start = world().SimTime();
    check_.BeforeStep();
    world().Step(config_.step);
    in.dt = world().SimStep();
    in.faults = in.pending - world().PendingFaults();
    std::vector<sim::World::Event> events = world().TakeEvents();
    ReadStepEvents(events, in);
    r_.transcript.insert(r_.transcript.end(), events.begin(), events.end());
    r_.violation = check_.AfterStep(world().SimTime(), in);
  }

 private:
  bool Carry(const DriverEvent& e) {
    switch (e.kind) {
      case DriverEvent::Reload:
        return Reload(e);
      case DriverEvent::Save: {
        RestoreUnreadable();
        std::string error;
        if (!dw_.Save(e.a, error)) return Refused(error);
        kept_.insert_or_assign(e.a, KeptSave{check_, WorldState(world(), !addonGone_), !addonGone_,
                                             !restoredSinceLoad_});
        return true;
      }
      case DriverEvent::Load: {
        auto kept = kept_.find(e.a);
        if (kept == kept_.end()) return false;
        RestoreUnreadable();
        dw_.SetAddonPresent(true, true);
        dw_.SetAddonPresent(false, true);
        addonGone_ = false;
        std::string error;
        std::set<std::string> unscanned = dw_.ShipsWithoutScanLines(e.a);
        if (!dw_.LoadFresh(e.a, error)) return Refused(error);
        check_ = kept->second.check;
        Loaded(kept->second.state, kept->second.comparable, kept->second.shipMasses, 0, unscanned);
        return true;
      }
      case DriverEvent::Edit:
        dw_.EditDefinition(e.b, e.count);
        check_.DefinitionEdited(e.b, ReadableEdit(e.count), world().SimTime());
        if (!ReadableEdit(e.count)) unreadable_.insert(e.b);
        return true;
      case DriverEvent::Delete:
        if (!Apply(world(), e)) return false;
        check_.DeletionAsked(e.a);
        return true;
      case DriverEvent::Create:
        if (!Apply(world(), e)) return false;
        check_.Created(e.a, e.b);
        return true;
      default:
        return Apply(world(), e);
    }
  }

  bool Refused(const std::string& error) {
    r_.violation = Violation{"reload", "refused", error};
    return true;
  }

  // A definition that no reader takes is put back before a save: a unit
  // whose definition is refused at a load is not restored, as the file
  // format has it, and that loss is no fault of the module.
  // True when one was put back: the units built from it before then differ
  // from those a load builds from it now.
  bool RestoreUnreadable() {
    bool any = !unreadable_.empty();
    restoredSinceLoad_ |= any;
    for (const std::string& cargo : unreadable_) {
      dw_.EditDefinition(cargo, kEditOriginal);
      check_.DefinitionEdited(cargo, true, world().SimTime());
    }
    unreadable_.clear();
    return any;
  }

  bool Reload(const DriverEvent& e) {
    RestoreUnreadable();
    bool restored = restoredSinceLoad_;
    dw_.SetAddonPresent(true, true);
    dw_.SetAddonPresent(false, true);
    bool addonGone = e.variant == kReloadNoCrewAddon || e.variant == kReloadNoCargoAddon;
    // The ships' empty masses lack what a manager whose add-on is missing
    // would add, in the world saved or in the world loaded.
    bool shipMasses = !addonGone && !addonGone_;
    std::string saved = WorldState(world(), shipMasses);
    std::string error;
    if (!dw_.Save(e.a, error)) return Refused(error);
    std::string load = e.a;
    if (e.variant == kReloadScanLast) dw_.MoveScanLinesLast(e.a);
    if (addonGone) dw_.SetAddonPresent(e.variant == kReloadNoCrewAddon, false);
    if (e.variant == kReloadEdited) {
      dw_.EditDefinition(e.b, e.count);
      check_.DefinitionEdited(e.b, true, world().SimTime());
    }
    if (e.variant == kReloadProcess) {
      load = "Next" + e.a;
      if (!dw_.RunProcess(e.a, load, e.count, config_.seed, error)) return Refused(error);
    }
    std::set<std::string> unscanned = dw_.ShipsWithoutScanLines(load);
    if (!dw_.LoadFresh(load, error)) return Refused(error);
    addonGone_ = addonGone;
    int childSteps = e.variant == kReloadProcess ? e.count : 0;
    Loaded(saved, e.variant != kReloadProcess && !restored, shipMasses, childSteps, unscanned);
    return true;
  }

  void Loaded(const std::string& saved, bool compare, bool shipMasses, int childSteps,
              const std::set<std::string>& unscanned) {
    restoredSinceLoad_ = false;
    for (auto& ev : world().TakeEvents()) r_.transcript.push_back(ev);
    r_.violation = childSteps > 0 ? check_.AfterProcess(world().SimTime(), childSteps, config_.step)
                                  : check_.AfterLoad(world().SimTime());
    check_.LoadedWithoutScanLines(unscanned);
    if (r_.violation || !compare || !(check_.properties() & kRestore)) return;
    std::string loaded = WorldState(world(), shipMasses);
    if (loaded != saved)
      r_.violation = Violation{"restore", "differs", FirstDifference(saved, loaded)};
  }

  static std::string FirstDifference(const std::string& saved, const std::string& loaded) {
    std::istringstream a(saved), b(loaded);
    std::string x, y;
    while (true) {
      bool moreA = static_cast<bool>(std::getline(a, x)),
           moreB = static_cast<bool>(std::getline(b, y));
      if (!moreA && !moreB) return "the same";
      if (!moreA) x = "(nothing)";
      if (!moreB) y = "(nothing)";
      if (x != y) return "saved: " + x + " | loaded: " + y;
    }
  }

  const RunConfig& config_;
  RunResult& r_;
  StartSpec start_;
  DriverWorld dw_;
  ConservationCheck check_;
  std::map<std::string, KeptSave> kept_;
  std::set<std::string> unreadable_;
  bool addonGone_ = false;  // the world was loaded with an add-on missing
  // An unreadable definition was put back since the last load: units made
  // from it before differ from those the next load makes.
  bool restoredSinceLoad_ = false;
};

std::string MarkText(const VESSEL& v) {
  DWORD n = v.AttachmentCount(true);
  if (n < 2) return "";
  ATTACHMENTHANDLE point = v.GetAttachmentHandle(true, n - 1);
  const char* id = v.GetAttachmentId(point);
  if (!id || std::strcmp(id, "U-Mm") != 0) return "";
  VECTOR3 pos, dir, rot;
  v.GetAttachmentParams(point, pos, dir, rot);
  char text[80];
  std::snprintf(text, sizeof text, " member %g-%g-%g", pos.x, pos.y, pos.z);
  return text;
}

std::string KeptCrewValue(const char* line) {
  std::istringstream in(line ? line : "");
  std::string key, value;
  in >> key >> value;
  for (char& c : value)
    if (c == '_') c = ' ';
  return value;
}

// `merged`: kept crew lines shown as crew whether the manager works or not,
// for comparing a world with an add-on missing and one with it.
std::string ShipState(const Vorkel& ship, bool merged) {
  std::string line;
  char text[400];
  std::snprintf(text, sizeof text, " tank %g", ship.oreLevel);
  line += text;
  for (int i = 0; i < ship.crew.crewCount && i < kMaxCrew; ++i) {
    const CrewMember& m = ship.crew.roster[i];
    std::snprintf(text, sizeof text, " crew %s-%s-%d-%d-%g", m.roleCode, m.name, m.age, m.pulse,
                  m.weight);
    line += text;
  }
  // Kept lines of a manager that works are lines it refused; of one that
  // does not, the crew it would have.
  const char* kind = ship.crew.IsWorking() && !merged ? " kept " : " crew ";
  for (int i = 0; i < ship.keptCrewLines.Count(); ++i)
    line += kind + KeptCrewValue(ship.keptCrewLines.Line(i));
  for (const CargoSlot& slot : ship.cargo.slots) {
    if (!slot.occupied) continue;
    std::snprintf(text, sizeof text, " slot %s %d", slot.cargoName, static_cast<int>(slot.mass));
    line += text;
  }
  if (ship.cargo.active != 1)
    for (int i = 0; i < ship.keptCargoLines.Count(); ++i) {
      std::string kept = ship.keptCargoLines.Line(i);
      for (size_t at = kept.find("@@"); at != std::string::npos; at = kept.find("@@", at + 2)) {
        int slot = 0, door = 0, occupied = 0, mass = 0;
        char name[64] = {0};
        if (std::sscanf(kept.c_str() + at, "@@%d,%d,%d,%d,%63[^,]", &slot, &door, &occupied, &mass,
                        name) == 5 &&
            occupied == 1)
          line += std::string(" slot ") + name + " " + std::to_string(mass);
      }
    }
  return line;
}

}  // namespace

unsigned ParseEvents(const std::string& names) {
  if (names.empty()) return kAllEvents;
  static const std::pair<const char*, unsigned> kNames[] = {
      {"again", kEvSaveAgain},   {"saveload", kEvSaveLoad}, {"delete", kEvDelete},
      {"create", kEvCreate},     {"edit", kEvEdit},         {"addon", kEvAddon},
      {"scanlast", kEvScanLast}, {"process", kEvProcess}};
  unsigned set = 0;
  std::stringstream in(names);
  std::string name;
  while (std::getline(in, name, ','))
    for (const auto& [text, bit] : kNames)
      if (name == text) set |= bit;
  return set;
}

std::string WorldState(sim::World& world, bool shipMasses) {
  std::map<std::string, std::string> lines;
  for (sim::Vessel* v : world.Vessels()) {
    VESSEL* iface = oapiGetVesselInterface(v);
    if (!iface) continue;
    char text[400];
    bool ship = v->className == "Vorkel";
    std::snprintf(text, sizeof text, " empty %.6f", iface->GetEmptyMass());
    // A hand-over shows whom it holds, as the census reads it: one whose
    // member has gone (taken, or out on EVA) is an empty vessel left behind.
    bool handOver = v->className == "UMmu" && v->name.rfind("UMmuT", 0) == 0;
    std::string line =
        v->name + " " + v->className + ((ship && !shipMasses) || handOver ? "" : text);
    // Every vessel of the class is the module's Vorkel object.
    if (ship) line += ShipState(*static_cast<const Vorkel*>(iface), !shipMasses);
    if (handOver) {
      HandOverRecord record = TransferRecordMember();
      if (!record.member.empty() && CarriesMember(*iface) && HoldsRecordMember(*iface, record))
        line += " holds " + record.member;
    } else if (v->className == "UMmu") {
      line += MarkText(*iface);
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
  Runner run(config, r);
  size_t next = 0;
  int last = stopAt > 0 ? std::min(stopAt, config.steps) : config.steps;
  for (int step = 1; step <= last && !r.violation; ++step) {
    std::vector<DriverEvent> now;
    if (given) {
      while (next < given->size() && (*given)[next].step == step) now.push_back((*given)[next++]);
    } else {
      now = gen.Draw(run.world(), step);
    }
    if (run.Before(now)) run.Step();
    if (r.violation) r.failStep = step;
  }
  r.finalState = WorldState(run.world());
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

namespace {

std::string FixedTime(double t) {
  char text[48];
  std::snprintf(text, sizeof text, "%.2f", t);
  return text;
}

double StartTime(const RunConfig& config) {
  return std::stod(MakeStart(config.layout, config.seed, config.variants).startTime);
}

}  // namespace

std::string Report(const RunConfig& config, const RunResult& failed,
                   const std::vector<DriverEvent>& shrunk, const std::string& savedTo) {
  RunResult again = Play(config, &shrunk, failed.failStep + kShrinkSlack);
  const RunResult& shown = again.violation ? again : failed;
  std::ostringstream out;
  double start = StartTime(config);
  char head[200];
  std::snprintf(
      head, sizeof head, "# seed %u, layout %s, step %.2f s: %s broken after step %d (%.2f s)\n",
      config.seed, config.layout == Layout::Docked ? "docked" : "crowd", config.step,
      shown.violation->property.c_str(), shown.failStep, start + shown.failStep * config.step);
  out << head << "# " << shown.violation->what << "\n";
  out << "# " << failed.played.size() << " events played, " << shrunk.size()
      << " after shrinking\n";
  if (!savedTo.empty())
    out << "# replay: " << (sim::HandleReuseFromEnvironment(true) ? "VORKEL_REUSE_HANDLES=1 " : "")
        << "vorkel-sim run " << savedTo << "/Start.scn --step " << config.step << " --seed "
        << config.seed << " --script " << savedTo << "/shrunk.script --until "
        << FixedTime(start + shown.failStep * config.step) << "\n";
  for (const DriverEvent& e : shrunk) out << ScriptLine(e, config.step, start) << "\n";
  return out.str();
}

void KeepFailure(const std::string& folder, const RunConfig& config, const RunResult& failed,
                 const std::vector<DriverEvent>& shrunk) {
  std::filesystem::create_directories(folder);
  std::ofstream(folder + "/Start.scn") << failed.startScenario;
  std::ofstream script(folder + "/shrunk.script");
  double start = StartTime(config);
  for (const DriverEvent& e : shrunk) script << ScriptLine(e, config.step, start) << "\n";
  std::ofstream whole(folder + "/played.script");
  for (const DriverEvent& e : failed.played) whole << ScriptLine(e, config.step, start) << "\n";
}

}  // namespace conservation
