// The host reads only regular world files of a bounded size: a scenario or
// class file that is a FIFO, a link to an endless device, a folder or a file
// beyond its bound is refused at once, with a message that says which.
#include <gtest/gtest.h>

#if !defined(_WIN32)
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "sim/host_files.h"
#include "sim_fixture.h"

namespace {

namespace fs = std::filesystem;

class WorldFileBounds : public ::testing::Test {
 protected:
  void SetUp() override { sim_test::WriteBoxClass(tw); }

  // Makes `name` (relative to the world) each kind of thing that is no
  // readable world file; returns the message part that names it.
  struct Kind {
    const char* what;
    const char* message;
  };
  static constexpr Kind kKinds[] = {
      {"fifo", "not a regular file"},
      {"device", "not a regular file"},
      {"folder", "not a regular file"},
      {"huge", "larger than"},
  };
  void Make(const std::string& path, const std::string& what, size_t bound) {
    fs::remove_all(path);
    if (what == "fifo") {
      ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
    }
    if (what == "device") fs::create_symlink("/dev/zero", path);
    if (what == "folder") fs::create_directory(path);
    if (what == "huge") {
      tw.WriteFile(path.substr(tw.root().size() + 1), "; a comment\n");
      fs::resize_file(path, bound + 1);  // sparse: no disk is used
    }
  }

  vorkel_test::TempWorld tw;
};

TEST_F(WorldFileBounds, AScenarioThatIsNoRegularFileOrTooLargeIsRefused) {
  const std::string path = tw.root() + "/odd.scn";
  for (const Kind& k : kKinds) {
    SCOPED_TRACE(k.what);
    Make(path, k.what, sim::kScenarioFileMaxBytes);
    std::string error;
    EXPECT_FALSE(tw.world().LoadScenario(path, error));
    EXPECT_NE(error.find("odd.scn: cannot open the scenario: " + std::string(k.message)),
              std::string::npos)
        << error;
  }
}

TEST_F(WorldFileBounds, AClassFileThatIsNoRegularFileOrTooLargeMakesNoVessel) {
  const std::string path = tw.Path("config\\vessels\\Odd.cfg");
  for (const Kind& k : kKinds) {
    SCOPED_TRACE(k.what);
    Make(path, k.what, sim::kClassFileMaxBytes);
    std::string error;
    EXPECT_EQ(tw.world().CreateVessel("O1", "Odd", sim_test::LandedStatus(1, 1, 0), &error),
              nullptr);
    EXPECT_NE(error.find("class file config\\vessels\\Odd.cfg: " + std::string(k.message)),
              std::string::npos)
        << error;
  }
  // A file just within its bound is read as always.
  tw.WriteFile("config\\vessels\\Odd.cfg", "Mass = 100\nSize = 2\n");
  fs::resize_file(path, sim::kClassFileMaxBytes);
  std::string error;
  EXPECT_NE(tw.world().CreateVessel("O2", "Odd", sim_test::LandedStatus(1, 1, 0), &error), nullptr)
      << error;
}

}  // namespace
#endif  // !_WIN32
