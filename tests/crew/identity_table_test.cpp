// The identity table built from the names of the crew add-on's identity files.
#include "crew/identity_table.h"

#include <gtest/gtest.h>

#include <string>

#include "crew/module_state.h"
#include "crew_world.h"

namespace crew_test {
namespace {

// The tests set up files by name alone: the text inside is the same for each, since the suffix,
// role word and code come from the file name. No ship is needed, because LoadIdentityTable is
// called directly and its result is read from the shared crew state.
class IdentityTableTest : public CrewWorld {
 protected:
  void WriteIdentityFile(const std::string& name) {
    tw.WriteFile("config\\UMMUIdConfig\\" + name, "identity\n");
  }
  // File i = 2 is "ummuF2-role2-Qc.cfg", so code "Qc" leads to mesh "ummu/ummuF2". A second call
  // with a larger n rewrites the earlier names and adds the new ones; files do not pile up.
  void WriteWellFormedFiles(int n) {
    for (int i = 0; i < n; ++i) {
      // Codes "Qa" to "Qn": none of them is a built-in code.
      WriteIdentityFile("ummuF" + std::to_string(i) + "-role" + std::to_string(i) + "-Q" +
                        std::string(1, static_cast<char>('a' + i)) + ".cfg");
    }
  }
  const IdentityTable& table() { return CrewState().identity; }
};

// 17 is the passenger at index 0 plus 16 built-ins, which puts the last built-in at index 16.
TEST_F(IdentityTableTest, WithoutFolderHoldsPassengerAndBuiltIns) {
  LoadIdentityTable();
  EXPECT_EQ(table().count, 17);
  tw.WriteFile("config\\UMMUIdConfig\\readme.txt", "no identity file here\n");
  LoadIdentityTable();  // a folder without identity files gives the same
  EXPECT_EQ(table().count, 17);
  EXPECT_STREQ(table().entries[0].roleCode, "");
  EXPECT_STREQ(table().entries[0].roleWord, "passenger");
  EXPECT_STREQ(table().entries[0].meshName, "ummu/ummu");
  EXPECT_STREQ(table().entries[16].roleCode, "Spe");
  EXPECT_STREQ(table().entries[16].roleWord, "mission specialist");

  // Letter case does not matter in a lookup, but a trailing blank does. An absent, empty or
  // unknown code gets the passenger's mesh.
  struct Case {
    const char* code;
    const char* mesh;
  } cases[] = {{"Capt", "ummu/ummup"},   {"Doc", "ummu/ummuMED"}, {"tech", "ummu/ummuTECH"},
               {"APHY", "ummu/ummuSCI"}, {"Vip", "ummu/ummuVIP"}, {nullptr, "ummu/ummu"},
               {"", "ummu/ummu"},        {"Xyz", "ummu/ummu"},    {"Capt ", "ummu/ummu"}};
  for (const Case& c : cases) {
    EXPECT_STREQ(MeshForRoleCode(c.code), c.mesh) << (c.code ? c.code : "(absent)");
  }
}

// The built-ins go in together or not at all. With 13 files the table holds 1 + 13 + 16 = 30
// entries; a 14th would make 31, so only 1 + 14 = 15 remain and "Doc" falls back to the
// passenger's mesh.
TEST_F(IdentityTableTest, ThirteenFilesKeepTheBuiltInsFourteenDoNot) {
  WriteWellFormedFiles(13);
  LoadIdentityTable();
  EXPECT_EQ(table().count, 30);
  EXPECT_STREQ(MeshForRoleCode("Doc"), "ummu/ummuMED");
  EXPECT_STREQ(MeshForRoleCode("qc"), "ummu/ummuF2");

  // The folder now holds 14 files, not 27, and loading again rebuilds the table instead of adding
  // to it.
  WriteWellFormedFiles(14);
  LoadIdentityTable();
  EXPECT_EQ(table().count, 15);
  EXPECT_STREQ(MeshForRoleCode("Doc"), "ummu/ummu");
  EXPECT_STREQ(MeshForRoleCode("Qn"), "ummu/ummuF13");
}

// A code must have 2 to 4 characters and a suffix at most 18, or the file is dropped. A long role
// word is only cut.
TEST_F(IdentityTableTest, MalformedNamesArePassedOver) {
  WriteIdentityFile("ummuA-one-C.cfg");                              // code of 1 character
  WriteIdentityFile("ummuB-five-Codes.cfg");                         // code of 5 characters
  WriteIdentityFile("ummu567890123456789-long-Ab.cfg");              // suffix of 19 characters
  WriteIdentityFile("ummuC-onlyonedash.cfg");                        // one "-"
  WriteIdentityFile("ummu56789012345678-long-Lg.cfg");               // suffix of 18: fits
  WriteIdentityFile("ummuW-abcdefghijklmnopqrstuvwxyz1234-Wd.cfg");  // word of 30
  WriteIdentityFile("-empty-Em.cfg");                                // empty suffix
  WriteIdentityFile("ummuG-geo-Good.txt");                           // not a .cfg: not listed
  LoadIdentityTable();

  // The three file entries are "Lg", "Wd" and "Em".
  EXPECT_EQ(table().count, 4 + 16);  // passenger + 3 file entries + built-ins
  EXPECT_STREQ(MeshForRoleCode("C"), "ummu/ummu");
  EXPECT_STREQ(MeshForRoleCode("Codes"), "ummu/ummu");
  EXPECT_STREQ(MeshForRoleCode("Ab"), "ummu/ummu");
  EXPECT_STREQ(MeshForRoleCode("Lg"), "ummu/ummu56789012345678");
  // The mesh name is "ummu/" plus the suffix, so an empty suffix leaves the bare folder. A dropped
  // file would have given "ummu/ummu" here.
  EXPECT_STREQ(MeshForRoleCode("Em"), "ummu/");
  EXPECT_STREQ(MeshForRoleCode("Good"), "ummu/ummu");
  // The entry is searched for by code, so its place in the table does not matter. Its word of 30
  // characters is cut to the first 24.
  for (int i = 0; i < table().count; ++i) {
    if (std::string(table().entries[i].roleCode) == "Wd") {
      EXPECT_STREQ(table().entries[i].roleWord, "abcdefghijklmnopqrstuvwx");
    }
  }
}

// The file's entry is added beside the built-in one, 1 + 1 + 16 = 18, and the lookup must prefer
// the file's.
TEST_F(IdentityTableTest, AFileDecidesABuiltInCode) {
  WriteIdentityFile("ummuBOSS-pilot-Capt.cfg");
  LoadIdentityTable();
  EXPECT_EQ(table().count, 18);
  EXPECT_STREQ(MeshForRoleCode("capt"), "ummu/ummuBOSS");
}

// Unlike a direct LoadIdentityTable call, a later manager's set-up does not read the folder again;
// if it did, "Capt" would give "ummu/ummuLATE".
TEST_F(IdentityTableTest, LoadedOnceByTheFirstSetUp) {
  LoadShips({LandedShip("ShipA"), LandedShip("ShipB", 12.6)});
  CrewManager a, b;
  SetUpLikeVessel(a, "ShipA");
  EXPECT_EQ(CrewState().identity.count, 17);
  WriteIdentityFile("ummuLATE-late-Capt.cfg");
  SetUpLikeVessel(b, "ShipB");
  EXPECT_STREQ(MeshForRoleCode("Capt"), "ummu/ummup");  // a later change has no effect
}

}  // namespace
}  // namespace crew_test
