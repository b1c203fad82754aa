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

#include "app/event_text.h"
#include "app/transcript.h"
#include "event_draw.h"
#include "name_bits.h"
#include "sim/objects.h"
#include "vessel/vorkel.h"
#include "world_state.h"
#include "world_view.h"

namespace conservation {

namespace {

// What a replay in vorkel-sim must set for the host to run as the driver's.
std::string StrictHostSettings() {
  sim::WorldConfig config;
  sim::UseStrictHost(config);
  return sim::StrictHostSettings(config);
}
const int kShrinkReplays = 400;  // most replays one shrink may take
const int kShrinkSlack = 20;     // steps a replay may run past the original failure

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
        auto leavers = dw_.LeaverLines(e.a);
        if (!dw_.LoadFresh(e.a, error)) return Refused(error);
        check_ = kept->second.check;
        Loaded(kept->second.state, kept->second.comparable, kept->second.shipMasses, 0, unscanned,
               leavers);
        return true;
      }
      case DriverEvent::Edit:
        dw_.EditDefinition(e.b, e.count);
        check_.DefinitionEdited(e.b, IsReadableEdit(e.count), world().SimTime());
        if (!IsReadableEdit(e.count)) unreadable_.insert(e.b);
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
    auto leavers = dw_.LeaverLines(load);
    if (!dw_.LoadFresh(load, error)) return Refused(error);
    addonGone_ = addonGone;
    int childSteps = e.variant == kReloadProcess ? e.count : 0;
    Loaded(saved, e.variant != kReloadProcess && !restored, shipMasses, childSteps, unscanned,
           leavers);
    return true;
  }

  void Loaded(const std::string& saved, bool compare, bool shipMasses, int childSteps,
              const std::set<std::string>& unscanned,
              const std::map<std::string, std::set<std::string>>& leavers) {
    restoredSinceLoad_ = false;
    for (auto& ev : world().TakeEvents()) r_.transcript.push_back(ev);
    r_.violation = childSteps > 0 ? check_.AfterProcess(world().SimTime(), childSteps, config_.step)
                                  : check_.AfterLoad(world().SimTime());
    check_.LoadedWithoutScanLines(unscanned);
    check_.LoadedLeaverLines(leavers);
    if (r_.violation || !compare || !(check_.properties() & kRestore)) return;
    std::string loaded = WorldState(world(), shipMasses);
    std::string expected = AsLoadedFromFile(saved);
    if (loaded != expected)
      r_.violation = Violation{"restore", "differs", FirstDifference(expected, loaded)};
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

}  // namespace

unsigned ParseEvents(const std::string& names) {
  static const std::pair<const char*, unsigned> kNames[] = {
      {"again", kEvSaveAgain},   {"saveload", kEvSaveLoad}, {"delete", kEvDelete},
      {"create", kEvCreate},     {"edit", kEvEdit},         {"addon", kEvAddon},
      {"scanlast", kEvScanLast}, {"process", kEvProcess}};
  return ParseNameBits(names, kNames, kAllEvents);
}

RunResult Play(const RunConfig& config, const std::vector<DriverEvent>* given, int stopAt) {
  RunResult r;
  EventDraw gen(config);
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
    out << "# replay: " << StrictHostSettings() << "vorkel-sim run " << savedTo
        << "/Start.scn --step " << config.step << " --seed " << config.seed << " --script "
        << savedTo << "/shrunk.script --until " << FixedTime(start + shown.failStep * config.step)
        << "\n";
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
  // What the host reported in the shrunk run, reloads included: a reload
  // inside the driver cannot be replayed by one vorkel-sim run.
  RunResult again = Play(config, &shrunk, failed.failStep + kShrinkSlack);
  std::ofstream transcript(folder + "/transcript.txt");
  for (const sim::Event& e : again.transcript)
    transcript << app::TimeStamp(e.time) << " " << app::EventText(e) << "\n";
}

}  // namespace conservation
