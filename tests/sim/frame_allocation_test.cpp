// The host's frame allocates nothing in steady state, also in steps that
// report events: a vessel whose HUD rows come, change and go, whose empty
// mass moves and which rewrites the debug line, in a cycle that its own
// callbacks run without allocating. Every operator new of the program is
// counted (support/counting_allocator.cpp).
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/event_text.h"
#include "app/transcript.h"
#include "sim/world.h"
#include "sim_fixture.h"
#include "support/counting_allocator.h"

namespace {

using sim_test::LandedStatus;
using sim_test::Make;

const int kCycle = 4;  // steps of the probe's cycle

// Step k of the cycle draws its own rows; a row of 150 characters is longer
// than the room the host gives a new text at once.
struct CyclingProbe : VESSEL2 {
  explicit CyclingProbe(OBJHANDLE h) : VESSEL2(h, 1) {}
  void clbkPostStep(double, double, double) override {
    phase = (phase + 1) % kCycle;
    SetEmptyMass(phase % 2 ? 120.25 : 100);
    std::snprintf(oapiDebugString(), OAPI_DEBUG_STRING_SIZE, "%s", phase ? "phase on" : "");
  }
  void clbkDrawHUD(int, const HUDPAINTSPEC* hps, HDC dc) override {
    int rowHeight = hps->H / 60;
    Text(dc, rowHeight * 2, "Controls");
    if (phase == 1) Text(dc, rowHeight * 5, "Rock aboard");
    if (phase == 2) Text(dc, rowHeight * 5, "Rock released, slot 0 free");
    if (phase == 3) Text(dc, rowHeight * 9, longRow);
  }
  void Text(HDC dc, int y, const char* text) {
    TextOutA(dc, 5, y, text, static_cast<int>(std::char_traits<char>::length(text)));
  }
  int phase = 0;
  char longRow[151];
};

#if !defined(_WIN32)
// Vessel "P", the focus, runs a CyclingProbe in place of the Box it was made as.
void MakeCyclingFocus(vorkel_test::TempWorld& tw) {
  sim_test::WriteBoxClass(tw);
  OBJHANDLE h = Make("P", "Box", LandedStatus(0, 0, 0));
  sim::Vessel* rec = tw.world().FindVessel("P");
  ASSERT_NE(rec, nullptr);
  delete rec->iface;
  auto* probe = new CyclingProbe(h);
  std::snprintf(probe->longRow, sizeof probe->longRow, "%s", std::string(150, 'x').c_str());
  rec->iface = probe;
  oapiSetFocusObject(h);
}

// (On Windows the HUD is read back from the system's device context, whose
// texts the host copies out at every draw.)
TEST(HostFrameAllocations, NoneInStepsThatReportEvents) {
  vorkel_test::TempWorld tw;
  MakeCyclingFocus(tw);
  if (HasFatalFailure()) return;
  sim::EventList events;
  std::vector<std::string> cycle;  // the lines of one whole cycle, after the warm-up
  for (int i = 0; i < 3 * kCycle; ++i) {
    tw.world().Step();
    tw.world().TakeEvents(events);
    if (i >= 2 * kCycle)
      for (const sim::Event& e : events) cycle.push_back(app::EventText(e));
  }
  EXPECT_EQ(cycle,
            (std::vector<std::string>{"hud P 5 Rock aboard", "mass P 120.25", "debug phase on",
                                      "hud P 5 Rock released, slot 0 free", "mass P 100", "hud P 5",
                                      "hud P 9 " + std::string(150, 'x'), "mass P 120.25",
                                      "hud P 9", "mass P 100", "debug"}));
  long before = AllocationCount();
  size_t reported = 0;
  for (int i = 0; i < 25 * kCycle; ++i) {
    tw.world().Step();
    tw.world().TakeEvents(events);
    reported += events.size();
  }
  EXPECT_EQ(AllocationCount() - before, 0) << "allocations in " << 25 * kCycle << " steps";
  EXPECT_EQ(reported, 25 * cycle.size());
}

// vorkel-sim's transcript writes those steps' lines without allocating: each
// line, its time and its escaping go into one kept buffer, out once a step.
TEST(TranscriptAllocations, NoneInStepsThatWriteLines) {
  vorkel_test::TempWorld tw;
  MakeCyclingFocus(tw);
  if (HasFatalFailure()) return;
  std::FILE* out = std::tmpfile();
  ASSERT_NE(out, nullptr);
  app::Transcript transcript(out);
  for (int i = 0; i < 3 * kCycle; ++i) {
    tw.world().Step(0.5);
    transcript.TakeEvents(tw.world());
  }
  long start = std::ftell(out);
  long before = AllocationCount();
  for (int i = 0; i < 25 * kCycle; ++i) {
    tw.world().Step(0.5);
    transcript.TakeEvents(tw.world());
  }
  EXPECT_EQ(AllocationCount() - before, 0) << "allocations in " << 25 * kCycle << " steps";
  // The first cycle written in the counted steps, as the transcript writes
  // it: each line with its time, two decimals.
  std::string text(static_cast<size_t>(std::ftell(out) - start), '\0');
  std::fseek(out, start, SEEK_SET);
  ASSERT_EQ(std::fread(&text[0], 1, text.size(), out), text.size());
  std::fclose(out);
  EXPECT_EQ(text.substr(0, text.find("8.50 ")),
            "6.50 hud P 5 Rock aboard\n"
            "6.50 mass P 120.25\n"
            "6.50 debug phase on\n"
            "7.00 hud P 5 Rock released, slot 0 free\n"
            "7.00 mass P 100\n"
            "7.50 hud P 5\n"
            "7.50 hud P 9 " +
                std::string(150, 'x') +
                "\n"
                "7.50 mass P 120.25\n"
                "8.00 hud P 9\n"
                "8.00 mass P 100\n"
                "8.00 debug\n");
}
#endif

}  // namespace
