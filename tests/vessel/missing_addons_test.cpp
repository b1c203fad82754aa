// The vessel with an add-on missing or outdated: the same set-up, refusals
// turned into HUD texts, and the managers' notices in the post-step order.
#include <gtest/gtest.h>

#include <string>

#include "sim/objects.h"
#include "vorkel_world.h"

using vorkel_test::KeyState;
using vorkel_test::VorkelWorld;

namespace {

// The tests remove the first or second file to make an add-on missing, and overwrite the third to
// make the crew add-on outdated.
const char kCargoProbe[] = "Meshes/UniversalCars/bin/ConfigDarkScreen.msh";
const char kCrewModule[] = "Modules/UMmu.dll";
const char kCrewVersion[] = "Meshes/UMmu/ver.dtf";

// A search limited to position 0 can match only at the start, so the prefix further along in the
// text does not count.
bool StartsWith(const char* text, const std::string& prefix) {
  return std::string(text).rfind(prefix, 0) == 0;
}

// Calls the key handler directly with no modifier held. No simulation step runs, so the texts
// checked afterwards come straight from the key.
int Press(Vorkel& v, DWORD key) {
  KeyState none;
  return v.clbkConsumeBufferedKey(key, true, none.bytes);
}

}  // namespace

TEST(MissingAddons, WithoutTheCargoAddOnTheKeysReportRefusals) {
  VorkelWorld w;
  w.tw.RemoveFile(kCargoProbe);
  w.tw.world().SetHudOn(false);
  Vorkel* v = w.LoadMiner({"OreTankLevel 50", "RefillRate 0"});
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(w.tw.world().FindVessel("Miner1")->emptyMass, 2000);
  EXPECT_EQ(Press(*v, OAPI_KEY_7), 1);
  EXPECT_STREQ(v->rockLine.text, "No free cargo slots.");
  // A tank of 50 is enough for a unit, so the refusal is about the slot. The ore stays, yet the
  // release offset moves on from 0 to 1.
  EXPECT_EQ(v->oreLevel, 50);
  EXPECT_EQ(v->offsetIndex, 1);
  EXPECT_EQ(Press(*v, OAPI_KEY_C), 1);
  EXPECT_STREQ(v->cargoLine.text, "bad config, mesh not found or slot not declared");
  EXPECT_EQ(Press(*v, OAPI_KEY_8), 1);
  EXPECT_STREQ(v->cargoLine.text, "0 cargos aboard. Total cargos weight: 0kg ");
}

TEST(MissingAddons, WithoutTheCrewAddOnTheEKeyAsksToReinstall) {
  VorkelWorld w;
  w.tw.RemoveFile(kCrewModule);
  w.tw.world().SetHudOn(false);
  Vorkel* v = w.LoadMiner({"UMMUCREW Capt-Ann_Lee-34-70-62"});
  ASSERT_NE(v, nullptr);
  // The scenario names one crew member, but nobody is aboard without the module. The E key still
  // reports the add-on error, not the text for an empty ship.
  EXPECT_EQ(v->crew.CrewCount(), 0);
  EXPECT_EQ(Press(*v, OAPI_KEY_E), 1);
  EXPECT_STREQ(v->crewLine.text, "Misc error with UMMU install it again");
}

TEST(MissingAddons, NoticesNameTheVesselAndTheCrewNoticeComesLast) {
  {
    // Cargo add-on missing, crew add-on current: the cargo notice stands.
    VorkelWorld w;
    w.tw.RemoveFile(kCargoProbe);
    ASSERT_NE(w.LoadMiner(), nullptr);
    w.tw.world().Step(0.1);
    EXPECT_TRUE(StartsWith(w.tw.world().DebugLine(),
                           "Vorkel Ucgo is compatible with the UCGO cargo addon. Download at "))
        << w.tw.world().DebugLine();
  }
  {
    // Both notices running: the crew notice is written last and stands.
    VorkelWorld w;
    w.tw.RemoveFile(kCargoProbe);
    // The module file stays in place: 1.5 is merely below the 2.0 that the notice asks for.
    w.tw.WriteFile(kCrewVersion, "1.5\n");
    ASSERT_NE(w.LoadMiner(), nullptr);
    w.tw.world().Step(0.1);
    // Both notices go to the same debug line, so the later write in the step replaces the cargo
    // notice.
    EXPECT_TRUE(StartsWith(w.tw.world().DebugLine(),
                           "Halvex Miner MkI require UMMU ver 2.0 or higher. Download at "))
        << w.tw.world().DebugLine();
  }
}
