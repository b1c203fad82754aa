/*
 * Checks how command lines become app::Options, what the help, version and usage texts say, and
 * how a mistyped word is matched to a known one. The parsing tests go through Parse, which
 * supplies the program's name, and then look at the options or the error. Some compare whole error
 * messages, so a change of wording must be made here too. Those messages carry the suggestions
 * that the last test checks directly against short word lists.
 */
#include "app/options.h"

#include <gtest/gtest.h>

#include <vector>

#include "app/did_you_mean.h"

namespace {

// Takes the arguments by value because it puts the program's name in front, where main finds it;
// callers list only what follows the name.
bool Parse(std::vector<const char*> args, app::Options& out, std::string& error) {
  args.insert(args.begin(), "vorkel-sim");
  return app::ParseOptions(static_cast<int>(args.size()), args.data(), out, error);
}

TEST(Options, RunTakesEveryOption) {
  app::Options o;
  std::string error;
  ASSERT_TRUE(Parse(
      {"run", "Demo", "--world", "w", "--script", "s.script", "--until", "60", "--step", "0.05",
       "--save", "out.scn", "--state", "st.json", "--map", "m.svg", "--seed", "42", "--realtime"},
      o, error))
      << error;
  EXPECT_EQ(o.mode, app::Mode::Run);
  EXPECT_EQ(o.scenario, "Demo");
  EXPECT_EQ(o.world, "w");
  EXPECT_EQ(o.script, "s.script");
  EXPECT_DOUBLE_EQ(o.until, 60);
  EXPECT_DOUBLE_EQ(o.step, 0.05);
  EXPECT_EQ(o.save, "out.scn");
  EXPECT_EQ(o.state, "st.json");
  EXPECT_EQ(o.map, "m.svg");
  EXPECT_EQ(o.seed, 42u);
  EXPECT_TRUE(o.realtime);
}

TEST(Options, DefaultsAndHelp) {
  app::Options o;
  std::string error;
  ASSERT_TRUE(Parse({"play", "Demo.scn"}, o, error));
  EXPECT_EQ(o.mode, app::Mode::Play);
  EXPECT_FALSE(o.world.empty());  // the sample world
  EXPECT_LT(o.until, 0);          // the script decides
  EXPECT_DOUBLE_EQ(o.step, 0.1);
  // Help is accepted in any of these places, even where the command line is otherwise incomplete:
  // "run" alone is refused for its missing scenario, but "run --help" is not.
  for (std::vector<const char*> args :
       {std::vector<const char*>{"--help"}, {"help"}, {"run", "--help"}, {"play", "Demo", "-h"}}) {
    ASSERT_TRUE(Parse(args, o, error));
    EXPECT_EQ(o.mode, app::Mode::Help);
    EXPECT_NE(o.message.find("Usage:"), std::string::npos) << o.message;
  }
}

TEST(Options, EachSubcommandHasItsOwnHelp) {
  app::Options o;
  std::string error;
  ASSERT_TRUE(Parse({"run", "--help"}, o, error));
  EXPECT_NE(o.message.find("--script"), std::string::npos) << o.message;
  EXPECT_NE(o.message.find("--check"), std::string::npos);
  ASSERT_TRUE(Parse({"play", "--help"}, o, error));
  EXPECT_NE(o.message.find("--in-place"), std::string::npos) << o.message;
  EXPECT_EQ(o.message.find("--script"), std::string::npos);  // a run option only
}

TEST(Options, VersionNamesTheProgram) {
  app::Options o;
  std::string error;
  ASSERT_TRUE(Parse({"--version"}, o, error));
  EXPECT_EQ(o.mode, app::Mode::Version);
  // rfind from position 0 can match only at the start, so this tests the prefix and leaves the
  // version after it free.
  EXPECT_EQ(o.message.rfind("vorkel-sim ", 0), 0u) << o.message;
}

TEST(Options, NewRunAndPlayOptions) {
  app::Options o;
  std::string error;
  // "-status" and "-" begin like options, yet after --events and --state they must be taken as
  // values.
  ASSERT_TRUE(Parse({"run", "Demo", "--for", "30", "--check", "--events", "-status",
                     "--no-progress", "--state", "-"},
                    o, error))
      << error;
  EXPECT_DOUBLE_EQ(o.duration, 30);
  // --for fills duration and leaves until negative, its mark for not given, so the two ways to set
  // the end stay distinguishable.
  EXPECT_LT(o.until, 0);
  EXPECT_TRUE(o.check);
  EXPECT_FALSE(o.progress);
  EXPECT_EQ(o.events, "-status");
  EXPECT_EQ(o.state, "-");
  ASSERT_TRUE(Parse({"play", "Demo", "--in-place", "--transcript", "t.txt"}, o, error)) << error;
  EXPECT_TRUE(o.inPlace);
  EXPECT_EQ(o.transcript, "t.txt");
  // The same object still has inPlace set from the parse before, so this also shows that
  // ParseOptions resets what an earlier call left.
  ASSERT_TRUE(Parse({"play", "Demo"}, o, error));
  EXPECT_FALSE(o.inPlace);  // a scratch copy unless asked
}

TEST(Options, BadUsageIsRefusedWithAReason) {
  // Several cases sit at the edge of a range. 4294967296 is 2^32, one more than a 32-bit seed can
  // hold. "nan" parses as a number but compares false with everything, so a test for step <= 0
  // alone would let it through. C's unsigned conversions accept "-3" and wrap it round, so the
  // sign needs a check of its own. A negative --until would look the same as none given.
  const std::vector<std::vector<const char*>> cases = {
      {},  // no command at all
      {"fly", "Demo"},
      {"run"},
      {"--world", "w"},
      {"run", "Demo", "--until", "5", "--for", "5"},  // two end times
      {"run", "Demo", "--for", "-1"},
      {"play", "Demo", "--check"},
      {"run", "Demo", "Other"},
      {"run", "Demo", "--until"},
      {"run", "Demo", "--until", "-1"},
      {"run", "Demo", "--until", "soon"},
      {"run", "Demo", "--step", "0"},
      {"run", "Demo", "--step", "nan"},
      {"run", "Demo", "--seed", "-3"},
      {"run", "Demo", "--seed", "4294967296"},
      {"run", "Demo", "--colour", "red"},
      {"play", "Demo", "--script", "s.script"},  // play has no script
      {"play", "Demo", "--realtime"},
  };
  for (const auto& args : cases) {
    app::Options o;
    std::string error;
    EXPECT_FALSE(Parse(args, o, error)) << args[0];
    EXPECT_FALSE(error.empty());
  }
}

}  // namespace

namespace {

// A usage error is one clean line for each problem, what the user typed
// quoted and escaped (never the program's own line end), the unknown option
// named before anything else, in the user's order, with the likely meaning;
// the last line says how to ask for help.
TEST(Options, UsageErrorsNameWhatWasTypedAndWhatWasMeant) {
  // The whole text is compared, including the absence of a line end after the last line. The help
  // line names the subcommand once it is known: "run --help" after a bad option of run, plain
  // "--help" after "rnu". In the case with "--bogus", "--scirpt", "x" and "Other", only the two
  // unknown options are reported; the surplus arguments are not, since they may be values meant
  // for those options. An escape byte comes back as the four characters \x1B, so it cannot act on
  // the terminal.
  const struct {
    std::vector<const char*> args;
    const char* error;
  } cases[] = {
      {{"run"},
       "run needs a SCENARIO: a scenario file, or a name under WORLD/Scenarios such as Demo or "
       "Mission\nRun 'vorkel-sim run --help' for more information."},
      {{"--bogus"},
       "unknown option \"--bogus\"; a command comes first: run or play\n"
       "Run 'vorkel-sim --help' for more information."},
      {{"-V"},
       "unknown option \"-V\" (did you mean --version?); a command comes first: run or play\n"
       "Run 'vorkel-sim --help' for more information."},
      {{"run", "Demo", "--scirpt", "x"},
       "unknown option \"--scirpt\" of run (did you mean --script?)\n"
       "Run 'vorkel-sim run --help' for more information."},
      {{"run", "Demo", "--bogus", "--scirpt", "x", "Other"},
       "unknown option \"--bogus\" of run\nunknown option \"--scirpt\" of run (did you mean "
       "--script?)\nRun 'vorkel-sim run --help' for more information."},
      {{"rnu", "Demo"},
       "unknown command \"rnu\": the commands are run and play (did you mean run?)\n"
       "Run 'vorkel-sim --help' for more information."},
      {{"play", "Demo", "--script", "s"},
       "unknown option \"--script\" of play (an option of run)\n"
       "Run 'vorkel-sim play --help' for more information."},
      {{"run", "Demo", "Other"},
       "one SCENARIO only: \"Demo\" is the scenario, \"Other\" is one argument too many\n"
       "Run 'vorkel-sim run --help' for more information."},
      {{"run", "Demo", "--until"},
       "--until needs a value\nRun 'vorkel-sim run --help' for more information."},
      {{"run", "Demo", "--step", "\x1b[2J"},
       "--step needs seconds above 0 and at most 3600, not \"\\x1B[2J\"\n"
       "Run 'vorkel-sim run --help' for more information."},
      {{"run", "Demo", "--\x1b"},
       "unknown option \"--\\x1B\" of run\nRun 'vorkel-sim run --help' for more information."},
  };
  for (const auto& c : cases) {
    app::Options o;
    std::string error;
    EXPECT_FALSE(Parse(c.args, o, error)) << c.error;
    EXPECT_EQ(error, c.error);
  }
}

TEST(DidYouMean, SuggestsOnlyALikelyTypo) {
  // The list matters to the one-letter cases: --check is the only entry with c, while --script,
  // --state, --save, --step and --seed share the s.
  const std::vector<std::string> options = {"--script", "--state", "--save", "--step",
                                            "--seed",   "--check", "--world"};
  const std::pair<const char*, const char*> cases[] = {
      {"--scirpt", "--script"},  // two neighbours swapped
      {"--scrip", "--script"},   // a letter dropped
      {"--wrold", "--world"},
      {"--STATE", "--state"},  // letter case
      {"--chec", "--check"},
      {"-c", "--check"},  // the one long option of the letter
      {"-s", ""},         // five begin with s: no guess
      {"--colour", ""},
      {"--xyz", ""},
  };
  // An empty result means no guess. "--STATE" differs from "--state" in five letters, so case must
  // not count as ordinary typing errors.
  for (const auto& c : cases) EXPECT_EQ(app::ClosestWord(c.first, options), c.second) << c.first;
  // "Mision" lacks one letter of "Mission". In a word as short as "kye", a swap of two neighbours
  // must still count as a near miss.
  EXPECT_EQ(app::ClosestWord("Mision", {"CargoDemo", "Demo", "Docked", "Mission"}), "Mission");
  EXPECT_EQ(app::ClosestWord("kye", {"key", "focus", "hud"}), "key");
  // "vesel" is one letter short of "vessel" but three short of "novessel", so the nearer word
  // wins. The result brings its own leading space and is empty without a guess, so a caller can
  // append it to a message unconditionally.
  EXPECT_EQ(app::DidYouMean("vesel", {"vessel", "novessel"}), " (did you mean vessel?)");
  EXPECT_EQ(app::DidYouMean("zzz", {"vessel", "novessel"}), "");
}

}  // namespace
