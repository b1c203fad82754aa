// The installed crew add-on's version from its version file.
#include "crew/addon_version.h"

#include <gtest/gtest.h>

#include "crew/module_state.h"
#include "crew_world.h"

namespace crew_test {
namespace {

using AddonVersionTest = CrewWorld;

TEST_F(AddonVersionTest, ReadsTheFirstLineAndKeepsANonzeroValue) {
  tw.WriteFile("Meshes\\UMmu\\ver.dtf", "  2.0\nsomething else\n");
  EXPECT_FLOAT_EQ(ReadAddonVersion(), 2.0f);
  tw.WriteFile("Meshes\\UMmu\\ver.dtf", "1.0\n");
  EXPECT_FLOAT_EQ(ReadAddonVersion(), 2.0f);  // not read again
}

TEST_F(AddonVersionTest, OlderVersion) {
  tw.WriteFile("Meshes\\UMmu\\ver.dtf", "1.5");
  EXPECT_FLOAT_EQ(ReadAddonVersion(), 1.5f);
}

TEST_F(AddonVersionTest, TextGivesZeroAndIsReadAgain) {
  tw.WriteFile("Meshes\\UMmu\\ver.dtf", "version two\n");
  EXPECT_FLOAT_EQ(ReadAddonVersion(), 0.0f);
  tw.WriteFile("Meshes\\UMmu\\ver.dtf", "nan\n");
  EXPECT_FLOAT_EQ(ReadAddonVersion(), 0.0f);
  tw.WriteFile("Meshes\\UMmu\\ver.dtf", "2.1\n");
  EXPECT_FLOAT_EQ(ReadAddonVersion(), 2.1f);
}

TEST_F(AddonVersionTest, MissingFileGivesMinusOneAndIsTriedAgain) {
  tw.RemoveFile("Meshes\\UMmu\\ver.dtf");
  EXPECT_FLOAT_EQ(ReadAddonVersion(), -1.0f);
  tw.WriteFile("Meshes\\UMmu\\ver.dtf", "2.0\n");
  EXPECT_FLOAT_EQ(ReadAddonVersion(), 2.0f);
}

TEST_F(AddonVersionTest, OnlyThirteenCharactersCount) {
  tw.WriteFile("Meshes\\UMmu\\ver.dtf", "0000000000001.5\n");  // 13 digits, then ".5"
  EXPECT_FLOAT_EQ(ReadAddonVersion(), 1.0f);
}

// The version is a decimal number that ends at the first character that is
// not part of one: no hexadecimal, no "inf" or "nan", an exponent only when
// digits follow it.
TEST_F(AddonVersionTest, TheVersionIsReadAsADecimalNumber) {
  struct Case {
    const char* line;
    float version;
  } cases[] = {
      {"0x2\n", 0.0f},     {"0X1p1\n", 0.0f}, {"2.0\n", 2.0f},    {" 1.5abc\n", 1.5f},
      {"2e0\n", 2.0f},     {"20E-1\n", 2.0f}, {"0.2e+1\n", 2.0f}, {"2e\n", 2.0f},
      {"2e+\n", 2.0f},     {"2.e1\n", 20.0f}, {".5\n", 0.5f},     {"2.\n", 2.0f},
      {"\t+2.5\n", 2.5f},  {"-1.5\n", -1.5f}, {"2,5\n", 2.0f},    {"2 5\n", 2.0f},
      {"inf\n", 0.0f},     {"-inf\n", 0.0f},  {"nan\n", 0.0f},    {"infinity\n", 0.0f},
      {".\n", 0.0f},       {"-.e1\n", 0.0f},  {"e2\n", 0.0f},     {"\n", 0.0f},
      {"0002.10\n", 2.1f}, {"1e999\n", 1e6f},  // a decimal number, held at the ceiling
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    CrewState().cachedVersion = 0;
    tw.WriteFile("Meshes\\UMmu\\ver.dtf", c.line);
    EXPECT_EQ(ReadAddonVersion(), c.version);
  }
}

}  // namespace
}  // namespace crew_test
