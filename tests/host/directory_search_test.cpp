// The directory search over a folder named in another letter case, with '*'
// and '?' in the name part.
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
  std::vector<std::string> Found(const char* pattern) {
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

TEST_F(DirectorySearch, ReportsSizeAndKindAndRefusesStaleHandles) {
  WIN32_FIND_DATAA data;
  HANDLE search = FindFirstFileA("config\\ummuidconfig\\a*", &data);
  ASSERT_NE(search, INVALID_HANDLE_VALUE);
  EXPECT_STREQ(data.cFileName, "Abc-Pilot-PLT.cfg");
  EXPECT_EQ(data.nFileSizeLow, 5u);
  EXPECT_EQ(data.dwFileAttributes, static_cast<DWORD>(FILE_ATTRIBUTE_NORMAL));
  EXPECT_FALSE(FindNextFileA(search, &data));
  EXPECT_TRUE(FindClose(search));
  EXPECT_FALSE(FindClose(search));
  EXPECT_FALSE(FindNextFileA(search, &data));

  search = FindFirstFileA("config\\ummuidconfig\\o*", &data);
  ASSERT_NE(search, INVALID_HANDLE_VALUE);
  EXPECT_EQ(data.dwFileAttributes, static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
  EXPECT_TRUE(FindClose(search));
}

}  // namespace
}  // namespace host_test
