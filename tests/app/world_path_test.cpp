// Finding the scenario a user names, and checking output paths before a run.
#include "app/world_path.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/fresh_folder.h"

#ifndef _WIN32
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

// Each test gets its own world on disk with three scenarios and a text file that must not pass for
// one. One scenario sits in a subfolder and has a dot in its base name.
class WorldPath : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = vorkel_test::MakeFreshFolder("vorkel-path");
    for (const char* name : {"Scenarios/Demo.scn", "Scenarios/CargoDemo.scn",
                             "Scenarios/Saved/12.30.scn", "Scenarios/notes.txt"}) {
      // An ofstream does not create missing folders, so the parent has to exist first; a folder
      // that is already there is no error.
      fs::create_directories((root_ / name).parent_path());
      std::ofstream(root_ / name) << "x\n";
    }
  }
  void TearDown() override {
    std::error_code ec;
    // A user other than root cannot delete entries of a folder without write permission, so it is
    // given back before the removal. In tests that make no such folder the call fails into `ec`
    // instead of throwing.
    fs::permissions(root_ / "locked", fs::perms::owner_all, ec);
    fs::remove_all(root_, ec);
  }
  std::string world() const { return root_.string(); }
  fs::path root_;
};

TEST_F(WorldPath, ScenarioNamesMatchRegardlessOfLetterCase) {
  struct Case {
    const char* name;
    const char* file;  // under the world
  };
  // The extension may be typed or left out. In "saved/12.30" the ".30" belongs to the name, so
  // ".scn" still has to be added.
  const Case cases[] = {{"Demo", "Scenarios/Demo.scn"},
                        {"demo", "Scenarios/Demo.scn"},
                        {"DEMO.SCN", "Scenarios/Demo.scn"},
                        {"cargodemo", "Scenarios/CargoDemo.scn"},
                        {"saved/12.30", "Scenarios/Saved/12.30.scn"}};
  for (const Case& c : cases) {
    std::string path, error;
    ASSERT_TRUE(app::FindScenario(c.name, world(), path, error)) << c.name << ": " << error;
    // The path comes back in the spelling on disk, not in the one the user typed.
    EXPECT_EQ(fs::path(path), root_ / c.file) << c.name;
  }
}

// A world copied from Windows may spell its folders in any letter case; the
// simulator there finds them all the same.
TEST(WorldPathFolders, TheScenariosFolderIsFoundInAnyLetterCase) {
  for (const char* folder : {"scenarios", "SCENARIOS", "sCeNaRiOs"}) {
    fs::path root = vorkel_test::MakeFreshFolder("vorkel-path-case");
    fs::create_directories(root / folder / "Saved");
    std::ofstream(root / folder / "Mission.scn") << "x\n";
    std::ofstream(root / folder / "Saved" / "1.00.scn") << "x\n";
    std::string path, error;
    EXPECT_TRUE(app::FindScenario("Mission", root.string(), path, error))
        << folder << ": " << error;
    EXPECT_EQ(fs::path(path), root / folder / "Mission.scn") << folder;
    EXPECT_TRUE(app::FindScenario("saved/1.00", root.string(), path, error))
        << folder << ": " << error;
    EXPECT_EQ(fs::path(path), root / folder / "Saved" / "1.00.scn") << folder;
    std::string tried;
    // This variant returns the path itself; `tried` serves here only to explain a failure.
    EXPECT_EQ(fs::path(app::ResolveScenario("mission", root.string(), tried)),
              root / folder / "Mission.scn")
        << folder << ": " << tried;
    // Names are listed without ".scn", with '/' after a subfolder, and without the scenarios
    // folder whatever its spelling.
    EXPECT_EQ(app::ScenarioNames(root.string()),
              (std::vector<std::string>{"Mission", "Saved/1.00"}))
        << folder;
    EXPECT_FALSE(app::FindScenario("Dmeo", root.string(), path, error));
    // The message gives the folder as it is spelled on disk.
    EXPECT_NE(error.find(std::string(folder) + ";"), std::string::npos) << error;
    std::error_code ec;
    // No fixture cleans up here. The checks above are EXPECTs so that a failed one still reaches
    // this removal.
    fs::remove_all(root, ec);
  }
}

TEST_F(WorldPath, AMissingScenarioListsTheNamesThatExist) {
  std::string path, error;
  EXPECT_FALSE(app::FindScenario("Dmeo", world(), path, error));
  EXPECT_NE(error.find("\"Dmeo\""), std::string::npos) << error;
  EXPECT_NE(error.find("CargoDemo, Demo, Saved/12.30"), std::string::npos) << error;
  EXPECT_EQ(error.find("notes"), std::string::npos);  // not a scenario
}

// A wrong world folder gets its own message, so the user does not look for a misspelt scenario
// name.
TEST_F(WorldPath, AMissingWorldFolderIsSaidSo) {
  std::string path, error;
  EXPECT_FALSE(app::FindScenario("Demo", world() + "/nowhere", path, error));
  EXPECT_NE(error.find("no such world folder"), std::string::npos) << error;
}

TEST_F(WorldPath, OutputPathsAreCheckedBeforeAnythingIsWritten) {
  fs::create_directories(root_ / "locked");
  std::ofstream(root_ / "ro.json") << "{}";
  // The file is written first, because once it is read-only an ordinary user could not fill it.
  fs::permissions(root_ / "ro.json", fs::perms::owner_read);
  // The execute bit stays so that paths inside the folder can still be looked up; only creating an
  // entry is refused.
  fs::permissions(root_ / "locked", fs::perms::owner_read | fs::perms::owner_exec);
#ifdef _WIN32
  // Only the read-only attribute of a file counts there, not a folder's.
  bool root = false;
  bool lockedFolderRefuses = false;
#else
  // Permission bits do not stop root, so under root both "locked/new.json" and "ro.json" are
  // expected to pass.
  bool root = geteuid() == 0;  // root writes anywhere
  bool lockedFolderRefuses = !root;
#endif
  struct Case {
    std::string path;
    bool ok;
  };
  const Case cases[] = {
      {"-", true},
      {world() + "/new.json", true},
      {world() + "/Scenarios/Demo.scn", true},  // replaced
      {world() + "/nodir/new.json", false},
      {world() + "/Scenarios", false},  // a folder
      {world() + "/locked/new.json", !lockedFolderRefuses},
      {world() + "/ro.json", root},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(app::CheckOutputPath(c.path, error), c.ok) << c.path << ": " << error;
    if (!c.ok) {
      // A refusal has to name the path, since a run may be given several outputs.
      EXPECT_NE(error.find(c.path), std::string::npos) << error;
    }
  }
  EXPECT_FALSE(fs::exists(root_ / "new.json"));  // a check writes nothing
}

}  // namespace
