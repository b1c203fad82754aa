// The installed crew add-on's version from its version file.
#include "crew/addon_version.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace crew_test
