#include "app/run_mode.h"

#include <cstdio>
#include <string>

#include "app/map_svg.h"
#include "app/script.h"
#include "app/script_runner.h"
#include "app/state_json.h"
#include "app/text.h"
#include "app/transcript.h"
#include "app/world_path.h"
#include "sim/world.h"

namespace app {

namespace {

// Times within this of a command's time count as reaching it, so that a
// script time written in decimals meets the boundary the clock reads there.
const double kTimeSlack = 1e-6;

int Fail(std::FILE* err, const std::string& message) {
  std::fprintf(err, "vorkel-sim: %s\n", EscapedText(message).c_str());
  return 2;
}

// Everything a run needs, checked and made absolute before the world takes
// over the working folder.
struct RunInputs {
  Script script;
  std::string scenario;  // the file to load
  sim::WorldConfig config;
  double until = 0;
  std::string save, state, map;
};

bool PrepareRun(const Options& o, RunInputs& in, std::string& error) {
  if (!o.script.empty() && !LoadScript(o.script, in.script, error)) return false;
  std::string world = AbsolutePath(o.world);
  std::string tried;
  in.scenario = AbsolutePath(ResolveScenario(o.scenario, world, tried));
  if (in.scenario.empty()) {
    error = "no scenario \"" + o.scenario + "\" (looked for " + tried + ")";
    return false;
  }
  in.config.worldDir = world;
  in.config.step = o.step;
  in.config.seed = o.seed;
  in.config.realtime = o.realtime;
  in.until = o.until;
  if (in.until < 0) in.until = in.script.commands.empty() ? 0 : in.script.commands.back().time;
  in.save = AbsolutePath(o.save);
  in.state = AbsolutePath(o.state);
  in.map = AbsolutePath(o.map);
  return true;
}

// The commands of one step boundary: the plain ones run at once, while the
// clock reads the boundary's time; the expect lines are handed back to be
// checked after the step that starts there.
std::vector<const ScriptCommand*> RunDueCommands(const std::vector<ScriptCommand>& commands,
                                                 double boundary, size_t& next,
                                                 ScriptRunner& runner) {
  std::vector<const ScriptCommand*> expects;
  for (; next < commands.size() && commands[next].time <= boundary + kTimeSlack; ++next) {
    if (commands[next].kind == CommandKind::Expect)
      expects.push_back(&commands[next]);
    else
      runner.Execute(commands[next]);
  }
  return expects;
}

// True while a command of the run (time up to `until`) is still to run.
bool CommandsLeft(const std::vector<ScriptCommand>& commands, size_t next, double until) {
  return next < commands.size() && commands[next].time <= until + kTimeSlack;
}

// Steps the world until `until`, at least once. At each step boundary the
// commands whose time it reaches run before the step that starts there, and
// their expect lines are checked after that step's HUD draw. Every command up
// to `until` gets its step, so a run whose last command falls on the end time
// takes one step past it. Returns the index of the first command not run.
size_t RunSteps(sim::World& world, const RunInputs& in, ScriptRunner& runner,
                Transcript& transcript) {
  const std::vector<ScriptCommand>& commands = in.script.commands;
  size_t next = 0;
  int steps = 0;
  while (steps == 0 || world.SimTime() < in.until - kTimeSlack ||
         CommandsLeft(commands, next, in.until)) {
    std::vector<const ScriptCommand*> expects =
        RunDueCommands(commands, world.SimTime(), next, runner);
    world.Step();
    ++steps;
    transcript.TakeEvents(world);
    for (const ScriptCommand* e : expects) runner.Check(*e);
  }
  return next;
}

// The --save, --state and --map outputs of the end of the run.
bool WriteOutputs(sim::World& world, const RunInputs& in, Transcript& transcript, std::FILE* err) {
  std::string error;
  bool ok = true;
  if (!in.save.empty()) {
    if (world.SaveScenario(in.save, error)) {
      transcript.Line(world.SimTime(), "save " + in.save);
    } else {
      ok = !Fail(err, error.empty() ? in.save + ": cannot write the scenario" : error);
    }
  }
  if (!in.state.empty() && !WriteStateJson(world, in.state, error)) ok = !Fail(err, error);
  if (!in.map.empty() && !WriteMapSvg(world, in.map, error)) ok = !Fail(err, error);
  return ok;
}

}  // namespace

int RunMode(const Options& options) {
  return RunScenario(options, stdout, stderr);
}

int RunScenario(const Options& options, std::FILE* out, std::FILE* err) {
  RunInputs in;
  std::string error;
  if (!PrepareRun(options, in, error)) return Fail(err, error);
  sim::World world(in.config);
  if (!world.LoadScenario(in.scenario, error))
    return Fail(err, error.empty() ? in.scenario + ": cannot load the scenario" : error);
  Transcript transcript(out);
  transcript.TakeEvents(world);
  ScriptRunner runner(world, in.script, transcript, err);
  size_t next = RunSteps(world, in, runner, transcript);
  if (next < in.script.commands.size()) {
    const ScriptCommand& c = in.script.commands[next];
    std::fprintf(err, "vorkel-sim: %s:%d: not run: %zu script lines come after the end time %g\n",
                 EscapedText(in.script.file).c_str(), c.line, in.script.commands.size() - next,
                 in.until);
  }
  bool outputsOk = WriteOutputs(world, in, transcript, err);
  if (runner.commandErrors() > 0 || !outputsOk) return 2;
  return runner.failedExpects() > 0 ? 1 : 0;
}

}  // namespace app
