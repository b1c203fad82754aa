// The debug-line texts: set-up errors, and the notice of a missing add-on
// over the 30 seconds of the host's system clock.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "cargo/cargo_manager.h"
#include "cargo_world.h"

namespace cargo_test {
namespace {

const char kKind[] = "Vorkel Ucgo";

class AddonNotice : public CargoWorld {
 protected:
  std::string Line() const { return oapiDebugString(); }
  void SetLine(const char* text) {
    snprintf(oapiDebugString(), OAPI_DEBUG_STRING_SIZE, "%s", text);
  }
  // Advances the host's system clock to `t` seconds.
  void ClockTo(double t) {
    double now = oapiGetSysTime();
    if (t > now) tw.world().Step(t - now);
    ASSERT_NEAR(oapiGetSysTime(), t, 1e-9);
  }
};

TEST_F(AddonNotice, ASetUpManagerLeavesTheLineAlone) {
  StartLanded();
  SetLine("another module's text");
  cargo.ShowAddonNotice(kKind);
  EXPECT_EQ(Line(), "another module's text");
}

TEST_F(AddonNotice, SetUpFaultsAreShownAtEveryCall) {
  LoadShip(true);
  ASSERT_EQ(cargo.Init(ShipHandle()), 1);  // no slot declared yet
  for (int i = 0; i < 2; ++i) {
    SetLine("");
    cargo.ShowAddonNotice(kKind);
    EXPECT_EQ(Line(),
              "UCGO SDK ERROR: You forgot to call DeclareCargoSlot() in your code. See Doc!");
  }
  CargoManager noShip;
  ASSERT_EQ(noShip.Init(nullptr), 0);  // the add-on is there, the ship is not
  noShip.ShowAddonNotice(kKind);
  EXPECT_EQ(Line(), "UCGO SDK ERROR: You forgot to call Init() in your code. See doc !");
}

TEST_F(AddonNotice, TheMissingAddonNoticeRunsFor30Seconds) {
  LoadShip(true);
  tw.RemoveFile("Meshes\\UniversalCars\\bin\\ConfigDarkScreen.msh");
  ClockTo(8);
  ASSERT_EQ(cargo.Init(ShipHandle()), 0);
  ASSERT_DOUBLE_EQ(cargo.noticeEnd, 38);
  const std::string compatible =
      "Vorkel Ucgo is compatible with the UCGO cargo addon. Download at ";
  struct Moment {
    double t;
    std::string text;  // a kind-name text is matched by its start and its end
    bool prefix;
    bool boundary = false;  // the clock must stand exactly at t
  } moments[] = {
      {8, compatible, true},   // 30 s left, 8 mod 15 = 8
      {18, compatible, true},  // 20 s left, 18 mod 15 = 3
      {25, "UCGO will push this addon one step further. (13)", false, true},  // 25 mod 15 = 10
      {27, "UCGO will push this addon one step further. (11)", false},        // 27 mod 15 = 12
      {30, compatible, true},                                                 // 30 mod 15 = 0
      {33, "Don't Miss the UCGO cargo addon (5)", false, true},               // 5 s left: blinking
      {35, "Don't Miss the UCGO cargo addon (3)", false},
      {35.4, "Don't Miss the UCGO cargo addon (3)", false},
      {35.75, "", false, true},  // shown only while the fraction is below 0.75
      {35.8, "", false},
      {37.25, "Don't Miss the UCGO cargo addon (1)", false},
      {38, "Don't Miss the UCGO cargo addon (0)", false},  // not yet past the end
  };
  for (const Moment& m : moments) {
    SCOPED_TRACE(m.t);
    ClockTo(m.t);
    if (m.boundary) {
      ASSERT_EQ(oapiGetSysTime(), m.t);
    }
    SetLine("stale");
    cargo.ShowAddonNotice(kKind);
    if (m.prefix) {
      EXPECT_EQ(Line().compare(0, m.text.size(), m.text), 0) << Line();
      char tail[16];
      snprintf(tail, sizeof tail, " (%0.0f)", 38 - m.t);
      EXPECT_EQ(Line().substr(Line().size() - strlen(tail)), tail) << Line();
      EXPECT_EQ(Line().find("http"), std::string::npos);
    } else {
      EXPECT_EQ(Line(), m.text);
    }
  }
  // Once past the end the line is emptied one last time ...
  ClockTo(38.5);
  SetLine("stale");
  cargo.ShowAddonNotice(kKind);
  EXPECT_EQ(Line(), "");
  EXPECT_EQ(cargo.noticeEnd, -1);
  // ... and later calls leave other modules' text alone.
  SetLine("another module's text");
  ClockTo(60);
  cargo.ShowAddonNotice(kKind);
  EXPECT_EQ(Line(), "another module's text");
}

TEST_F(AddonNotice, AFormatInTheKindNameIsPrintedAsText) {
  LoadShip(true);
  tw.RemoveFile("Meshes\\UniversalCars\\bin\\ConfigDarkScreen.msh");
  ClockTo(1);
  ASSERT_EQ(cargo.Init(ShipHandle()), 0);
  cargo.ShowAddonNotice("%s%n%s");
  EXPECT_EQ(Line().compare(0, 7, "%s%n%s "), 0) << Line();
}

}  // namespace
}  // namespace cargo_test
