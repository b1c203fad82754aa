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
       {std::vector<const char*>{}, {"--help"}, {"run", "--help"}, {"play", "Demo", "-h"}}) {
    ASSERT_TRUE(Parse(args, o, error));
    EXPECT_EQ(o.mode, app::Mode::Help);
  }
}

TEST(Options, BadUsageIsRefusedWithAReason) {
  const std::vector<std::vector<const char*>> cases = {
      {"fly", "Demo"},
      {"run"},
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
