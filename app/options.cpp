#include "app/options.h"

#include <CLI/CLI.hpp>
#include <sstream>

#include "app/text.h"

namespace app {

namespace {

#ifndef VORKEL_DEFAULT_WORLD
#define VORKEL_DEFAULT_WORLD "world"
#endif
#ifndef VORKEL_VERSION
#define VORKEL_VERSION "0"
#endif

const char kFooter[] =
    "Exit status: 0 done, 1 an expect failed, 2 bad usage or bad input.\n"
    "See docs/vorkel-sim.md for the script commands, the transcript and the play keys.\n";

// The texts of the numeric options, checked by our own strict readers so that
// "nan", "1e" or "60s" are refused with the option's name.
struct NumberTexts {
  std::string until, duration, step, seed;
};

void AddCommon(CLI::App& cmd, Options& o, NumberTexts& n) {
  cmd.add_option("SCENARIO", o.scenario,
                 "a scenario file, or a name under WORLD/Scenarios (\".scn\" optional, letter case "
                 "ignored)")
      ->required();
  cmd.add_option("--world", o.world, "the simulator's working folder (default: the sample world)")
      ->type_name("DIR");
  cmd.add_option("--step", n.step, "step length in seconds, above 0, at most 3600 (default 0.1)")
      ->type_name("S");
}

void AddRun(CLI::App& run, Options& o, NumberTexts& n) {
  AddCommon(run, o, n);
  run.add_option("--script", o.script, "timed commands and expect lines: <time> <command> ...")
      ->type_name("FILE");
  CLI::Option* until = run.add_option("--until", n.until,
                                      "end time in simulation seconds (default: the last "
                                      "script command's time)")
                           ->type_name("S");
  run.add_option("--for", n.duration, "run this many seconds from the scenario's start time")
      ->type_name("S")
      ->excludes(until);
  run.add_option("--save", o.save, "write the scenario at the end (- = standard output)")
      ->type_name("FILE");
  run.add_option("--state", o.state,
                 "write the world's state as JSON at the end (- = standard output)")
      ->type_name("FILE");
  run.add_option("--map", o.map,
                 "draw an SVG map around the focus vessel at the end (- = standard output)")
      ->type_name("FILE.svg");
  run.add_option("--events", o.events,
                 "transcript kinds, comma-separated: all, key, hud, status, debug, create, "
                 "delete, focus, dock, undock, mass, save, map, expect; -KIND leaves one out "
                 "(\"-status\": no status-line updates)")
      ->type_name("KINDS");
  run.add_option("--seed", n.seed, "seed of the host's random numbers (default 1)")->type_name("N");
  run.add_flag("--realtime", o.realtime, "system time from the wall clock instead of the steps");
  run.add_flag("--check", o.check,
               "read and check the scenario, the script and the output paths; run nothing");
  run.add_flag_callback(
      "--no-progress", [&o]() { o.progress = false; }, "no progress line on a terminal");
}

void AddPlay(CLI::App& play, Options& o, NumberTexts& n) {
  AddCommon(play, o, n);
  play.add_flag("--in-place", o.inPlace,
                "work in the world folder itself (default: a scratch copy of it, so that saves "
                "and exchange files stay out of the source tree)");
  play.add_option("--transcript", o.transcript, "write the transcript of the session to FILE")
      ->type_name("FILE");
}

bool Fail(std::string& error, const std::string& message) {
  error = message + "\nRun with --help for more information.";
  return false;
}

// Turns the option texts into numbers, with the option's name in the error.
bool ReadNumbers(const NumberTexts& n, Options& o, std::string& error) {
  if (!n.until.empty() && (!ParseNumber(n.until, o.until) || o.until < 0))
    return Fail(error, "--until needs seconds, 0 or more, not \"" + n.until + "\"");
  if (!n.duration.empty() && (!ParseNumber(n.duration, o.duration) || o.duration < 0))
    return Fail(error, "--for needs seconds, 0 or more, not \"" + n.duration + "\"");
  if (!n.step.empty() && (!ParseNumber(n.step, o.step) || o.step <= 0 || o.step > 3600))
    return Fail(error, "--step needs seconds above 0 and at most 3600, not \"" + n.step + "\"");
  if (!n.seed.empty()) {
    long long seed = 0;  // a long holds 32 bits on Windows
    if (!ParseInteger(n.seed, 0, 4294967295LL, seed))
      return Fail(error, "--seed needs a whole number 0 to 4294967295, not \"" + n.seed + "\"");
    o.seed = static_cast<uint32_t>(seed);
  }
  return true;
}

}  // namespace

std::string VersionText() {
  return std::string("vorkel-sim ") + VORKEL_VERSION;
}

bool ParseOptions(int argc, const char* const* argv, Options& out, std::string& error) {
  out = Options();
  out.world = VORKEL_DEFAULT_WORLD;
  if (argc < 2) return Fail(error, "a command is needed: run or play");
  NumberTexts numbers;
  CLI::App app("Runs scenarios of the simulated host with the Vorkel module.", "vorkel-sim");
  app.set_version_flag("--version", VersionText());
  app.footer(kFooter);
  app.require_subcommand(1);
  // Paths such as /tmp/state.json are arguments on every system, never the
  // "/option" form that Windows programs may take (subcommands inherit this).
  app.allow_windows_style_options(false);
  CLI::App* run = app.add_subcommand("run", "run a scenario headless, driven by a timed script");
  CLI::App* play = app.add_subcommand("play", "play a scenario in this terminal");
  AddRun(*run, out, numbers);
  AddPlay(*play, out, numbers);
  std::vector<std::string> args;
  for (int i = argc - 1; i >= 1; --i) args.push_back(argv[i]);  // CLI11 takes them reversed
  const std::string& command = args.back();
  if (command == "help") args.back() = "--help";
  if (command[0] != '-' && command != "run" && command != "play" && command != "help")
    return Fail(error, "unknown command \"" + command + "\" (run or play)");
  try {
    app.parse(args);
  } catch (const CLI::CallForHelp&) {
    out.mode = Mode::Help;
    out.message = app.help();
    return true;
  } catch (const CLI::CallForVersion&) {
    out.mode = Mode::Version;
    out.message = VersionText() + "\n";
    return true;
  } catch (const CLI::RequiredError& e) {
    if (app.get_subcommands().empty()) return Fail(error, "a command is needed: run or play");
    return Fail(error, e.what());
  } catch (const CLI::ParseError& e) {
    return Fail(error, e.what());
  }
  out.mode = run->parsed() ? Mode::Run : Mode::Play;
  return ReadNumbers(numbers, out, error);
}

}  // namespace app
