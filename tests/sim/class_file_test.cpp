// Class files read as a simulator reads them: a ';' anywhere starts a
// comment, a NUL ends the line, a value that cannot be read leaves its key
// unset, and no line stops the file from building its vessel. A cargo
// definition is a class file too, and a unit the cargo client takes aboard
// must be one the host can make again.
#include "sim/class_file.h"

#include <gtest/gtest.h>

#include <string>

#include "sim_fixture.h"

namespace {

struct ClassCase {
  const char* what;
  std::string text;
  bool hasMass;
  double mass;           // kg, when hasMass
  double size;           // m (1 when the file gives none)
  std::string meshName;  // "" for none
  std::string pointIds;  // ids of the attachment points in file order, '|' between
};

std::string PointIds(const sim::ClassFile& f) {
  std::string ids;
  for (const sim::ClassAttachment& a : f.attachments) ids += (ids.empty() ? "" : "|") + a.id;
  return ids;
}

const char kPoint[] = "P 0 -0.65 0  0 -1 0  0 0 1  ";

TEST(ClassFile, ReadsAsASimulatorDoes) {
  const ClassCase cases[] = {
      {"comment after a value", "Mass = 20 ; kg per crate\n", true, 20, 1, "", ""},
      {"comment without a blank", "Mass = 20;kg\nSize = 0.65;m\n", true, 20, 0.65, "", ""},
      {"unit after the number", "Mass = 20kg\n", true, 20, 1, "", ""},
      {"no number", "Mass = abc\nSize = 2\n", false, 0, 2, "", ""},
      {"not a number", "Mass = nan\n", false, 0, 1, "", ""},
      {"an infinity", "Mass = inf\n", false, 0, 1, "", ""},
      {"NUL in the value", std::string("Mass = 2\0 0\n", 12), true, 2, 1, "", ""},
      {"comment lines", "; Mass = 5\n   ; Mass = 6\nMass = 7\n", true, 7, 1, "", ""},
      {"mesh name, its first word", "MeshName = UCGO/CargoRock ; the crate\n", false, 0, 1,
       "UCGO/CargoRock", ""},
      {"text after the id",
       "BEGIN_ATTACHMENT\n" + std::string(kPoint) + "UCGOCG grapple\nEND_ATTACHMENT\n", false, 0, 1,
       "", "UCGOCG"},
      {"comment after the id",
       "BEGIN_ATTACHMENT\n" + std::string(kPoint) + "UCGOCG;grapple\nEND_ATTACHMENT\n", false, 0, 1,
       "", "UCGOCG"},
      {"a malformed point among good ones",
       "BEGIN_ATTACHMENT\nP 1 2 UCGOCG\n" + std::string(kPoint) + "A\nQ 0 0 0 0 0 0 0 0 0 B\n" +
           kPoint + "\nC 1 0 0 0 1 0 1 0 0 C1\nEND_ATTACHMENT\nMass = 3\n",
       true, 3, 1, "", "A|C1"},
      {"a list to the end of the file",
       "Mass = 4\nBEGIN_ATTACHMENT\n" + std::string(kPoint) + "UCGOCG\n", true, 4, 1, "", "UCGOCG"},
      {"a bad touchdown line keeps the rest", "TouchdownPoints = 1 2 3\nSize = 0.5\n", false, 0,
       0.5, "", ""},
  };
  vorkel_test::TempWorld tw;
  for (const ClassCase& c : cases) {
    tw.WriteFile("config\\vessels\\Case.cfg", c.text);
    sim::ClassFile f;
    std::string error;
    ASSERT_TRUE(sim::ReadClassFile("Case", f, error)) << c.what << ": " << error;
    EXPECT_EQ(f.hasMass, c.hasMass) << c.what;
    if (c.hasMass) {
      EXPECT_EQ(f.mass, c.mass) << c.what;
    }
    EXPECT_EQ(f.size, c.size) << c.what;
    EXPECT_FALSE(f.hasTouchdown) << c.what;
    EXPECT_EQ(f.meshName, c.meshName) << c.what;
    EXPECT_EQ(PointIds(f), c.pointIds) << c.what;
  }
}

// A file whose values cannot be read still builds its vessel, with the
// defaults of the keys it could not read.
TEST(ClassFile, UnreadableValuesBuildTheVesselWithDefaults) {
  vorkel_test::TempWorld tw;
  tw.WriteFile("config\\vessels\\Plain.cfg", "Size = 2\n");
  tw.WriteFile("config\\vessels\\Broken.cfg", "; x\nMass = heavy\nSize = 2\nADCtrlMode = x\n");
  OBJHANDLE plain = sim_test::Make("P1", "Plain", sim_test::LandedStatus(0, 0, 0));
  OBJHANDLE broken = sim_test::Make("B1", "Broken", sim_test::LandedStatus(5, 0, 0));
  ASSERT_NE(plain, nullptr);
  ASSERT_NE(broken, nullptr);
  EXPECT_EQ(sim_test::Iface(broken)->GetEmptyMass(), sim_test::Iface(plain)->GetEmptyMass());
  EXPECT_EQ(sim_test::Iface(broken)->GetSize(), 2);
}

// A module reads its own keys of the class file as whole numbers: the
// integer the value begins with, the key's letter case aside, a ';' starting
// a comment; the first line of the key counts, and a list line is no key.
TEST(ClassFile, ModuleItemsAreReadAsIntegers) {
  const struct {
    const char* what;
    std::string text;
    bool found;
    int value;  // when found
  } cases[] = {
      {"plain", "Seats = 3\n", true, 3},
      {"letter case and a comment", "seats=12 ; room for twelve\n", true, 12},
      {"a comment right after", "Seats = 7;seven\n", true, 7},
      {"sign and blanks", "Seats =   -4  \n", true, -4},
      {"text after the number", "Seats = 2 seats\n", true, 2},
      {"no number", "Seats = two\n", false, 0},
      {"empty", "Seats =\n", false, 0},
      {"the number in the comment", "Seats = ;3\n", false, 0},
      {"commented out", "; Seats = 3\n", false, 0},
      {"beyond the int range", "Seats = 2147483648\n", false, 0},
      {"the int range's ends", "Seats = -2147483648\n", true, -2147483647 - 1},
      {"another key only", "Seatsx = 3\nSeat = 4\n", false, 0},
      {"the first of two", "Seats = 5\nSeats = 6\n", true, 5},
      {"a NUL ends the line", std::string("Seats = \0 9\n", 12), false, 0},
      {"inside a list", "BEGIN_DOCKLIST\nSeats = 3\nEND_DOCKLIST\n", false, 0},
      {"after the list", "BEGIN_DOCKLIST\nSeats = 3\nEND_DOCKLIST\nSeats = 8\n", true, 8},
  };
  vorkel_test::TempWorld tw;
  for (const auto& c : cases) {
    tw.WriteFile("config\\vessels\\Case.cfg", c.text);
    HostConfig cfg;
    auto file = std::make_shared<sim::ClassFile>();
    std::string error;
    ASSERT_TRUE(sim::ReadClassFile("Case", *file, error)) << c.what << ": " << error;
    cfg.file = file;
    int value = 99;
    EXPECT_EQ(oapiReadItem_int(&cfg, "Seats", value), c.found) << c.what;
    EXPECT_EQ(value, c.found ? c.value : 99) << c.what;
  }
  int value = 99;
  HostConfig none;  // a vessel the host builds without a class file
  EXPECT_FALSE(oapiReadItem_int(&none, "Seats", value));
  EXPECT_FALSE(oapiReadItem_int(nullptr, "Seats", value));
  EXPECT_EQ(value, 99);
}

}  // namespace
