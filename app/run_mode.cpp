#include "app/run_mode.h"

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "app/event_filter.h"
#include "app/map_svg.h"
#include "app/progress_line.h"
#include "app/script.h"
#include "app/script_cursor.h"
#include "app/script_runner.h"
#include "app/state_json.h"
#include "app/text.h"
#include "app/timeline.h"
#include "app/transcript.h"
#include "app/untaken_lines.h"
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

// A failed expect line as a compiler's message reads, "<script>:<line>:
// expect FAILED ...", so that a CI log and an editor find it.
void ReportFailedExpect(std::FILE* err, const std::string& message) {
  std::fprintf(err, "%s\n", EscapedText(message).c_str());
}

// Everything a run needs, checked and made absolute before the world takes
// over the working folder.
struct RunInputs {
  Script script;
  std::string scenario;  // the file to load
  sim::WorldConfig config;
  double until = 0;
  std::string save, state, map, plot;  // absolute, or "-" for standard output
  std::string saveAsGiven;             // --save as the user wrote it, for the transcript
  EventFilter filter;
};

std::string OutputPath(const std::string& path) {
  return path == "-" ? path : AbsolutePath(path);
}

void AddLines(std::vector<std::string>& problems, const std::string& text) {
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) problems.push_back(line);
}

// Reads and checks every input before anything runs, and goes on after a
// problem so that all of them are reported at once. True when none was found.
bool PrepareRun(const Options& o, RunInputs& in, std::vector<std::string>& problems) {
  std::string error;
  if (!o.script.empty() && !LoadScript(o.script, in.script, error)) AddLines(problems, error);
  std::string world = AbsolutePath(o.world);
  std::string found;
  if (FindScenario(o.scenario, world, found, error))
    in.scenario = AbsolutePath(found);
  else
    problems.push_back(error);
  if (!o.events.empty() && !in.filter.Parse(o.events, error)) problems.push_back(error);
  const std::pair<const char*, std::string> outputs[] = {
      {"--save", o.save}, {"--state", o.state}, {"--map", o.map}, {"--plot", o.plot}};
  for (const auto& output : outputs)
    if (!CheckOutputPath(output.second, error)) problems.push_back(output.first + (" " + error));
  in.config.worldDir = world;
  in.config.step = o.step;
  in.config.seed = o.seed;
  in.config.realtime = o.realtime;
  in.config.flushSaves = true;  // a user's saves are to survive a power cut too
  in.save = OutputPath(o.save);
  in.saveAsGiven = o.save;
  in.state = OutputPath(o.state);
  in.map = OutputPath(o.map);
  in.plot = OutputPath(o.plot);
  return problems.empty();
}

// The end time: --for counts from the scenario's start, --until is absolute,
// and without either the run ends with the last script command (at least
// one step always runs).
double EndTime(const Options& o, const Script& script, double start) {
  if (o.duration >= 0) return start + o.duration;
  if (o.until >= 0) return o.until;
  return script.count == 0 ? start : std::max(start, script.lastTime);
}

// Commands timed before a saved scenario's start would all run at once in
// the first step; that is almost always a script written for another start.
void WarnEarlyCommands(const Script& script, double start, std::FILE* err) {
  size_t early = 0;
  int first = 0;  // line of the earliest
  ScriptCursor cursor(script);
  ScriptCommand c;
  while (cursor.Peek() && cursor.Peek()->time < start - kTimeSlack && cursor.Next(c)) {
    if (!first) first = c.line;
    ++early;
  }
  if (!first) return;
  std::fprintf(err,
               "vorkel-sim: %s:%d: warning: %zu script lines are timed before the scenario's "
               "start at %s s; they all run before the first step (times count from 0, not "
               "from the start; --for S gives a duration from the start)\n",
               EscapedText(script.file).c_str(), first, early, FormatNumber(start).c_str());
}

// The commands of one step boundary: the plain ones run at once, while the
// clock reads the boundary's time; the expect lines are handed back to be
// checked after the step that starts there.
void RunDueCommands(ScriptCursor& commands, double boundary, ScriptRunner& runner,
                    std::vector<ScriptCommand>& expects) {
  expects.clear();
  ScriptCommand c;
  while (commands.Peek() && commands.Peek()->time <= boundary + kTimeSlack && commands.Next(c)) {
    if (c.kind == CommandKind::Expect)
      expects.push_back(std::move(c));
    else
      runner.Execute(c);
  }
}

// True while a command of the run (time up to `until`) is still to run.
bool CommandsLeft(const ScriptCursor& commands, double until) {
  return commands.Peek() && commands.Peek()->time <= until + kTimeSlack;
}

// Steps the world until `until`, at least once. At each step boundary the
// commands whose time it reaches run before the step that starts there, and
// their expect lines are checked after that step's HUD draw. Every command up
// to `until` gets its step, so a run whose last command falls on the end time
// takes one step past it. The cursor is left at the first command not run.
// False when the clock's range ended the run first.
bool RunSteps(sim::World& world, const RunInputs& in, ScriptCursor& commands, ScriptRunner& runner,
              Transcript& transcript, ProgressLine& progress, Timeline* timeline) {
  std::vector<ScriptCommand> expects;
  int steps = 0;
  while (steps == 0 || world.SimTime() < in.until - kTimeSlack ||
         CommandsLeft(commands, in.until)) {
    RunDueCommands(commands, world.SimTime(), runner, expects);
    if (!world.Step()) return false;
    ++steps;
    transcript.TakeEvents(world);
    if (timeline) timeline->Sample(world);
    for (const ScriptCommand& e : expects) runner.Check(e);
    progress.Update(world.SimTime());
  }
  return true;
}

// The end time must lie within the clock's range, the latest time a saved
// scenario can be loaded at; told before anything runs.
bool CheckEndTime(const Options& o, double until, double start, std::FILE* err) {
  if (until <= sim::World::kMaxTime) return true;
  std::string asked = o.duration >= 0 ? "--for " + FormatNumber(o.duration) +
                                            " from the start at " + FormatNumber(start) + " s ends"
                                      : "the run ends";
  if (o.duration < 0 && o.until >= 0) asked = "--until " + FormatNumber(o.until) + " is";
  Fail(err, asked + " past the clock's range: the latest time is " +
                FormatNumber(sim::World::kMaxTime) + " s");
  return false;
}

// The scenario on standard output, from memory, line by line escaped as the
// transcript is: a vessel name or a kept line may hold bytes (ESC, 0x9B)
// that would drive a terminal. A save to a file keeps the bytes as they are.
void SaveToStream(sim::World& world, std::FILE* out) {
  std::istringstream lines(world.ScenarioText());
  std::string line;
  while (std::getline(lines, line)) std::fprintf(out, "%s\n", EscapedText(line).c_str());
}

// The --save, --state and --map outputs of the end of the run.
bool WriteOutputs(sim::World& world, const RunInputs& in, Transcript& transcript,
                  const Timeline& timeline, std::FILE* out, std::FILE* err) {
  std::string error;
  bool ok = true;
  if (!in.save.empty()) {
    bool saved = true;
    if (in.save == "-")
      SaveToStream(world, out);
    else
      saved = world.SaveScenario(in.save, error);
    // The name as given: the transcript is the same in every folder it runs in.
    if (saved && in.save != "-") transcript.Line(world.SimTime(), "save", "save " + in.saveAsGiven);
    if (!saved) ok = !Fail(err, error.empty() ? in.save + ": cannot write the scenario" : error);
  }
  if (in.state == "-")
    std::fputs(StateJson(world).c_str(), out);
  else if (!in.state.empty() && !WriteStateJson(world, in.state, error))
    ok = !Fail(err, error);
  if (in.map == "-")
    std::fputs(MapSvg(world).c_str(), out);
  else if (!in.map.empty() && !WriteMapSvg(world, in.map, error))
    ok = !Fail(err, error);
  if (in.plot == "-") {
    std::fputs(timeline.Svg().c_str(), out);
  } else if (!in.plot.empty()) {
    std::FILE* f = std::fopen(in.plot.c_str(), "wb");
    std::string svg = timeline.Svg();
    bool written = f && std::fwrite(svg.data(), 1, svg.size(), f) == svg.size();
    if (f) written = std::fclose(f) == 0 && written;
    if (!written) ok = !Fail(err, in.plot + ": cannot write the timeline");
  }
  return ok;
}

void Warn(std::FILE* err, const std::string& message) {
  std::fprintf(err, "vorkel-sim: warning: %s\n", EscapedText(message).c_str());
}

// A run warns once at load of the scenario lines nobody took: the first, and
// how many more --check would list.
void WarnUntakenLines(const std::vector<std::string>& untaken, std::FILE* err) {
  if (untaken.empty()) return;
  std::string more = untaken.size() == 1 ? ""
                                         : " (and " + std::to_string(untaken.size() - 1) +
                                               " more scenario lines not taken; --check lists "
                                               "every one)";
  Warn(err, untaken.front() + more);
}

// --check: every scenario line nobody took on standard error, what was read
// on standard output; nothing runs.
int ReportCheck(sim::World& world, const RunInputs& in, std::FILE* out, std::FILE* err) {
  std::vector<std::string> untaken = UntakenLineWarnings(world);
  for (const std::string& w : untaken) Warn(err, w);
  std::fprintf(out, "check ok: scenario %s (%zu vessels, starts at %s s",
               EscapedText(in.scenario).c_str(), world.Vessels().size(),
               FormatNumber(world.SimTime()).c_str());
  if (!untaken.empty()) std::fprintf(out, ", %zu lines not taken", untaken.size());
  std::fprintf(out, ")");
  if (!in.script.file.empty())
    std::fprintf(out, ", script %s (%zu commands)", EscapedText(in.script.file).c_str(),
                 in.script.count);
  std::fprintf(out, ", ends at %s s\n", FormatNumber(in.until).c_str());
  return 0;
}

}  // namespace

int RunMode(const Options& options) {
  return RunScenario(options, stdout, stderr);
}

int RunScenario(const Options& options, std::FILE* out, std::FILE* err) {
  RunInputs in;
  std::vector<std::string> problems;
  bool ready = PrepareRun(options, in, problems);
  // --check reads the scenario even after other problems, to report its own too.
  if (!ready && !(options.check && !in.scenario.empty())) {
    for (const std::string& p : problems) Fail(err, p);
    return 2;
  }
  sim::World world(in.config);
  std::string error;
  if (!world.LoadScenario(in.scenario, error))
    problems.push_back(error.empty() ? in.scenario + ": cannot load the scenario" : error);
  if (!problems.empty()) {
    for (const std::string& p : problems) Fail(err, p);
    return 2;
  }
  double start = world.SimTime();
  in.until = EndTime(options, in.script, start);
  if (!CheckEndTime(options, in.until, start, err)) return 2;
  WarnEarlyCommands(in.script, start, err);
  if (options.check) return ReportCheck(world, in, out, err);
  WarnUntakenLines(UntakenLineWarnings(world), err);
  Transcript transcript(out, in.filter);
  Timeline timeline;
  if (!in.plot.empty()) {
    transcript.Listen(&timeline);
    timeline.Start(world, in.until);
  }
  transcript.TakeEvents(world);
  ScriptRunner runner(
      world, in.script.file, transcript, [err](const std::string& m) { Fail(err, m); },
      [err](const std::string& m) { ReportFailedExpect(err, m); });
  ProgressLine progress(err, options.progress, start, in.until);
  ScriptCursor commands(in.script);
  bool inRange = RunSteps(world, in, commands, runner, transcript, progress,
                          in.plot.empty() ? nullptr : &timeline);
  progress.Finish();
  if (!inRange)
    Fail(err, "the run stops at " + FormatNumber(world.SimTime()) +
                  " s: one more step would take the clock past its range, " +
                  FormatNumber(sim::World::kMaxTime) + " s");
  const ScriptCommand* c = commands.Peek();
  if (c && inRange) {
    std::fprintf(err, "vorkel-sim: %s:%d: not run: %zu script lines come after the end time %g\n",
                 EscapedText(in.script.file).c_str(), c->line, in.script.count - commands.taken(),
                 in.until);
  }
  bool readOk = commands.error().empty();
  if (!readOk) Fail(err, commands.error());
  bool outputsOk = WriteOutputs(world, in, transcript, timeline, out, err);
  // The closing line of a run with expect lines: the plain count a CI log
  // reader looks for last, whatever the transcript showed.
  if (in.script.expects > 0)
    std::fprintf(err, "expect: %d passed, %d failed\n", runner.passedExpects(),
                 runner.failedExpects());
  if (runner.commandErrors() > 0 || !outputsOk || !readOk || !inRange) return 2;
  return runner.failedExpects() > 0 ? 1 : 0;
}

}  // namespace app
