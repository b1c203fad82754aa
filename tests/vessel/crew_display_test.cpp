// The crew on the vessel: the seated figure, arrivals on the crew line and the E key.
#include <gtest/gtest.h>

#include <string>

#include "sim/objects.h"
#include "vorkel_world.h"

using vorkel_test::KeyState;
using vorkel_test::VorkelWorld;

namespace {

// Checks how the crew state shows outside the vessel: the mode of the seated figure's mesh, the
// text on the crew line, and whether the E key is taken. Scenario lines put the crew aboard, E
// sends a member out or across a dock, and world steps let the simulation notice arrivals. The
// member leaves the ship's count at the key press, but comes aboard again only during a later
// step, so the tests step before they look for an arrival.
const char kAnn[] = "UMMUCREW Capt-Ann_Lee-34-70-62";

// The vessel must exist, since the lookup is dereferenced unchecked.
WORD FigureMode(VorkelWorld& w, const std::string& ship) {
  return w.tw.world().FindVessel(ship)->meshes[1].mode;
}

// Returns the first match, so it identifies the walker only while a single crew vessel is in the
// world; null when nobody is outside.
sim::Vessel* CrewVessel(VorkelWorld& w) {
  for (sim::Vessel* v : w.tw.world().Vessels()) {
    if (v->className == "UMmu") return v;
  }
  return nullptr;
}

// Calls the key handler directly as a key-down event, so the result is the handler's own answer: 1
// for taken, 0 for left alone.
int PressE(Vorkel& v, std::initializer_list<DWORD> held = {}) {
  KeyState state(held);
  return v.clbkConsumeBufferedKey(OAPI_KEY_E, true, state.bytes);
}

class CrewDisplay : public vorkel_test::VorkelTest {};

}  // namespace

TEST_F(CrewDisplay, FigureShowsFromTheFirstStepWithOneMemberAboard) {
  Vorkel* v = Load({kAnn});
  ASSERT_NE(v, nullptr);
  ASSERT_EQ(v->crew.CrewCount(), 1);
  // Loading fills the seat but does not yet show the figure; the first step does.
  EXPECT_EQ(FigureMode(w, "Miner1"), MESHVIS_NEVER);
  w.tw.world().Step(0.1);
  EXPECT_EQ(FigureMode(w, "Miner1"), MESHVIS_EXTERNAL);
}

TEST_F(CrewDisplay, EWithNobodyAboardIsTakenAndSaysSo) {
  Vorkel* v = Load({});
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(PressE(*v), 1);
  EXPECT_STREQ(v->crewLine.text, "Error, no one on board, unable to EVA");
  EXPECT_EQ(v->crewLine.secondsLeft, 15);
}

TEST_F(CrewDisplay, ShiftOrCtrlWithENeitherActsNorIsTaken) {
  Vorkel* v = Load({kAnn});
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(PressE(*v, {OAPI_KEY_LSHIFT}), 0);
  EXPECT_EQ(PressE(*v, {OAPI_KEY_RCONTROL}), 0);
  EXPECT_EQ(v->crew.CrewCount(), 1);
  EXPECT_STREQ(v->crewLine.text, "");
}

TEST_F(CrewDisplay, EvaThatLeavesNobodyHidesTheFigureAndTheWalkBackIsReported) {
  Vorkel* v = Load({kAnn});
  ASSERT_NE(v, nullptr);
  w.tw.world().Step(0.1);
  ASSERT_EQ(FigureMode(w, "Miner1"), MESHVIS_EXTERNAL);
  EXPECT_EQ(PressE(*v), 1);
  EXPECT_STREQ(v->crewLine.text, "EVA OK - Ann Lee left the ship");
  EXPECT_EQ(v->crew.CrewCount(), 0);
  EXPECT_EQ(v->selectedMember, 0);
  // No step runs after the key press, so the key handling itself must hide the figure.
  EXPECT_EQ(FigureMode(w, "Miner1"), MESHVIS_NEVER);

  // Out of the airlock box, then back into it.
  sim::Vessel* walker = CrewVessel(w);
  ASSERT_NE(walker, nullptr);
  sim::Vessel* miner = w.tw.world().FindVessel("Miner1");
  w.tw.world().PlaceVessel(*walker, *miner, VECTOR3{10, 0, 0});
  w.Run(6, 0.1);
  ASSERT_EQ(v->crew.CrewCount(), 0);
  w.tw.world().PlaceVessel(*walker, *miner, VECTOR3{0, 1, 0});
  // The step on which the arrival is noticed is not fixed, so up to ten are allowed, stopping at
  // the first that brings the member aboard.
  for (int i = 0; i < 10 && v->crew.CrewCount() == 0; ++i) w.tw.world().Step(0.1);
  ASSERT_EQ(v->crew.CrewCount(), 1);
  EXPECT_STREQ(v->crewLine.text, "Capt \"Ann Lee\" aged 34 entered into our ship");
  EXPECT_EQ(v->crewLine.secondsLeft, 15);
  w.tw.world().Step(0.1);
  EXPECT_EQ(FigureMode(w, "Miner1"), MESHVIS_EXTERNAL);
}

// The crew line has nothing before its first dash, so the role is empty, while the blank that
// follows the role in the message remains.
TEST_F(CrewDisplay, AMemberWithoutRoleCodeArrivesWithALeadingBlank) {
  Vorkel* v = Load({"UMMUCREW -Bob-40-70-80"});
  ASSERT_NE(v, nullptr);
  ASSERT_EQ(v->crew.CrewCount(), 1);
  ASSERT_EQ(PressE(*v), 1);
  sim::Vessel* walker = CrewVessel(w);
  ASSERT_NE(walker, nullptr);
  sim::Vessel* miner = w.tw.world().FindVessel("Miner1");
  w.tw.world().PlaceVessel(*walker, *miner, VECTOR3{10, 0, 0});
  w.Run(6, 0.1);
  w.tw.world().PlaceVessel(*walker, *miner, VECTOR3{0, 1, 0});
  for (int i = 0; i < 10 && v->crew.CrewCount() == 0; ++i) w.tw.world().Step(0.1);
  ASSERT_EQ(v->crew.CrewCount(), 1);
  EXPECT_STREQ(v->crewLine.text, " \"Bob\" aged 40 entered into our ship");
}

TEST_F(CrewDisplay, TransferToADockedShipAndItsArrivalThere) {
  Vorkel* v = Load({kAnn});
  ASSERT_NE(v, nullptr);
  sim::Vessel* miner = w.tw.world().FindVessel("Miner1");
  std::string error;
  sim::Vessel* other =
      w.tw.world().CreateVesselAt("Miner2", "Vorkel", *miner, VECTOR3{0, 0, 7}, &error);
  ASSERT_NE(other, nullptr) << error;
  ASSERT_TRUE(w.tw.world().Dock(*miner, 0, *other, 0, &error)) << error;
  w.tw.world().Step(0.1);
  ASSERT_EQ(FigureMode(w, "Miner1"), MESHVIS_EXTERNAL);

  // The same key that starts an EVA transfers the member instead when a ship is docked.
  EXPECT_EQ(PressE(*v), 1);
  EXPECT_STREQ(v->crewLine.text, "Transfer to docked ship Ok - Ann Lee transfered");
  EXPECT_EQ(v->crew.CrewCount(), 0);
  // Nobody left in the seat: the figure goes, as after an EVA.
  EXPECT_EQ(FigureMode(w, "Miner1"), MESHVIS_NEVER);

  Vorkel* receiver = VorkelWorld::Find("Miner2");
  ASSERT_NE(receiver, nullptr);
  // The arrival is reported on the receiving ship's own crew line, not the sender's.
  for (int i = 0; i < 10 && receiver->crew.CrewCount() == 0; ++i) w.tw.world().Step(0.1);
  ASSERT_EQ(receiver->crew.CrewCount(), 1);
  EXPECT_STREQ(receiver->crewLine.text, "Capt \"Ann Lee\" aged 34 was transfered to our ship");
}
