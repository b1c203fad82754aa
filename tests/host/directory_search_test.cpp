// The directory search over a folder named in another letter case, with '*'
// and '?' in the name part. On Windows this is the system's search; the
// expectations hold for both, except the order, which the system leaves to
// the file system and which only the host's own search fixes.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "host/platform.h"
#include "temp_folder.h"

namespace host_test {
namespace {

class DirectorySearch : public TempFolder {
 protected:
  void SetUp() override {
    TempFolder::SetUp();
    WriteFile("Config/UMMUIdConfig/Abc-Pilot-PLT.cfg", "12345");
    WriteFile("Config/UMMUIdConfig/def-doctor-DOC.CFG", "");
    WriteFile("Config/UMMUIdConfig/notes.txt", "");
    MakeFolder("Config/UMMUIdConfig/Old");
  }

  // Every name the search hands out, in order; empty when nothing matches.
  std::vector<std::string> Listed(const char* pattern) {
    std::vector<std::string> names;
    WIN32_FIND_DATAA data;
    HANDLE search = FindFirstFileA(pattern, &data);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
      names.push_back(data.cFileName);
    } while (FindNextFileA(search, &data));
    EXPECT_TRUE(FindClose(search));
    return names;
  }

  // The names found, "." and ".." left out, in byte-wise order.
  std::vector<std::string> Found(const char* pattern) {
    std::vector<std::string> names;
    for (const std::string& name : Listed(pattern))
      if (name != "." && name != "..") names.push_back(name);
    std::sort(names.begin(), names.end());
    return names;
  }
};

struct SearchCase {
  const char* pattern;
  std::vector<std::string> expected;
};

TEST_F(DirectorySearch, MatchesNamePatternRegardlessOfCase) {
  const SearchCase cases[] = {
      {"config\\ummuidconfig\\*.cfg", {"Abc-Pilot-PLT.cfg", "def-doctor-DOC.CFG"}},
      {"CONFIG\\UMMUIDCONFIG\\*.CfG", {"Abc-Pilot-PLT.cfg", "def-doctor-DOC.CFG"}},
      {"config\\UMMUIdConfig\\?BC-*", {"Abc-Pilot-PLT.cfg"}},
      {"config\\UMMUIdConfig\\*-*-*.cfg", {"Abc-Pilot-PLT.cfg", "def-doctor-DOC.CFG"}},
      {"config\\UMMUIdConfig\\*", {"Abc-Pilot-PLT.cfg", "Old", "def-doctor-DOC.CFG", "notes.txt"}},
      {"config/ummuidconfig/NOTES.TXT", {"notes.txt"}},
      {"config\\UMMUIdConfig\\*.dtf", {}},
      {"config\\UMMUIdConfig\\?otes.tx", {}},
      {"config\\Nowhere\\*.cfg", {}},
      {"config\\UMMUIdConfig\\", {}},
  };
  for (const SearchCase& c : cases) EXPECT_EQ(Found(c.pattern), c.expected) << c.pattern;
}

// Like the system's search, "." and ".." come when the pattern matches them,
// before every entry.
TEST_F(DirectorySearch, ListsTheFolderAndItsParentFirstWhenThePatternMatchesThem) {
  std::vector<std::string> all = Listed("config\\UMMUIdConfig\\*");
  ASSERT_GE(all.size(), 2u);
  EXPECT_EQ(all[0], ".");
  EXPECT_EQ(all[1], "..");
  EXPECT_EQ(std::count(all.begin(), all.end(), "."), 1);
  EXPECT_EQ(std::count(all.begin(), all.end(), ".."), 1);
  for (const std::string& name : Listed("config\\UMMUIdConfig\\*.cfg"))
    EXPECT_TRUE(name != "." && name != "..") << name;
}

#if !defined(_WIN32)
// The host's own search fixes the order that the system's leaves open:
// byte-wise by name after "." and "..", whatever order the folder keeps.
TEST_F(DirectorySearch, HostSearchHandsOutEntriesInByteWiseOrder) {
  EXPECT_EQ(Listed("config\\UMMUIdConfig\\*"),
            (std::vector<std::string>{".", "..", "Abc-Pilot-PLT.cfg", "Old", "def-doctor-DOC.CFG",
                                      "notes.txt"}));
}
#endif

#if !defined(_WIN32)
// A folder of more files than a search hands out: the host's search lists
// the byte-wise first 4,096 of them, in order, and holds no more than that
// however large the folder; names beyond are left out, never reordered.
TEST_F(DirectorySearch, HostSearchOfAHugeFolderHandsOutItsFirstNames) {
  const int kListed = 4096, kFiles = kListed + 300;
  MakeFolder("Big");
  std::vector<std::string> all;
  // Made in an order that is neither the names' order nor its reverse.
  for (int i = 0; i < kFiles; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "f%06d.cfg", (i * 7919) % kFiles);
    std::FILE* f = std::fopen((std::string("Big/") + name).c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    all.push_back(name);
  }
  std::sort(all.begin(), all.end());
  all.resize(kListed);
  std::vector<std::string> listed = Listed("big\\*.CFG");
  ASSERT_EQ(listed.size(), all.size());
  EXPECT_EQ(listed, all);
}
#endif

TEST_F(DirectorySearch, ReportsSizeAndKind) {
  WIN32_FIND_DATAA data;
  HANDLE search = FindFirstFileA("config\\ummuidconfig\\a*", &data);
  ASSERT_NE(search, INVALID_HANDLE_VALUE);
  EXPECT_STREQ(data.cFileName, "Abc-Pilot-PLT.cfg");
  EXPECT_EQ(data.nFileSizeLow, 5u);
  // A file is no folder; the system adds other marks (archive) beside.
  EXPECT_EQ(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY, 0u);
  EXPECT_FALSE(FindNextFileA(search, &data));
  EXPECT_TRUE(FindClose(search));

  search = FindFirstFileA("config\\ummuidconfig\\o*", &data);
  ASSERT_NE(search, INVALID_HANDLE_VALUE);
  EXPECT_NE(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY, 0u);
  EXPECT_TRUE(FindClose(search));
}

#if !defined(_WIN32)
// The host's own search marks a plain file as normal, and refuses a handle
// once it is closed instead of following it (the system's leaves a stale
// handle undefined).
TEST_F(DirectorySearch, HostSearchMarksFilesNormalAndRefusesStaleHandles) {
  WIN32_FIND_DATAA data;
  HANDLE search = FindFirstFileA("config\\ummuidconfig\\a*", &data);
  ASSERT_NE(search, INVALID_HANDLE_VALUE);
  EXPECT_EQ(data.dwFileAttributes, static_cast<DWORD>(FILE_ATTRIBUTE_NORMAL));
  EXPECT_TRUE(FindClose(search));
  EXPECT_FALSE(FindClose(search));
  EXPECT_FALSE(FindNextFileA(search, &data));
}
#endif

}  // namespace
}  // namespace host_test
