#include "app/options.h"

#include <CLI/CLI.hpp>
#include <sstream>

#include "app/did_you_mean.h"
#include "app/text.h"

namespace app {

namespace {

#ifndef VORKEL_DEFAULT_WORLD
#define VORKEL_DEFAULT_WORLD "world"
#endif
#ifndef VORKEL_VERSION
#define VORKEL_VERSION "0"
#endif

// One option of a command: its name and whether a value follows it.
struct OptionName {
  const char* name;
  bool takesValue;
};

const OptionName kTopOptions[] = {{"--help", false}, {"-h", false}, {"--version", false}};
const OptionName kRunOptions[] = {
    {"--world", true},  {"--step", true},         {"--script", true}, {"--until", true},
    {"--for", true},    {"--save", true},         {"--state", true},  {"--map", true},
    {"--plot", true},   {"--events", true},       {"--seed", true},   {"--realtime", false},
    {"--check", false}, {"--no-progress", false}, {"--help", false},  {"-h", false}};
const OptionName kPlayOptions[] = {{"--world", true},      {"--step", true},  {"--in-place", false},
                                   {"--transcript", true}, {"--help", false}, {"-h", false}};

template <size_t N>
std::vector<std::string> Names(const OptionName (&options)[N]) {
  std::vector<std::string> names;
  for (const OptionName& o : options)
    if (o.name[1] == '-') names.push_back(o.name);
  return names;
}

template <size_t N>
const OptionName* FindOption(const OptionName (&options)[N], const std::string& name) {
  for (const OptionName& o : options)
    if (name == o.name) return &o;
  return nullptr;
}

// A word the user typed, quoted and with every byte outside printable ASCII
// escaped, ready for a message.
std::string Quoted(const std::string& word) {
  return "\"" + EscapedText(word) + "\"";
}

std::string HelpHint(const std::string& command) {
  return "Run 'vorkel-sim " + (command.empty() ? std::string() : command + " ") +
         "--help' for more information.";
}

const char kFooter[] =
    "Exit status: 0 done, 1 an expect failed, 2 bad usage or bad input. Failed expects also go\n"
    "to standard error as <script>:<line>: expect FAILED ..., and a run with expect lines ends\n"
    "there with \"expect: N passed, M failed\".\n"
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
  run.add_option("--script", o.script,
                 "timed commands and expect lines: <time> <command> ... (- = standard input)")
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
  run.add_option("--plot", o.plot,
                 "draw an SVG timeline of the run at the end: the tank, the empty masses, the "
                 "crew aboard, the units made, released and grappled (- = standard output)")
      ->type_name("FILE.svg");
  run.add_option("--events", o.events,
                 "transcript kinds, comma-separated: all, key, hud, status, debug, create, "
                 "delete, focus, dock, undock, mass, save, map, expect; -KIND leaves one out "
                 "(\"-status\": no status-line updates)")
      ->type_name("KINDS");
  run.add_option("--seed", n.seed, "seed of the host's random numbers (default 1)")->type_name("N");
  run.add_flag("--realtime", o.realtime, "system time from the wall clock instead of the steps");
  run.add_flag("--check", o.check,
               "read and check the scenario, the script and the output paths, warn of every "
               "scenario line that neither the module nor the host took; run nothing");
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

// `message` is already fit for a terminal: the words the user typed are
// escaped where they are put in (Quoted), the program's own text is not.
bool Fail(std::string& error, const std::string& message, const std::string& command = "") {
  error = message + "\n" + HelpHint(command);
  return false;
}

// Turns the option texts into numbers, with the option's name in the error.
bool ReadNumbers(const NumberTexts& n, Options& o, std::string& error, const std::string& cmd) {
  if (!n.until.empty() && (!ParseNumber(n.until, o.until) || o.until < 0))
    return Fail(error, "--until needs seconds, 0 or more, not " + Quoted(n.until), cmd);
  if (!n.duration.empty() && (!ParseNumber(n.duration, o.duration) || o.duration < 0))
    return Fail(error, "--for needs seconds, 0 or more, not " + Quoted(n.duration), cmd);
  if (!n.step.empty() && (!ParseNumber(n.step, o.step) || o.step <= 0 || o.step > 3600))
    return Fail(error, "--step needs seconds above 0 and at most 3600, not " + Quoted(n.step), cmd);
  if (!n.seed.empty()) {
    long long seed = 0;  // a long holds 32 bits on Windows
    if (!ParseInteger(n.seed, 0, 4294967295LL, seed))
      return Fail(error, "--seed needs a whole number 0 to 4294967295, not " + Quoted(n.seed), cmd);
    o.seed = static_cast<uint32_t>(seed);
  }
  return true;
}

}  // namespace

std::string VersionText() {
  return std::string("vorkel-sim ") + VORKEL_VERSION;
}

namespace {

// The options of `command` in argv from `first` on, checked before the
// parser sees them so that the messages name what the user typed, in the
// user's order: every unknown option first (each with the option it most
// likely meant), then a missing value, then the positional arguments.
bool CheckCommandWords(int argc, const char* const* argv, const std::string& command,
                       std::string& error) {
  const bool run = command == "run";
  std::vector<std::string> known = run ? Names(kRunOptions) : Names(kPlayOptions);
  std::vector<std::string> positional;
  std::string unknown, missing;
  bool onlyPositional = false;
  for (int i = 2; i < argc; ++i) {
    std::string word = argv[i];
    if (onlyPositional || word.size() < 2 || word[0] != '-') {
      positional.push_back(word);
      continue;
    }
    if (word == "--") {
      onlyPositional = true;
      continue;
    }
    std::string name = word.substr(0, word.find('='));
    const OptionName* o = run ? FindOption(kRunOptions, name) : FindOption(kPlayOptions, name);
    if (!o) {
      const char* other = run ? "play" : "run";
      bool ofOther = run ? FindOption(kPlayOptions, name) : FindOption(kRunOptions, name);
      if (!unknown.empty()) unknown += "\n";
      unknown += "unknown option " + Quoted(name) + " of " + command +
                 (ofOther ? std::string(" (an option of ") + other + ")" : DidYouMean(name, known));
      continue;
    }
    if (!o->takesValue || name.size() < word.size()) continue;
    if (i + 1 >= argc) {
      if (missing.empty()) missing = name + " needs a value";
      continue;
    }
    ++i;
  }
  if (!unknown.empty()) return Fail(error, unknown, command);
  if (!missing.empty()) return Fail(error, missing, command);
  if (positional.empty())
    return Fail(error,
                command +
                    " needs a SCENARIO: a scenario file, or a name under "
                    "WORLD/Scenarios such as Demo or Mission",
                command);
  if (positional.size() > 1)
    return Fail(error,
                "one SCENARIO only: " + Quoted(positional[0]) + " is the scenario, " +
                    Quoted(positional[1]) + " is one argument too many",
                command);
  return true;
}

// The first word: a command, or one of the program's own options.
bool CheckFirstWord(const std::string& first, std::string& error) {
  static const std::vector<std::string> kCommands = {"run", "play", "help"};
  if (first.size() > 1 && first[0] == '-') {
    if (FindOption(kTopOptions, first)) return true;
    return Fail(error, "unknown option " + Quoted(first) + DidYouMean(first, Names(kTopOptions)) +
                           "; a command comes first: run or play");
  }
  if (first == "run" || first == "play" || first == "help") return true;
  return Fail(error, "unknown command " + Quoted(first) + ": the commands are run and play" +
                         DidYouMean(first, kCommands));
}

}  // namespace

bool ParseOptions(int argc, const char* const* argv, Options& out, std::string& error) {
  out = Options();
  out.world = VORKEL_DEFAULT_WORLD;
  if (argc < 2) return Fail(error, "a command is needed: run or play");
  const std::string command = argv[1];
  if (!CheckFirstWord(command, error)) return false;
  bool wantsHelp = false;
  for (int i = 2; i < argc; ++i)
    wantsHelp = wantsHelp || std::string(argv[i]) == "--help" || std::string(argv[i]) == "-h";
  if ((command == "run" || command == "play") && !wantsHelp &&
      !CheckCommandWords(argc, argv, command, error))
    return false;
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
  if (command == "help") args.back() = "--help";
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
  } catch (const CLI::ParseError& e) {
    // What is left for the parser to find (two end times, say) names only
    // options, but may quote a value: escaped as a whole.
    return Fail(error, EscapedText(e.what()), command == "help" ? "" : command);
  }
  out.mode = run->parsed() ? Mode::Run : Mode::Play;
  return ReadNumbers(numbers, out, error, command);
}

}  // namespace app
