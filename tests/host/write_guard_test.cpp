// Writes and removals through OpenWorldFile and RemoveWorldFile stay inside
// the working folder: a symbolic link planted at an exchange file's place, or
// a folder link leading out, makes the write or removal fail and leaves the
// file it points to untouched.
// The guard is the POSIX one: Windows has its own rules for links, and its
// build writes through the system's calls.
#if !defined(_WIN32)
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "base/world_files.h"
#include "temp_folder.h"

namespace host_test {
namespace {

namespace fs = std::filesystem;

class WriteGuard : public TempFolder {
 protected:
  void SetUp() override {
    TempFolder::SetUp();
    std::string templ = (fs::temp_directory_path() / "vorkel-outside-XXXXXX").string();
    ASSERT_NE(mkdtemp(templ.data()), nullptr);
    outside_ = templ;
    std::ofstream(outside_ + "/victim.txt") << "keep me";
    MakeFolder("config");
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(outside_, ec);
    TempFolder::TearDown();
  }

  std::string Outside(const std::string& name) const {
    std::ifstream in(outside_ + "/" + name, std::ios::binary);
    std::string s((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return s;
  }

  // Writes `text` through OpenWorldFile; false when the open is refused.
  static bool WriteThrough(const char* name, const char* mode, const char* text) {
    FILE* f = OpenWorldFile(name, mode);
    if (!f) return false;
    std::fputs(text, f);
    std::fclose(f);
    return true;
  }

  std::string outside_;
};

TEST_F(WriteGuard, LinkAtTheFilesPlaceIsNotFollowedByAnyWriteMode) {
  fs::create_symlink(outside_ + "/victim.txt", "config/UMmutmp.cfg");
  for (const char* mode : {"w", "wb", "a", "ab", "r+", "rb+", "w+", "a+"}) {
    EXPECT_FALSE(WriteThrough("config\\UMmutmp.cfg", mode, "overwritten")) << mode;
    EXPECT_FALSE(WriteThrough("CONFIG\\ummutmp.CFG", mode, "overwritten")) << mode;
  }
  EXPECT_EQ(Outside("victim.txt"), "keep me");
  EXPECT_TRUE(fs::is_symlink("config/UMmutmp.cfg"));
}

TEST_F(WriteGuard, FolderLinkLeadingOutIsNotWrittenThrough) {
  fs::create_symlink(outside_, "Exchange");
  EXPECT_FALSE(WriteThrough("Exchange\\UMmutmpT.cfg", "wb", "record"));
  EXPECT_FALSE(WriteThrough("exchange\\victim.txt", "w", "overwritten"));
  EXPECT_FALSE(fs::exists(outside_ + "/UMmutmpT.cfg"));
  EXPECT_EQ(Outside("victim.txt"), "keep me");
}

// The crew exchange file is removed the same way it is written: not through
// a folder (here config/ itself) that leads out of the working folder.
TEST_F(WriteGuard, RemovalsDoNotReachThroughAFolderLinkLeadingOut) {
  fs::remove("config");
  fs::create_symlink(outside_, "config");
  std::ofstream(outside_ + "/UMmutmpT.cfg") << "theirs";
  for (const char* name : {"config\\UMmutmpT.cfg", "CONFIG\\ummutmpt.cfg", "config\\victim.txt"})
    EXPECT_EQ(RemoveWorldFile(name), -1) << name;
  EXPECT_EQ(Outside("UMmutmpT.cfg"), "theirs");
  EXPECT_EQ(Outside("victim.txt"), "keep me");
}

TEST_F(WriteGuard, RemovalsInsideTheFolderStillWork) {
  // A link at the file's place goes itself; its target stays.
  fs::create_symlink(outside_ + "/victim.txt", "config/UMmutmp.cfg");
  EXPECT_EQ(RemoveWorldFile("config\\UMmutmp.cfg"), 0);
  EXPECT_FALSE(fs::is_symlink("config/UMmutmp.cfg"));
  EXPECT_EQ(Outside("victim.txt"), "keep me");
  // A file through a folder link that stays inside.
  MakeFolder("store/deep");
  fs::create_symlink("store/deep", "Linked");
  ASSERT_TRUE(WriteThrough("linked\\UMmutmpT.cfg", "w", "transfer"));
  EXPECT_EQ(RemoveWorldFile("LINKED\\ummutmpt.CFG"), 0);
  EXPECT_FALSE(fs::exists("store/deep/UMmutmpT.cfg"));
}

TEST_F(WriteGuard, WritesInsideTheFolderStillWork) {
  // A plain new file, and one through a folder link that stays inside.
  EXPECT_TRUE(WriteThrough("config\\UMmutmp.cfg", "wb", "record"));
  EXPECT_EQ(ReadFile("config/UMmutmp.cfg"), "record");
  MakeFolder("store/deep");
  fs::create_symlink("store/deep", "Linked");
  EXPECT_TRUE(WriteThrough("linked\\UMmutmpT.cfg", "w", "transfer"));
  EXPECT_EQ(ReadFile("store/deep/UMmutmpT.cfg"), "transfer");
  EXPECT_TRUE(WriteThrough("linked\\UMmutmpT.cfg", "a", "+more"));
  EXPECT_EQ(ReadFile("store/deep/UMmutmpT.cfg"), "transfer+more");
}

TEST_F(WriteGuard, ReadsStillFollowLinks) {
  // Add-on files may be installed as links; only writes are held back.
  fs::create_symlink(outside_ + "/victim.txt", "config/shared.cfg");
  EXPECT_EQ(FirstLineThroughHost("config\\shared.cfg"), "keep me");
}

}  // namespace
}  // namespace host_test
#endif  // !_WIN32
