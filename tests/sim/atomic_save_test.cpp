// Scenario saves are atomic: a save that cannot be written whole (a file
// size limit makes the write fail as a full disk does) leaves the file that
// was there byte for byte, says why, and leaves no half-written file behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "sim_fixture.h"

#if !defined(_WIN32)
#include <signal.h>
#include <sys/resource.h>
#endif

namespace {

using sim_test::LandedStatus;
using sim_test::Make;

class AtomicSave : public ::testing::Test {
 protected:
  void SetUp() override { sim_test::WriteBoxClass(tw); }

  // Every entry of the world folder's top level.
  std::vector<std::string> TopEntries() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(tw.root()))
      names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  vorkel_test::TempWorld tw;
};

#if !defined(_WIN32)
// Writes past `bytes` fail with EFBIG while it lives, as on a full disk; the
// signal that would end the process is ignored, as a writer must expect.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &before_);
    oldHandler_ = signal(SIGXFSZ, SIG_IGN);
    rlimit limit = before_;
    limit.rlim_cur = bytes;
    ok_ = setrlimit(RLIMIT_FSIZE, &limit) == 0;
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &before_);
    signal(SIGXFSZ, oldHandler_);
  }
  bool ok() const { return ok_; }

 private:
  rlimit before_{};
  void (*oldHandler_)(int) = nullptr;
  bool ok_ = false;
};

TEST_F(AtomicSave, AWriteThatFailsLeavesTheOldFileWholeAndSaysSo) {
  sim::World& w = tw.world();
  ASSERT_NE(Make("Alpha", "Box", LandedStatus(12.5, -3.25, 45)), nullptr);
  std::string error;
  ASSERT_TRUE(w.SaveScenario("kept.scn", error)) << error;
  const std::string before = tw.ReadFile("kept.scn");
  const auto entriesBefore = TopEntries();
  // Enough vessels that the new text is far longer than the limit.
  for (int i = 0; i < 200; ++i)
    ASSERT_NE(Make(("Box" + std::to_string(i)).c_str(), "Box", LandedStatus(i * 0.01, 1, 0)),
              nullptr);
  ASSERT_GT(w.ScenarioText().size(), 4096u);
  bool saved = true;
  {
    FileSizeLimit limit(4096);
    ASSERT_TRUE(limit.ok());
    saved = w.SaveScenario("kept.scn", error);
  }
  EXPECT_FALSE(saved);
  EXPECT_NE(error.find("kept.scn: cannot write the scenario"), std::string::npos) << error;
  EXPECT_NE(error.find("unchanged"), std::string::npos) << error;
  EXPECT_EQ(tw.ReadFile("kept.scn"), before);
  EXPECT_EQ(TopEntries(), entriesBefore);  // no fresh file left beside it
  // With room again the same save goes through and replaces the file.
  ASSERT_TRUE(w.SaveScenario("kept.scn", error)) << error;
  EXPECT_EQ(tw.ReadFile("kept.scn"), w.ScenarioText());
}
#endif

TEST_F(AtomicSave, ASaveReplacesTheFileAndLeavesNothingElse) {
  sim::World& w = tw.world();
  ASSERT_NE(Make("Alpha", "Box", LandedStatus(12.5, -3.25, 45)), nullptr);
  tw.WriteFile("s.scn", std::string(100000, '#'));  // longer than the new text
  const auto entriesBefore = TopEntries();
  std::string error;
  ASSERT_TRUE(w.SaveScenario("s.scn", error)) << error;
  std::string text = tw.ReadFile("s.scn");
  EXPECT_EQ(text.find('#'), std::string::npos);  // nothing of the old file is left
  EXPECT_NE(text.find("Alpha:Box\n"), std::string::npos);
  EXPECT_EQ(text.substr(text.size() - 10), "END_SHIPS\n");
  EXPECT_EQ(TopEntries(), entriesBefore);
}

TEST_F(AtomicSave, AFolderThatCannotTakeTheFileIsAnError) {
  sim::World& w = tw.world();
  std::filesystem::create_directory(tw.root() + "/taken.scn");
  const std::pair<const char*, const char*> cases[] = {
      {"no/such/folder/s.scn", "no such folder"},
      {"taken.scn", "a folder of that name"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(w.SaveScenario(c.first, error)) << c.second;
    EXPECT_NE(error.find(std::string(c.first) + ": cannot write the scenario"), std::string::npos)
        << c.second << ": " << error;
  }
  EXPECT_TRUE(std::filesystem::is_directory(tw.root() + "/taken.scn"));
  EXPECT_EQ(TopEntries(), (std::vector<std::string>{"Meshes", "config", "taken.scn"}));
}

}  // namespace
