#include "app/event_filter.h"

#include <gtest/gtest.h>

namespace {

const char kStatus[] = "hud Miner1 21 Status: Autospawn disabled. Rock tanks at 40%";
const char kReleased[] = "hud Miner1 21 Rock cargo released.";
const char kKey[] = "key Miner1 7 taken";
const char kExpect[] = "expect ok vessel Miner1";
const char kMass[] = "mass Miner1 2020";

TEST(EventFilter, KindListsChooseTheLines) {
  struct Case {
    const char* kinds;
    bool status, released, key, expect, mass;
  };
  const Case cases[] = {
      {"all", true, true, true, true, true},
      {"-status", false, true, true, true, true},  // other lines of the status row stay
      {"hud,expect", true, true, false, true, false},
      {"key", false, false, true, false, false},
      {"status", true, false, false, false, false},
      {"-hud", true, false, true, true, true},
      {"all,-mass,-key", true, true, false, true, false},
      {"-all,expect", false, false, false, true, false},
  };
  for (const Case& c : cases) {
    app::EventFilter f;
    std::string error;
    ASSERT_TRUE(f.Parse(c.kinds, error)) << c.kinds << ": " << error;
    EXPECT_EQ(f.Shows(kStatus), c.status) << c.kinds;
    EXPECT_EQ(f.Shows(kReleased), c.released) << c.kinds;
    EXPECT_EQ(f.Shows(kKey), c.key) << c.kinds;
    EXPECT_EQ(f.Shows(kExpect), c.expect) << c.kinds;
    EXPECT_EQ(f.Shows(kMass), c.mass) << c.kinds;
  }
}

TEST(EventFilter, UnknownKindsAreRefusedByName) {
  for (const char* kinds : {"keys", "hud,,expect", "", "-", "status,Hud"}) {
    app::EventFilter f;
    std::string error;
    EXPECT_FALSE(f.Parse(kinds, error)) << kinds;
    EXPECT_FALSE(error.empty());
  }
}

TEST(EventFilter, StatusUpdatesAreTheStatusTextOnAnyVessel) {
  EXPECT_TRUE(app::IsStatusUpdate("hud Miner2 21 Status: Autospawn enabled. Rock tanks at 100%"));
  EXPECT_FALSE(app::IsStatusUpdate("hud Miner1 18 Rock mined. Rock tanks at 50%"));
  EXPECT_FALSE(app::IsStatusUpdate("debug Status: of something"));
  EXPECT_FALSE(app::IsStatusUpdate("hud Miner1 21 "));  // the row going blank
}

}  // namespace
