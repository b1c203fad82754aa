// The step's frame order and the transcript events it raises. A test object
// stands in for a vessel's behaviour: it logs its callbacks, draws given HUD
// texts and takes key 7.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <map>

#include "app/event_text.h"
#include "sim_fixture.h"

namespace {

using sim_test::LandedStatus;
using sim_test::Make;

// One log for all probes, so the order of callbacks across vessels can be compared as a single
// sequence. It outlives each test, which is why SetUp clears it.
std::vector<std::string> g_log;

struct Probe : VESSEL2 {
  // `tag` is kept as a pointer, not copied, so the text passed in must outlive the probe; the
  // tests pass literals.
  Probe(OBJHANDLE h, const char* tag) : VESSEL2(h, 1), tag(tag) {}
  int clbkConsumeBufferedKey(DWORD key, bool down, char* kstate) override {
    char buf[80];
    // The high bit of a `kstate` byte means the key is held. Index 0x2A is the left shift key, and
    // the key's own byte shows whether the host sets it for the down call and clears it for the up
    // call.
    std::snprintf(buf, sizeof buf, "%s key %u %s shift=%d self=%d at %.2f", tag,
                  static_cast<unsigned>(key), down ? "down" : "up", (kstate[0x2A] & 0x80) ? 1 : 0,
                  (kstate[key] & 0x80) ? 1 : 0, oapiGetSimTime());
    g_log.push_back(buf);
    if (key == OAPI_KEY_7 && down && createOnKey) {
      VESSELSTATUS2 s = LandedStatus(0, 0, 0);
      oapiCreateVesselEx("Made", "Box", &s);
    }
    // Non-zero tells the host the key was used, which the transcript shows as "taken"; zero shows
    // as "passed".
    return key == OAPI_KEY_7 && down ? 1 : 0;
  }
  void clbkPostStep(double simt, double simdt, double) override {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s post %.2f %.2f", tag, simt, simdt);
    g_log.push_back(buf);
    // Asks for the deletion in the middle of the post-steps, so a test can see that the other
    // vessel still gets its own in this frame. Clearing the handle afterwards keeps a later step
    // from using it again.
    if (deleteOther) oapiDeleteVessel(deleteOther, nullptr);
    deleteOther = nullptr;
  }
  void clbkDrawHUD(int, const HUDPAINTSPEC* hps, HDC dc) override {
    g_log.push_back(std::string(tag) + " hud " + std::to_string(hps->W) + "x" +
                    std::to_string(hps->H));
    // Whole-number division: 1024 / 60 gives 17 pixels a row, so row 12 is drawn at y = 204. Any
    // height below 60 gives 0 and puts every row at y = 0.
    int rowHeight = hps->H / 60;
    for (auto& [row, text] : rows)
      TextOutA(dc, 5, rowHeight * row, text.c_str(), static_cast<int>(text.size()));
  }
  const char* tag;
  std::map<int, std::string> rows;
  OBJHANDLE deleteOther = nullptr;
  bool createOnKey = false;
};

class StepEvents : public ::testing::Test {
 protected:
  void SetUp() override {
    g_log.clear();
    sim_test::WriteBoxClass(tw);
    a = Put("A");
    b = Put("B");
    oapiSetFocusObject(a->GetHandle());
    tw.world().Step();  // the focus event
    tw.world().TakeEvents();
    g_log.clear();
  }
  // Makes a vessel through the host, then swaps the object its class gave it for a probe. The old
  // object must be deleted here because the record holds only one; the world deletes the probe
  // when the vessel ends.
  Probe* Put(const char* name) {
    OBJHANDLE h = Make(name, "Box", LandedStatus(0, 0, 0));
    sim::Vessel* rec = tw.world().FindVessel(name);
    delete rec->iface;
    Probe* p = new Probe(h, name);
    rec->iface = p;
    return p;
  }
  // Taking the events empties the world's list, so each call returns only what came since the last
  // one.
  std::vector<std::string> Lines() {
    std::vector<std::string> out;
    for (const auto& e : tw.world().TakeEvents()) out.push_back(app::EventText(e));
    return out;
  }
  vorkel_test::TempWorld tw;
  Probe* a = nullptr;
  Probe* b = nullptr;
};

// Keys come first, while the clock still reads the end of the step before
// (0.10 here); then the clock moves, post-steps, HUD, deletions.
TEST_F(StepEvents, FrameOrderKeysPostStepsHudDeletions) {
  tw.world().QueueKey("shift+7", OAPI_KEY_7, {OAPI_KEY_LSHIFT});
  tw.world().QueueKey("C", OAPI_KEY_C, {});
  a->deleteOther = b->GetHandle();
  a->createOnKey = true;
  tw.world().Step(0.25);
  // Key 8 is OAPI_KEY_7 and 46 is OAPI_KEY_C. Only A has the focus, so only A gets keys and a HUD
  // draw, while both vessels get a post-step.
  EXPECT_EQ(g_log, (std::vector<std::string>{
                       "A key 8 down shift=1 self=1 at 0.10", "A key 8 up shift=1 self=0 at 0.10",
                       "A key 46 down shift=0 self=1 at 0.10", "A key 46 up shift=0 self=0 at 0.10",
                       "A post 0.35 0.25", "B post 0.35 0.25", "A hud 1280x1024"}));
  // A key's line comes before what it made happen, both stamped with the
  // time the key was delivered at; the deletion with the step's end.
  std::vector<sim::World::Event> events = tw.world().TakeEvents();
  std::vector<std::string> lines;
  for (const auto& e : events) lines.push_back(app::EventText(e));
  EXPECT_EQ(lines, (std::vector<std::string>{"key A shift+7 taken", "create Made Box landed",
                                             "key A C passed", "delete B"}));
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[0].time, 0.1);
  EXPECT_EQ(events[1].time, 0.1);
  EXPECT_EQ(events[2].time, 0.1);
  EXPECT_EQ(events[3].time, 0.35);
  EXPECT_EQ(oapiGetSimTime(), 0.35);
  EXPECT_EQ(oapiGetSimStep(), 0.25);
  EXPECT_EQ(oapiGetSysTime(), 0.35);  // stepped with the simulation unless real time
}

TEST_F(StepEvents, HudRowsAreReportedWhenTheyChange) {
  a->rows = {{12, "Controls"}, {21, "Status 1"}};
  tw.world().Step();
  EXPECT_EQ(Lines(), (std::vector<std::string>{"hud A 12 Controls", "hud A 21 Status 1"}));
  tw.world().Step();
  EXPECT_TRUE(Lines().empty());
  // Row 12 is unchanged and gives no line, row 18 is new, and row 21 is gone, which is reported as
  // its number with no text.
  a->rows = {{12, "Controls"}, {18, "Rock"}};
  tw.world().Step();
  EXPECT_EQ(Lines(), (std::vector<std::string>{"hud A 18 Rock", "hud A 21"}));
  const std::vector<sim::HudText>& texts = tw.world().HudTexts(*tw.world().FindVessel("A"));
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[1].x, 5);
  EXPECT_EQ(texts[1].y, 17 * 18);
  EXPECT_EQ(texts[1].text, "Rock");

  // HUD off: no draw at all; the rows keep their last texts.
  tw.world().SetHudOn(false);
  // Emptied while nothing is drawn, so the host can notice only at the first draw after the HUD is
  // back on; rows 12 and 18 are reported empty then.
  a->rows.clear();
  g_log.clear();
  tw.world().Step();
  EXPECT_TRUE(g_log.size() == 2u);  // the two post-steps, no HUD draw
  EXPECT_TRUE(Lines().empty());
  EXPECT_EQ(tw.world().HudTexts(*tw.world().FindVessel("A")).size(), 2u);
  tw.world().SetHudOn(true);
  tw.world().Step();
  EXPECT_EQ(Lines(), (std::vector<std::string>{"hud A 12", "hud A 18"}));
}

TEST_F(StepEvents, SmallHudPutsEveryTextOnRowZero) {
  sim::WorldConfig c;
  c.hudHeight = 59;
  vorkel_test::TempWorld small(c);
  sim_test::WriteBoxClass(small);
  // The oapi calls act on the world built last, so this vessel goes into `small` although the
  // fixture's world still exists.
  OBJHANDLE h = Make("S", "Box", LandedStatus(0, 0, 0));
  sim::Vessel* rec = small.world().FindVessel("S");
  delete rec->iface;
  Probe* p = new Probe(h, "S");
  rec->iface = p;
  p->rows = {{12, "x"}, {21, "y"}};
  small.world().SetFocus(rec);
  // Drops the creation event. The focus change is still to come, since a step raises it, after the
  // HUD lines.
  small.world().TakeEvents();
  small.world().Step();
  EXPECT_EQ(small.world().HudRowHeight(), 0);
  std::vector<std::string> lines;
  for (const auto& e : small.world().TakeEvents()) lines.push_back(app::EventText(e));
  // Both texts land on y = 0 and are joined in drawing order, which is ascending by row because
  // `rows` is a map.
  EXPECT_EQ(lines, (std::vector<std::string>{"hud S 0 xy", "focus S"}));
}

TEST_F(StepEvents, MassDebugAndFocusChangesAreReported) {
  a->SetEmptyMass(2020.5);
  // The class file already gives the box a mass of 100.
  oapiSetEmptyMass(b->GetHandle(), 100);  // unchanged: no event
  std::snprintf(oapiDebugString(), OAPI_DEBUG_STRING_SIZE, "%s", "UCGO SDK ERROR: x");
  oapiSetFocusObject(b->GetHandle());
  tw.world().Step();
  EXPECT_EQ(Lines(),
            (std::vector<std::string>{"mass A 2020.5", "debug UCGO SDK ERROR: x", "focus B"}));
  // Emptying the text is a change too, reported as a bare "debug".
  oapiDebugString()[0] = 0;
  tw.world().Step();
  EXPECT_EQ(Lines(), (std::vector<std::string>{"debug"}));
  // A debug text that filled its whole buffer is still read terminated.
  std::memset(oapiDebugString(), 'x', OAPI_DEBUG_STRING_SIZE);
  tw.world().Step();
  std::vector<std::string> lines = Lines();
  ASSERT_EQ(lines.size(), 1u);
  // The last byte gives way to the terminator, leaving one character less than the buffer's size.
  EXPECT_EQ(lines[0].size(), std::string("debug ").size() + OAPI_DEBUG_STRING_SIZE - 1);
}

// A "mass" event carries the empty mass itself, not a rounded form of it.
TEST_F(StepEvents, MassEventsCarryTheWholeEmptyMass) {
  // Six significant digits would turn 1234567 into 1.23457e+06. Each mass differs from the one
  // before it, as an unchanged mass would raise no event.
  const struct {
    double mass;
    const char* line;
  } cases[] = {{12075.25, "mass A 12075.25"},
               {1234567, "mass A 1234567"},
               {10000, "mass A 10000"},
               {2000 + 72.3, "mass A 2072.3"},
               {20.5, "mass A 20.5"}};
  for (const auto& c : cases) {
    a->SetEmptyMass(c.mass);
    tw.world().Step();
    EXPECT_EQ(Lines(), (std::vector<std::string>{c.line})) << c.mass;
  }
}

TEST_F(StepEvents, KeysWithoutAFocusAreIgnored) {
  tw.world().SetFocus(nullptr);
  tw.world().QueueKey("7", OAPI_KEY_7, {});
  tw.world().Step();
  // A dash stands in for the vessel's name, and losing the focus adds no line of its own.
  EXPECT_EQ(Lines(), (std::vector<std::string>{"key - 7 passed"}));
}

TEST_F(StepEvents, RandomNumbersFollowTheSeed) {
  std::vector<double> first;
  for (int i = 0; i < 5; ++i) first.push_back(oapiRand());
  for (double r : first) {
    EXPECT_GE(r, 0);
    EXPECT_LE(r, 1);
  }
  // A new world with the default seed starts the sequence afresh. The fixture's world has already
  // stepped by now, so the match also needs creation and stepping to draw no random numbers.
  vorkel_test::TempWorld again;
  std::vector<double> second;
  for (int i = 0; i < 5; ++i) second.push_back(oapiRand());
  EXPECT_EQ(first, second);
  sim::WorldConfig c;
  c.seed = 7;
  vorkel_test::TempWorld other(c);
  EXPECT_NE(oapiRand(), first[0]);
}

}  // namespace
