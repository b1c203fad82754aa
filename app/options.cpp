#include "app/options.h"

#include <cstring>

#include "app/text.h"

namespace app {

namespace {

#ifndef VORKEL_DEFAULT_WORLD
#define VORKEL_DEFAULT_WORLD "world"
#endif

bool IsHelp(const char* arg) {
  return std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0 ||
         std::strcmp(arg, "help") == 0;
}

// Reads the option at argv[i] and its value; advances i past what it used.
class OptionReader {
 public:
  OptionReader(int argc, const char* const* argv, Options& out, std::string& error)
      : argc_(argc), argv_(argv), out_(out), error_(error) {}

  bool Read(int& i) {
    std::string name = argv_[i];
    if (name == "--realtime" && out_.mode == Mode::Run) {
      out_.realtime = true;
      return true;
    }
    bool known =
        name == "--world" || name == "--step" ||
        (out_.mode == Mode::Run && (name == "--script" || name == "--until" || name == "--save" ||
                                    name == "--state" || name == "--map" || name == "--seed"));
    if (!known) return Fail("unknown option " + name);
    if (i + 1 >= argc_) return Fail(name + " needs a value");
    std::string value = argv_[++i];
    return Assign(name, value);
  }

 private:
  bool Fail(const std::string& message) {
    error_ = message;
    return false;
  }

  bool Assign(const std::string& name, const std::string& value) {
    if (name == "--world") out_.world = value;
    if (name == "--script") out_.script = value;
    if (name == "--save") out_.save = value;
    if (name == "--state") out_.state = value;
    if (name == "--map") out_.map = value;
    if (name == "--until" && (!ParseNumber(value, out_.until) || out_.until < 0))
      return Fail("--until needs seconds, 0 or more, not \"" + value + "\"");
    if (name == "--step" && (!ParseNumber(value, out_.step) || out_.step <= 0 || out_.step > 3600))
      return Fail("--step needs seconds above 0 and at most 3600, not \"" + value + "\"");
    if (name == "--seed") {
      long long seed = 0;
      if (!ParseInteger(value, 0, 4294967295LL, seed))
        return Fail("--seed needs a whole number 0 to 4294967295, not \"" + value + "\"");
      out_.seed = static_cast<uint32_t>(seed);
    }
    return true;
  }

  int argc_;
  const char* const* argv_;
  Options& out_;
  std::string& error_;
};

}  // namespace

bool ParseOptions(int argc, const char* const* argv, Options& out, std::string& error) {
  out = Options();
  out.world = VORKEL_DEFAULT_WORLD;
  if (argc < 2 || IsHelp(argv[1])) {
    out.mode = Mode::Help;
    return true;
  }
  std::string command = argv[1];
  if (command == "run") {
    out.mode = Mode::Run;
  } else if (command == "play") {
    out.mode = Mode::Play;
  } else {
    error = "unknown command \"" + command + "\" (run or play)";
    return false;
  }
  OptionReader reader(argc, argv, out, error);
  for (int i = 2; i < argc; ++i) {
    if (IsHelp(argv[i])) {
      out.mode = Mode::Help;
      return true;
    }
    if (std::strncmp(argv[i], "--", 2) == 0) {
      if (!reader.Read(i)) return false;
    } else if (out.scenario.empty()) {
      out.scenario = argv[i];
    } else {
      error = std::string("unexpected argument \"") + argv[i] + "\"";
      return false;
    }
  }
  if (out.scenario.empty()) {
    error = command + " needs a SCENARIO";
    return false;
  }
  return true;
}

const char* UsageText() {
  return "usage:\n"
         "  vorkel-sim run  SCENARIO [--world DIR] [--script FILE] [--until S] [--step S]\n"
         "                           [--save FILE] [--state FILE] [--map FILE.svg] [--seed N]\n"
         "                           [--realtime]\n"
         "  vorkel-sim play SCENARIO [--world DIR] [--step S]\n"
         "  vorkel-sim --help\n"
         "\n"
         "SCENARIO is a path or a name under WORLD/Scenarios (\".scn\" optional).\n"
         "--world DIR     the simulator's working folder (default: the sample world)\n"
         "--script FILE   timed commands and expect lines, one a line: <time> <command> ...\n"
         "--until S       end time in simulation seconds (default: the last script command's)\n"
         "--step S        step length in seconds (default 0.1)\n"
         "--save FILE     write the scenario at the end of the run\n"
         "--state FILE    write the world's state as JSON at the end of the run\n"
         "--map FILE.svg  draw a top-down map around the focus vessel at the end of the run\n"
         "--seed N        seed of the host's random numbers (default 1)\n"
         "--realtime      system time from the wall clock instead of the steps\n"
         "\n"
         "The transcript goes to standard output. Exit status: 0 done, 1 an expect failed,\n"
         "2 bad usage or bad input. See docs/vorkel-sim.md.\n";
}

}  // namespace app
