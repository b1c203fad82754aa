#include "app/options.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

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
  EXPECT_EQ(o.message.rfind("vorkel-sim ", 0), 0u) << o.message;
}

TEST(Options, NewRunAndPlayOptions) {
  app::Options o;
  std::string error;
  ASSERT_TRUE(Parse({"run", "Demo", "--for", "30", "--check", "--events", "-status",
                     "--no-progress", "--state", "-"},
                    o, error))
      << error;
  EXPECT_DOUBLE_EQ(o.duration, 30);
  EXPECT_LT(o.until, 0);
  EXPECT_TRUE(o.check);
  EXPECT_FALSE(o.progress);
  EXPECT_EQ(o.events, "-status");
  EXPECT_EQ(o.state, "-");
  ASSERT_TRUE(Parse({"play", "Demo", "--in-place", "--transcript", "t.txt"}, o, error)) << error;
  EXPECT_TRUE(o.inPlace);
  EXPECT_EQ(o.transcript, "t.txt");
  ASSERT_TRUE(Parse({"play", "Demo"}, o, error));
  EXPECT_FALSE(o.inPlace);  // a scratch copy unless asked
}

TEST(Options, BadUsageIsRefusedWithAReason) {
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
