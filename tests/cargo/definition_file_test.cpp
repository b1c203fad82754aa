// Cargo definition files: name forms, refused names, keys and values.
#include "cargo/definition_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "cargo_world.h"
#include "host/platform.h"

namespace cargo_test {
namespace {

class DefinitionFile : public CargoWorld {
 protected:
  DefinitionOutcome Read(const std::string& name) { return ReadCargoDefinition(name.c_str(), def); }
  // Reads a definition written from `text` under the name "Probe".
  DefinitionOutcome ReadText(const std::string& text) {
    WriteDefinition("Probe", text);
    return Read("Probe");
  }
  CargoDefinition def{};
};

TEST_F(DefinitionFile, NameFormsOpenTheSameFile) {
  WriteDefinition("CargoRock", Definition("TestRock", 12) + "ucForceName = Rock\n");
  struct Case {
    const char* name;
    const char* stored;
  } cases[] = {
      {"CargoRock", "CargoRock"},
      {"CargoRock.cfg", "CargoRock"},
      {"cargorock.CFG", "cargorock"},
      {"UCGO\\Cargos\\CargoRock", "CargoRock"},
      {"ucgo\\cargos\\CargoRock", "CargoRock"},
      {"Add\\UCGO\\Cargos\\CargoRock", "CargoRock"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(Read(c.name), DefinitionOutcome::Complete);
    EXPECT_STREQ(def.cargoName, c.stored);
    EXPECT_STREQ(def.meshName, "TestRock");
    EXPECT_STREQ(def.description, "Test unit");
    EXPECT_STREQ(def.namePrefix, "Rock");
    EXPECT_DOUBLE_EQ(def.mass, 12);
  }
}

TEST_F(DefinitionFile, OnlyATrailingCfgIsDroppedFromTheStoredName) {
  WriteDefinition("Big.Box", Definition("TestRock", 5));
  ASSERT_EQ(Read("Big.Box"), DefinitionOutcome::Complete);
  EXPECT_STREQ(def.cargoName, "Big.Box");
  ASSERT_EQ(Read("Big.Box.cfg"), DefinitionOutcome::Complete);
  EXPECT_STREQ(def.cargoName, "Big.Box");
  ASSERT_EQ(Read("UCGO\\Cargos\\Big.Box"), DefinitionOutcome::Complete);
  EXPECT_STREQ(def.cargoName, "Big.Box");
}

TEST_F(DefinitionFile, NamesInSubfoldersOfTheCargoFolderStillResolve) {
  WriteDefinition("Sub\\Box", Definition("TestRock", 5));
  ASSERT_EQ(Read("Sub\\Box"), DefinitionOutcome::Complete);
  EXPECT_STREQ(def.cargoName, "Sub\\Box");
  // Near misses of device names are ordinary names.
  for (const char* name : {"CONSOLE", "COM0", "LPT10", "Nulla.box"}) {
    SCOPED_TRACE(name);
    WriteDefinition(name, Definition("TestRock", 5));
    EXPECT_EQ(Read(name), DefinitionOutcome::Complete);
  }
}

TEST_F(DefinitionFile, MissingFileAndNoneAreRefused) {
  EXPECT_EQ(Read("NoSuchCargo"), DefinitionOutcome::Refused);
  WriteDefinition("none", Definition("TestRock", 5));
  EXPECT_EQ(Read("none"), DefinitionOutcome::Refused);
  EXPECT_EQ(Read("UCGO\\Cargos\\none"), DefinitionOutcome::Refused);
  EXPECT_EQ(ReadCargoDefinition(nullptr, def), DefinitionOutcome::Refused);
}

// A name from a scenario line or a vessel class must not reach a file outside
// the cargo folder or a device: every such name is refused like a missing
// file. Where this system allows it, the file that the name would open is
// written first, so that only the refusal keeps it from being read.
TEST_F(DefinitionFile, NamesThatCouldLeaveTheCargoFolderAreRefused) {
  WriteDefinition("Sub\\Box", Definition("TestRock", 5));
  const char* refused[] = {
      "..\\Escape",
      "..\\..\\Escape",
      "UCGO\\Cargos\\..\\Escape",
      "Sub\\..\\..\\Escape",
      ".\\Sub\\Box",
      "Sub\\.\\Box",
      "\\Sub\\Box",
      "C:Escape",
      "Sub/Box",
      "../Escape",
      "Sub\\Box\x01",
      "Tab\tRock",
      "CON",
      "con.cfg",
      "Prn.box",
      "AUX",
      "nul",
      "COM1",
      "com9.cfg",
      "LPT1",
      "lpt9",
      "Sub\\AUX",
      "CON .cfg",
      "Big,Box",  // a ',' would end the name in the scenario line
  };
  for (const char* name : refused) {
    SCOPED_TRACE(name);
#if !defined(_WIN32)
    std::string path = std::string(kCargoFolder) + name;
    if (!strstr(name, ".cfg")) path += ".cfg";
    tw.WriteFile(path, Definition("TestRock", 5));
    FILE* reachable = HostOpenFile(path.c_str(), "r");
    ASSERT_NE(reachable, nullptr);
    fclose(reachable);
#endif
    EXPECT_EQ(Read(name), DefinitionOutcome::Refused);
  }
}

TEST_F(DefinitionFile, ResolvedNamesAreCutTo98Characters) {
  std::string name98(98, 'n');
  WriteDefinition(name98, Definition("TestRock", 5));
  ASSERT_EQ(Read(name98), DefinitionOutcome::Complete);
  EXPECT_EQ(std::string(def.cargoName), name98);
  // Characters past the 98th are not part of the name.
  ASSERT_EQ(Read(name98 + "xyz"), DefinitionOutcome::Complete);
  EXPECT_EQ(std::string(def.cargoName), name98);
}

TEST_F(DefinitionFile, KeysAreMatchedAtTheLineStartOnly) {
  const std::string rest = "UcDescription = Box\nMass = 4\nP 0 0 0  0 -1 0  0 0 1  UCGOCG\n";
  EXPECT_EQ(ReadText(" MeshName = box\n" + rest), DefinitionOutcome::Incomplete);
  EXPECT_FALSE(def.hasMesh);
  EXPECT_EQ(ReadText("meshname = box\n" + rest), DefinitionOutcome::Incomplete);
  EXPECT_EQ(ReadText("MeshName box\n" + rest), DefinitionOutcome::Incomplete);  // no '='
  EXPECT_EQ(ReadText("; MeshName = box\n" + rest), DefinitionOutcome::Incomplete);
  ASSERT_EQ(ReadText("MeshName =   box  trailing\n" + rest), DefinitionOutcome::Complete);
  EXPECT_STREQ(def.meshName, "box");
}

TEST_F(DefinitionFile, MassiveIsReadAsMass) {
  ASSERT_EQ(ReadText("MeshName = box\nUcDescription = Box\nMassive = 3\n"
                     "P 0 0 0  0 -1 0  0 0 1  UCGOCG\n"),
            DefinitionOutcome::Complete);
  EXPECT_DOUBLE_EQ(def.mass, 3);
}

TEST_F(DefinitionFile, MassValues) {
  const std::string head = "MeshName = box\nUcDescription = Box\nP 0 0 0  0 -1 0  0 0 1  UCGOCG\n";
  struct Case {
    const char* lines;
    double mass;
  } cases[] = {
      {"Mass = 20.5\n", 20.5},       {"Mass = 4\nMass = 9\n", 9},  // the last occurrence counts
      {"Mass = abc\n", 0},            // unreadable: still found, mass 0
      {"Mass = 7\nMass = inf\n", 7},  // non-finite values are unreadable
      {"Mass = 7\nMass = nan\n", 7}, {"Mass = 7\nMass = 1e999\n", 7},  // out of range of a double
      {"Mass = -3\n", -3},  // the range test is the stowing's
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    ASSERT_EQ(ReadText(head + c.lines), DefinitionOutcome::Complete);
    EXPECT_DOUBLE_EQ(def.mass, c.mass);
  }
}

TEST_F(DefinitionFile, DescriptionsAreCut) {
  const std::string head = "MeshName = box\nMass = 1\nP 0 0 0  0 -1 0  0 0 1  UCGOCG\n";
  struct Case {
    const char* line;
    const char* description;
  } cases[] = {
      {"UcDescription = Rock; crushed\n", "Rock"},
      {"UcDescription = Ore\x01sample\n", "Ore"},
      {"UcDescription = Caf\xc3\xa9 beans\n", "Caf"},
      {"UcDescription = Ore\rsample\n", "Ore"},              // 13: cut
      {"UcDescription = Ore\x0esample\n", "Ore\x0esample"},  // 14: kept
      {"UcDescription = Ore\x7fsample\n", "Ore\x7fsample"},  // 127: kept
      {"UcDescription = Ore\x80sample\n", "Ore"},            // 128: cut
      {"UcDescription = a = b\n", "a = b"},                  // the value follows the first '='
      {"UcDescription =\tRock\n", ""},                       // only spaces are skipped
      {"UcDescription = "
       "0123456789012345678901234567890123456789012345678901234567890123456789\n",
       "0123456789012345678901234567890123456789012345678"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    ASSERT_EQ(ReadText(head + c.line), DefinitionOutcome::Complete);
    EXPECT_STREQ(def.description, c.description);
  }
}

TEST_F(DefinitionFile, TheLastOccurrenceOfAKeyGivesTheValue) {
  ASSERT_EQ(ReadText("MeshName = first\nUcDescription = First\nucForceName = One\nMass = 1\n"
                     "P 0 0 0  0 -1 0  0 0 1  UCGOCG\n"
                     "MeshName = second\nUcDescription = Second\nucForceName = Two\n"),
            DefinitionOutcome::Complete);
  EXPECT_STREQ(def.meshName, "second");
  EXPECT_STREQ(def.description, "Second");
  EXPECT_STREQ(def.namePrefix, "Two");
}

TEST_F(DefinitionFile, NamePrefixIsOneWordOfSevenCharacters) {
  ASSERT_EQ(ReadText(Definition("box", 1, "ucForceName = RockPileXYZ more\n")),
            DefinitionOutcome::Complete);
  EXPECT_STREQ(def.namePrefix, "RockPil");
}

TEST_F(DefinitionFile, TheGrappleMarkIsNeeded) {
  EXPECT_EQ(ReadText("MeshName = box\nUcDescription = Box\nMass = 4\n"),
            DefinitionOutcome::Incomplete);
  EXPECT_FALSE(def.hasGrappleMark);
  // Only a line beginning with a capital P declares it.
  EXPECT_EQ(
      ReadText("MeshName = box\nUcDescription = Box\nMass = 4\np 0 0 0 0 -1 0 0 0 1 UCGOCG\n"),
      DefinitionOutcome::Incomplete);
  EXPECT_EQ(ReadText("MeshName = box\nUcDescription = Box\nMass = 4\nPOINT UCGOCGX\n"),
            DefinitionOutcome::Complete);
}

TEST_F(DefinitionFile, LongLinesAreReadIn254CharacterPieces) {
  // The comment fills exactly 254 characters; the rest of its line is read
  // as a line of its own and gives the mass.
  std::string comment = ";" + std::string(253, 'x');
  ASSERT_EQ(ReadText("MeshName = box\nUcDescription = Box\nP 0 0 0  0 -1 0  0 0 1  UCGOCG\n" +
                     comment + "Mass = 7\n"),
            DefinitionOutcome::Complete);
  EXPECT_DOUBLE_EQ(def.mass, 7);
}

TEST_F(DefinitionFile, AnOpenFaultReadsAsAMissingFile) {
  tw.world().InjectFault(sim::FaultKind::Open, 1, "*TestRock.cfg");
  EXPECT_EQ(Read("TestRock"), DefinitionOutcome::Refused);
  EXPECT_EQ(Read("TestRock"), DefinitionOutcome::Complete);
}

}  // namespace
}  // namespace cargo_test
