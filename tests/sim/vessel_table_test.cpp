// The host's vessel table over many creations and deletions: memory stays
// flat, handles of deleted vessels never name a later vessel, names are found
// without regard to letter case as vessels come and go.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "sim/world.h"
#include "sim_fixture.h"

// AddressSanitizer holds freed memory back on purpose, so resident size says
// nothing under it. GCC names it with a macro, clang 14 only as a feature.
#if defined(__SANITIZE_ADDRESS__)
#define VORKEL_TEST_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VORKEL_TEST_UNDER_ASAN 1
#endif
#endif

namespace {

using sim_test::LandedStatus;
using sim_test::Make;

// Resident memory of this process, bytes; 0 where it cannot be read.
size_t ResidentBytes() {
#if defined(VORKEL_TEST_UNDER_ASAN)
  return 0;  // the sanitizer holds freed memory back on purpose
#elif defined(__linux__)
  FILE* f = std::fopen("/proc/self/statm", "r");
  if (!f) return 0;
  unsigned long pages = 0, resident = 0;
  int n = std::fscanf(f, "%lu %lu", &pages, &resident);
  std::fclose(f);
  return n == 2 ? resident * 4096ul : 0;
#else
  return 0;
#endif
}

class VesselTable : public ::testing::Test {
 protected:
  void SetUp() override { sim_test::WriteBoxClass(tw); }

  // `rounds` times: `batch` vessels made, then deleted, and a step.
  void Churn(int rounds, int batch, std::vector<OBJHANDLE>* kept = nullptr) {
    char name[32];
    for (int r = 0; r < rounds; ++r) {
      for (int i = 0; i < batch; ++i) {
        std::snprintf(name, sizeof name, "C%d", i);
        OBJHANDLE h = Make(name, "Box", LandedStatus(i * 0.01, 0, 0));
        ASSERT_NE(h, nullptr) << name;
        if (kept && r == 0) kept->push_back(h);
        ASSERT_TRUE(oapiDeleteVessel(h, nullptr));
      }
      tw.world().Step();
      tw.world().TakeEvents();
    }
  }

  vorkel_test::TempWorld tw{sim_test::HandlesReused(false)};
};

// Deleted vessels' records are given back: 100,000 vessels made and deleted
// leave the resident size where it was after the first few thousand (records
// kept for good would take about a kilobyte each, 100 MB in all).
TEST_F(VesselTable, MemoryStaysFlatOverAHundredThousandCreationsAndDeletions) {
  Churn(50, 100);
  size_t before = ResidentBytes();
  if (before == 0) GTEST_SKIP() << "resident size not readable here";
  Churn(1000, 100);
  size_t after = ResidentBytes();
  EXPECT_LT(after, before + 8u * 1024 * 1024) << "before " << before << " after " << after;
  EXPECT_EQ(oapiGetVesselCount(), 0u);
}

// Handles of deleted vessels stay handles of nothing, however many vessels
// (with the same names) come after them.
TEST_F(VesselTable, HandlesOfDeletedVesselsNeverNameALaterVessel) {
  std::vector<OBJHANDLE> old;
  Churn(1, 100, &old);
  Churn(200, 100);
  OBJHANDLE live = Make("C5", "Box", LandedStatus(0, 0, 0));
  ASSERT_NE(live, nullptr);
  for (OBJHANDLE h : old) {
    ASSERT_NE(h, live);
    EXPECT_EQ(oapiGetVesselInterface(h), nullptr);
    char name[8] = "x";
    oapiGetObjectName(h, name, sizeof name);
    EXPECT_STREQ(name, "");
  }
  EXPECT_EQ(oapiGetObjectByName("c5"), live);
}

// Names follow creation and deletion, letter case ignored; the body's name
// is taken too and follows the body's settings.
TEST_F(VesselTable, NamesFollowCreationDeletionAndTheBody) {
  std::vector<OBJHANDLE> made;
  for (int i = 0; i < 300; ++i)
    made.push_back(Make(("Ship_" + std::to_string(i)).c_str(), "Box", LandedStatus(i, 0, 0)));
  for (int i = 0; i < 300; i += 2) ASSERT_TRUE(oapiDeleteVessel(made[i], nullptr));
  tw.world().Step();
  for (int i = 0; i < 300; ++i) {
    std::string lower = "ship_" + std::to_string(i);
    EXPECT_EQ(oapiGetObjectByName(lower.c_str()), i % 2 ? made[i] : nullptr) << lower;
  }
  EXPECT_EQ(Make("SHIP_4", "Box", LandedStatus(0, 0, 0)) != nullptr, true);
  EXPECT_EQ(Make("ship_5", "Box", LandedStatus(0, 0, 0)), nullptr);  // taken as Ship_5
  sim::BodySpec moon;
  moon.name = "Rhea";
  tw.world().SetBody(moon);
  EXPECT_EQ(oapiGetObjectByName("vesta"), nullptr);
  EXPECT_EQ(oapiGetObjectByName("RHEA"), &tw.world().body());
  EXPECT_EQ(Make("rhea", "Box", LandedStatus(0, 0, 0)), nullptr);
  EXPECT_NE(Make("Vesta", "Box", LandedStatus(0, 0, 0)), nullptr);
}

class ReusedHandles : public ::testing::Test {
 protected:
  void SetUp() override { sim_test::WriteBoxClass(tw); }
  void Step() {
    tw.world().Step();
    tw.world().TakeEvents();
  }
  vorkel_test::TempWorld tw{sim_test::HandlesReused(true)};
};

// A deleted vessel's handle names the next vessel created, the most recently
// deleted first, whether that vessel comes in the step after the deletion or
// many steps later; every call on the handle then answers for the new
// vessel, and the old name is free.
TEST_F(ReusedHandles, TheNextVesselCreatedGetsTheLastDeletedHandle) {
  OBJHANDLE a = Make("A", "Box", LandedStatus(0, 0, 0));
  OBJHANDLE b = Make("B", "Box", LandedStatus(1, 0, 0));
  OBJHANDLE c = Make("C", "Box", LandedStatus(2, 0, 0));
  ASSERT_TRUE(a && b && c);
  ASSERT_TRUE(oapiDeleteVessel(a, nullptr));
  ASSERT_TRUE(oapiDeleteVessel(c, nullptr));
  Step();
  OBJHANDLE d = Make("D", "Box", LandedStatus(3, 0, 0));
  EXPECT_EQ(d, c);
  for (int i = 0; i < 5; ++i) Step();
  OBJHANDLE e = Make("E", "Box", LandedStatus(4, 0, 0));
  EXPECT_EQ(e, a);
  OBJHANDLE f = Make("F", "Box", LandedStatus(5, 0, 0));  // none left to reuse
  EXPECT_TRUE(f != a && f != b && f != c);

  VESSEL* ve = oapiGetVesselInterface(a);
  ASSERT_NE(ve, nullptr);
  EXPECT_STREQ(ve->GetName(), "E");
  EXPECT_EQ(ve->GetHandle(), a);
  char name[8] = "x";
  oapiGetObjectName(a, name, sizeof name);
  EXPECT_STREQ(name, "E");
  EXPECT_EQ(oapiGetObjectByName("A"), nullptr);
  EXPECT_EQ(oapiGetObjectByName("C"), nullptr);
  EXPECT_EQ(oapiGetObjectByName("e"), a);
  // The new vessel starts whole: none of the old one's parts or state.
  EXPECT_EQ(ve->AttachmentCount(true), 1u);
  EXPECT_EQ(ve->DockCount(), 1u);
  EXPECT_EQ(oapiGetEmptyMass(a), 100);
  // The list holds the live vessels in creation order, each once.
  ASSERT_EQ(oapiGetVesselCount(), 4u);
  EXPECT_EQ(oapiGetVesselByIndex(0), b);
  EXPECT_EQ(oapiGetVesselByIndex(1), d);
  EXPECT_EQ(oapiGetVesselByIndex(2), e);
  EXPECT_EQ(oapiGetVesselByIndex(3), f);
}

// A creation the host refuses after the record was taken (a class without
// its file) gives the record up again: the next vessel gets it.
TEST_F(ReusedHandles, ARefusedCreationLeavesTheHandleToTheNext) {
  OBJHANDLE a = Make("A", "Box", LandedStatus(0, 0, 0));
  ASSERT_TRUE(oapiDeleteVessel(a, nullptr));
  Step();
  EXPECT_EQ(Make("Ghost", "NoSuchClass", LandedStatus(0, 0, 0)), nullptr);
  EXPECT_EQ(Make("B", "Box", LandedStatus(0, 0, 0)), a);
}

// Reusing records keeps the host's memory flat as before, and a world with
// reused records ends cleanly.
TEST_F(ReusedHandles, ManyCreationsAndDeletionsReuseAFewRecords) {
  std::vector<OBJHANDLE> seen;
  for (int r = 0; r < 200; ++r) {
    for (int i = 0; i < 10; ++i) {
      OBJHANDLE h = Make(("R" + std::to_string(i)).c_str(), "Box", LandedStatus(i, 0, 0));
      ASSERT_NE(h, nullptr);
      if (std::find(seen.begin(), seen.end(), h) == seen.end()) seen.push_back(h);
      ASSERT_TRUE(oapiDeleteVessel(h, nullptr));
    }
    Step();
  }
  EXPECT_EQ(seen.size(), 10u);
  EXPECT_EQ(oapiGetVesselCount(), 0u);
}

void SetVariable(const char* name, const char* value) {
#if defined(_WIN32)
  _putenv_s(name, value ? value : "");
#else
  if (value)
    setenv(name, value, 1);
  else
    unsetenv(name);
#endif
}

// Each strict mode is on when its variable is set to anything but "" or
// "0"; unset, a world's default is off and a driver's (UseStrictHost) on.
// vorkel-sim's replay settings name exactly the modes that are on.
TEST(StrictHostSwitches, TheEnvironmentSetsEachMode) {
  const char* const variables[] = {"VORKEL_REUSE_HANDLES", "VORKEL_REORDER_ON_DELETE",
                                   "VORKEL_TRAP_STALE_HANDLES"};
  const struct {
    const char* value;  // null: not set
    bool world;         // WorldConfig's default
    bool driver;        // after UseStrictHost
  } cases[] = {{nullptr, false, true},
               {"", false, false},
               {"0", false, false},
               {"1", true, true},
               {"yes", true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value ? c.value : "(unset)");
    for (const char* v : variables) SetVariable(v, c.value);
    sim::WorldConfig world;
    sim::WorldConfig driver;
    sim::UseStrictHost(driver);
#if defined(_WIN32)
    if (c.value && !*c.value) continue;  // an empty value unsets the variable there
#endif
    EXPECT_EQ(world.reuseHandles, c.world);
    EXPECT_EQ(world.reorderOnDelete, c.world);
    EXPECT_EQ(world.trapStaleHandles, c.world);
    EXPECT_EQ(driver.reuseHandles, c.driver);
    EXPECT_EQ(driver.reorderOnDelete, c.driver);
    EXPECT_EQ(driver.trapStaleHandles, c.driver);
    EXPECT_EQ(sim::StrictHostSettings(driver),
              c.driver ? "VORKEL_REUSE_HANDLES=1 VORKEL_REORDER_ON_DELETE=1 "
                         "VORKEL_TRAP_STALE_HANDLES=1 "
                       : "");
  }
  for (const char* v : variables) SetVariable(v, nullptr);
  SetVariable("VORKEL_REORDER_ON_DELETE", "0");
  sim::WorldConfig one;
  sim::UseStrictHost(one);
  EXPECT_EQ(sim::StrictHostSettings(one), "VORKEL_REUSE_HANDLES=1 VORKEL_TRAP_STALE_HANDLES=1 ");
  SetVariable("VORKEL_REORDER_ON_DELETE", nullptr);
}

// A world that keeps its vessels as a simulator with an array might: a
// deletion moves the last vessel into the gap, new vessels come at the end.
TEST(ReorderingHost, ADeletionMovesTheLastVesselIntoItsPlace) {
  sim::WorldConfig config;
  config.reorderOnDelete = true;
  vorkel_test::TempWorld tw(config);
  sim_test::WriteBoxClass(tw);
  OBJHANDLE a = Make("A", "Box", LandedStatus(0, 0, 0));
  OBJHANDLE b = Make("B", "Box", LandedStatus(1, 0, 0));
  OBJHANDLE c = Make("C", "Box", LandedStatus(2, 0, 0));
  OBJHANDLE d = Make("D", "Box", LandedStatus(3, 0, 0));
  auto list = [] {
    std::vector<OBJHANDLE> l;
    for (DWORD i = 0; i < oapiGetVesselCount(); ++i) l.push_back(oapiGetVesselByIndex(int(i)));
    return l;
  };
  ASSERT_TRUE(oapiDeleteVessel(b, nullptr));
  tw.world().Step();
  EXPECT_EQ(list(), (std::vector<OBJHANDLE>{a, d, c}));
  OBJHANDLE e = Make("E", "Box", LandedStatus(4, 0, 0));
  ASSERT_TRUE(oapiDeleteVessel(e, nullptr));  // the last one: nothing moves
  ASSERT_TRUE(oapiDeleteVessel(a, nullptr));
  tw.world().Step();
  EXPECT_EQ(list(), (std::vector<OBJHANDLE>{c, d}));
  EXPECT_EQ(oapiGetObjectByName("d"), d);
}

// A handle of a deleted vessel passed to the host ends the process, as a
// dangling object may in a simulator; once the handle names a new vessel it
// is that vessel's, and a world that ends passes nothing stale.
TEST(StaleHandleTrap, AStaleHandleEndsTheProcess) {
  auto world = [](bool reuse) {
    sim::WorldConfig config;
    config.trapStaleHandles = true;
    config.reuseHandles = reuse;
    return config;
  };
  using Call = void (*)(OBJHANDLE);
  const std::pair<const char*, Call> calls[] = {
      {"name",
       [](OBJHANDLE h) {
         char name[8];
         oapiGetObjectName(h, name, sizeof name);
       }},
      {"interface", [](OBJHANDLE h) { (void)oapiGetVesselInterface(h); }},
      {"position",
       [](OBJHANDLE h) {
         VECTOR3 p;
         oapiGetGlobalPos(h, &p);
       }},
      {"delete", [](OBJHANDLE h) { (void)oapiDeleteVessel(h, nullptr); }},
  };
  for (const auto& call : calls) {
    SCOPED_TRACE(call.first);
    EXPECT_DEATH(
        {
          vorkel_test::TempWorld tw(world(false));
          sim_test::WriteBoxClass(tw);
          OBJHANDLE a = Make("A", "Box", LandedStatus(0, 0, 0));
          oapiDeleteVessel(a, nullptr);
          tw.world().Step();
          call.second(a);
        },
        "deleted vessel A");
  }
  vorkel_test::TempWorld tw(world(true));
  sim_test::WriteBoxClass(tw);
  OBJHANDLE a = Make("A", "Box", LandedStatus(0, 0, 0));
  ASSERT_TRUE(oapiDeleteVessel(a, nullptr));
  tw.world().Step();
  ASSERT_EQ(Make("B", "Box", LandedStatus(0, 0, 0)), a);
  char name[8] = "";
  oapiGetObjectName(a, name, sizeof name);
  EXPECT_STREQ(name, "B");
}

// A vessel's object that, when it ends, looks up names and notes what it
// found (1 found, 0 not).
struct AskingAtItsEnd : VESSEL2 {
  AskingAtItsEnd(OBJHANDLE h, std::vector<std::string> asks, std::vector<int>* found)
      : VESSEL2(h, 1), asks(std::move(asks)), found(found) {}
  ~AskingAtItsEnd() override {
    for (const std::string& name : asks)
      found->push_back(oapiGetObjectByName(name.c_str()) ? 1 : 0);
  }
  std::vector<std::string> asks;
  std::vector<int>* found;
};

// While a world ends, vessels end in creation order, and a lookup from an
// object's end finds the objects not yet ended (letter case ignored), not
// those ended before it, whatever the size of the world.
TEST(VesselTableEnd, LookupsWhileTheWorldEndsFindOnlyWhatIsLeft) {
  std::vector<int> found;
  {
    vorkel_test::TempWorld tw;
    sim_test::WriteBoxClass(tw);
    auto ask = [&](const char* name, std::vector<std::string> asks) {
      OBJHANDLE h = Make(name, "Box", LandedStatus(0, 0, 0));
      ASSERT_NE(h, nullptr) << name;
      sim::Vessel* rec = tw.world().FindVessel(name);
      delete rec->iface;
      rec->iface = new AskingAtItsEnd(h, std::move(asks), &found);
    };
    ask("First", {"LAST", "first", "vesta", "Nobody"});
    for (int i = 0; i < 3000; ++i)
      ASSERT_NE(Make(("Crowd" + std::to_string(i)).c_str(), "Box", LandedStatus(0, 0, 0)), nullptr);
    ask("Last", {"first", "crowd2999", "Crowd0", "last", "VESTA"});
  }
  EXPECT_EQ(found, (std::vector<int>{1, 0, 1, 0, 0, 0, 0, 0, 1}));
}

}  // namespace
