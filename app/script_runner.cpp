/*
 * Carries out parsed script commands on the world, one call at a time. Execute picks a handler by
 * the command's kind and then moves the world's events into the transcript, while Check judges an
 * expect line and keeps the pass and fail counts. Handlers that name a vessel look it up through
 * Vessel first, which reports and counts a missing one, so they just stop. A refusal by the world
 * is reported too, but only a failed save is counted among the command errors.
 */
#include "app/script_runner.h"

#include "app/did_you_mean.h"
#include "app/expectation.h"
#include "app/map_svg.h"
#include "app/state_json.h"
#include "app/text.h"
#include "app/vessel_lookup.h"
#include "app/world_path.h"

namespace app {

ScriptRunner::ScriptRunner(sim::World& world, const std::string& file, Transcript& transcript,
                           MessageSink errors, MessageSink failedExpects)
    : world_(world),
      file_(file),
      transcript_(transcript),
      errorSink_(std::move(errors)),
      failedExpects_(std::move(failedExpects)) {}

std::string ScriptRunner::Where(const ScriptCommand& c) const {
  return file_.empty() ? std::string() : file_ + ":" + std::to_string(c.line) + ": ";
}

void ScriptRunner::Report(const ScriptCommand& c, const std::string& message) {
  // Calling an empty std::function throws, so a runner built without a sink stays silent. Counting
  // is left to the caller.
  if (errorSink_) errorSink_(Where(c) + c.text + ": " + message);
}

// On failure the message is already sent and the error counted, so a caller must not report again.
bool ScriptRunner::Vessel(const std::string& name, const ScriptCommand& c, VesselRef& out) {
  if (FindVesselRef(world_, name, out)) return true;
  ++errors_;
  std::vector<std::string> names;
  for (const VesselRef& v : ListVessels(world_)) names.push_back(v.name);
  Report(c, "no vessel \"" + name + "\"" + DidYouMean(name, names));
  return false;
}

void ScriptRunner::Execute(const ScriptCommand& c) {
  switch (c.kind) {
    case CommandKind::Key:
      Key(c);
      break;
    case CommandKind::Focus:
      Focus(c);
      break;
    case CommandKind::Hud:
      world_.SetHudOn(c.flag);
      break;
    case CommandKind::Save:
      Save(c);
      break;
    case CommandKind::Map:
      Map(c);
      break;
    case CommandKind::State:
      State(c);
      break;
    case CommandKind::Create:
      Create(c);
      break;
    case CommandKind::Place:
      Place(c);
      break;
    case CommandKind::Delete:
      Delete(c);
      break;
    case CommandKind::Dock:
      Dock(c);
      break;
    case CommandKind::Undock:
      Undock(c);
      break;
    case CommandKind::Fault:
      world_.InjectFault(c.fault, c.count, c.pattern);
      break;
    case CommandKind::Expect:
      // The result is dropped here because Check has already counted and logged it.
      Check(c);
      break;
  }
  transcript_.TakeEvents(world_);
}

void ScriptRunner::Key(const ScriptCommand& c) {
  if (!world_.Focus()) {
    ++errors_;
    Report(c, "no focus vessel to send the key to");
    return;
  }
  world_.QueueKey(c.name, c.key.scanCode, c.key.modifiers);
}

void ScriptRunner::Focus(const ScriptCommand& c) {
  VesselRef v;
  if (Vessel(c.name, c, v)) world_.SetFocus(v.record);
}

void ScriptRunner::Save(const ScriptCommand& c) {
  std::string error;
  // Events pending before the save are taken first, so they stand ahead of the "save" line; those
  // taken at the end of Execute follow it.
  transcript_.TakeEvents(world_);
  if (!world_.SaveScenario(WorldFilePath(c.name), error)) {
    ++errors_;  // the run's exit status says that a save was lost
    Report(c, error.empty() ? "cannot write the scenario" : error);
    return;
  }
  transcript_.Line(world_.SimTime(), "save", "save " + c.name);
}

void ScriptRunner::State(const ScriptCommand& c) {
  std::string error;
  // Unlike Save and Map, success leaves no line in the transcript.
  if (!WriteStateJson(world_, WorldFilePath(c.name), error)) Report(c, error);
}

void ScriptRunner::Map(const ScriptCommand& c) {
  std::string error;
  if (!WriteMapSvg(world_, WorldFilePath(c.name), error)) {
    Report(c, error);
    return;
  }
  transcript_.TakeEvents(world_);
  transcript_.Line(world_.SimTime(), "map", "map " + c.name);
}

void ScriptRunner::Create(const ScriptCommand& c) {
  VesselRef ref;
  if (!Vessel(c.other, c, ref)) return;
  std::string error;
  if (!world_.CreateVesselAt(c.name, c.className, *ref.record, c.pos, &error))
    Report(c, error.empty() ? "the host refused the vessel" : error);
}

void ScriptRunner::Place(const ScriptCommand& c) {
  VesselRef v, ref;
  // The second name is looked up only if the first was found, so a command with two bad names
  // counts as one error.
  if (Vessel(c.name, c, v) && Vessel(c.other, c, ref))
    world_.PlaceVessel(*v.record, *ref.record, c.pos);
}

void ScriptRunner::Delete(const ScriptCommand& c) {
  VesselRef v;
  if (Vessel(c.name, c, v) && !world_.DeleteVessel(c.name))
    Report(c, "the host refused the deletion");
}

void ScriptRunner::Dock(const ScriptCommand& c) {
  VesselRef a, b;
  if (!Vessel(c.name, c, a) || !Vessel(c.other, c, b)) return;
  std::string error;
  if (!world_.Dock(*a.record, c.port, *b.record, c.otherPort, &error))
    Report(c, error.empty() ? "the host refused to dock" : error);
}

void ScriptRunner::Undock(const ScriptCommand& c) {
  VesselRef a;
  if (!Vessel(c.name, c, a)) return;
  std::string error;
  if (!world_.Undock(*a.record, c.port, &error))
    Report(c, error.empty() ? "the host refused to undock" : error);
}

bool ScriptRunner::Check(const ScriptCommand& e) {
  // For "expect alt > 5" the blank is at 6 and the text from 7 on is kept. Without a blank, npos +
  // 1 wraps to 0 and the whole text stays.
  std::string what = e.text.substr(e.text.find(' ') + 1);  // after "expect"
  std::string found;
  if (CheckExpectation(world_, e, found)) {
    ++passed_;
    transcript_.Line(world_.SimTime(), "expect", "expect ok " + what);
    return true;
  }
  ++failed_;
  std::string failure = "expect FAILED " + what + " (found: " + found + ")";
  transcript_.Line(world_.SimTime(), "expect", failure);
  if (failedExpects_) failedExpects_(Where(e) + failure);
  return false;
}

}  // namespace app
