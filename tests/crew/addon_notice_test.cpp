// The crew client's notice in the debug line over system time.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "crew/crew_manager.h"
#include "crew/module_state.h"
#include "crew_world.h"

namespace crew_test {
namespace {

const char kShip[] = "Halvex Miner MkI";
const char kDownload[] = "Halvex Miner MkI require UMMU ver 2.0 or higher. Download at ";

class AddonNoticeTest : public OneShipWorld {
 protected:
  // Steps the world until its system time is `t`, then shows the notice.
  std::string NoticeAt(CrewManager& crew, double t) {
    double now = oapiGetSysTime();
    if (t > now) world().Step(t - now);
    crew.ShowAddonNotice(kShip);
    return oapiDebugString();
  }
  static std::string Seconds(double r) {
    char text[32];
    std::snprintf(text, sizeof text, "(%0.0f)", static_cast<float>(r));
    return text;
  }
  void ExpectLeftAlone(CrewManager& crew) {
    std::snprintf(oapiDebugString(), OAPI_DEBUG_STRING_SIZE, "%s", "another module's text");
    crew.ShowAddonNotice(kShip);
    EXPECT_STREQ(oapiDebugString(), "another module's text");
  }
};

TEST_F(AddonNoticeTest, CurrentAddOnLeavesTheLineAlone) {
  CrewManager crew;
  SetUpLikeVessel(crew, "Ship");
  for (int i = 0; i < 5; ++i) {
    world().Step(1);
    ExpectLeftAlone(crew);
  }
}

TEST_F(AddonNoticeTest, IncompleteSetUpShowsTheErrorAtEveryCall) {
  const char* error = "Halvex Miner MkI ERROR UMMU 2.0 not properly initialised in your code.";
  CrewManager crew;
  crew.ShowAddonNotice(kShip);
  EXPECT_STREQ(oapiDebugString(), error);
  ASSERT_EQ(crew.Init(Handle("Ship")), 1);
  for (int i = 0; i < 3; ++i) {
    oapiDebugString()[0] = '\0';
    world().Step(10);
    crew.ShowAddonNotice(kShip);
    EXPECT_STREQ(oapiDebugString(), error);
  }
}

// An outdated add-on (1.5, text, or no version file) gets 20 s of notice:
// the download request and the outdated message alternate in windows of
// 15 s, the outdated message blinks in the last 5 s, then the line is
// emptied once and never written again.
TEST_F(AddonNoticeTest, OutdatedAddOnNoticeOverTime) {
  const char* versions[] = {"1.5\n", "two\n", nullptr};
  for (const char* version : versions) {
    ResetCrewModuleState();
    if (version) {
      tw.WriteFile("Meshes\\UMmu\\ver.dtf", version);
    } else {
      tw.RemoveFile("Meshes\\UMmu\\ver.dtf");
    }
    double start = oapiGetSysTime();
    double base = (static_cast<int>(start / 15) + 1) * 15.0;  // a window boundary ahead
    world().Step(base - start - 1);                           // set up 1 s before it
    CrewManager crew;
    SetUpLikeVessel(crew, "Ship");
    EXPECT_EQ(crew.addonOutdated, 1);
    double end = crew.noticeUntil;
    ASSERT_NEAR(end, base + 19, 1e-6);
    EXPECT_EQ(NoticeAt(crew, base + 3),
              kDownload + std::string("<crew add-on download site> ") + Seconds(end - (base + 3)));
    EXPECT_EQ(NoticeAt(crew, base + 12),
              "Your version of UMMU is outdated " + Seconds(end - (base + 12)));
    EXPECT_EQ(NoticeAt(crew, base + 14.2), "Your version of UMMU is outdated (5)");
    EXPECT_EQ(NoticeAt(crew, base + 15.2), "Your version of UMMU is outdated (4)");
    EXPECT_EQ(NoticeAt(crew, base + 16.1), "Your version of UMMU is outdated (3)");
    EXPECT_EQ(NoticeAt(crew, base + 16.9), "");
    EXPECT_EQ(NoticeAt(crew, base + 17.6), "Your version of UMMU is outdated (1)");
    EXPECT_EQ(NoticeAt(crew, base + 19.3), "");
    EXPECT_EQ(crew.noticeUntil, -1);
    ExpectLeftAlone(crew);
    world().Step(30);
    ExpectLeftAlone(crew);
  }
}

// The seconds left decide between the two phases as they are; only the text
// shows them as a single-precision value. A hair above 5 s, in the first 10 s
// of a window, is still the download request, shown as (5).
TEST_F(AddonNoticeTest, ThePhaseFollowsTheSecondsLeftBeforeTheirConversion) {
  tw.WriteFile("Meshes\\UMmu\\ver.dtf", "1.5\n");
  CrewManager crew;
  SetUpLikeVessel(crew, "Ship");
  ASSERT_EQ(crew.addonOutdated, 1);
  double start = oapiGetSysTime();
  double base = (static_cast<int>(start / 15) + 1) * 15.0;
  world().Step(base + 2 - start);  // 2 s into a window
  double t = oapiGetSysTime();
  ASSERT_LT(std::fmod(t, 15.0), 10.0);
  const double aboveFive = 5 + 1e-7;  // rounds to 5 in single precision
  ASSERT_EQ(static_cast<float>(aboveFive), 5.0f);
  crew.noticeUntil = t + aboveFive;
  ASSERT_GT(crew.noticeUntil - t, 5.0);
  crew.ShowAddonNotice(kShip);
  EXPECT_EQ(std::string(oapiDebugString()),
            kDownload + std::string("<crew add-on download site> (5)"));
}

// A missing crew add-on is advertised for 20 s, then the line is left alone.
TEST_F(AddonNoticeTest, MissingAddOnIsAdvertisedThenLeftAlone) {
  tw.RemoveFile("Modules\\UMmu.dll");
  double start = oapiGetSysTime();
  double base = (static_cast<int>(start / 15) + 1) * 15.0;
  world().Step(base - start - 1);
  CrewManager crew;
  EXPECT_EQ(crew.Init(Handle("Ship")), -999);
  double end = crew.noticeUntil;
  ASSERT_NEAR(end, base + 19, 1e-6);
  EXPECT_EQ(NoticeAt(crew, base + 3),
            kDownload + std::string("<crew add-on download site> ") + Seconds(end - (base + 3)));
  EXPECT_EQ(NoticeAt(crew, base + 12),
            "UMMU 2.0 will push this addon one step further. " + Seconds(end - (base + 12)));
  EXPECT_EQ(NoticeAt(crew, base + 16.1), "Don't Miss UMMU 2.0 (3)");
  EXPECT_EQ(NoticeAt(crew, base + 16.9), "");
  EXPECT_EQ(NoticeAt(crew, base + 19.3), "");
  ExpectLeftAlone(crew);
  world().Step(30);
  ExpectLeftAlone(crew);
}

}  // namespace
}  // namespace crew_test
