// Cargo definition files: name forms, refused names, keys and values.
#include "cargo/definition_file.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

#if !defined(_WIN32)
#include <sys/stat.h>
#endif

#include "base/world_files.h"
#include "cargo/cargo_manager.h"
#include "cargo_world.h"
#include "sim/class_file.h"

namespace cargo_test {
namespace {

// The unit's grapple point in the host's attachment list.
const std::string kGrapplePoint =
    "BEGIN_ATTACHMENT\nP 0 0 0  0 -1 0  0 0 1  UCGOCG\nEND_ATTACHMENT\n";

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
      "Big,Box",     // a ',' would end the name in the scenario line
      "Sub\\\\Box",  // an empty folder name: no class name the host makes a unit of
  };
  for (const char* name : refused) {
    SCOPED_TRACE(name);
#if !defined(_WIN32)
    std::string path = std::string(kCargoFolder) + name;
    if (!strstr(name, ".cfg")) path += ".cfg";
    tw.WriteFile(path, Definition("TestRock", 5));
    FILE* reachable = OpenWorldFile(path.c_str(), "r");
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
  const std::string rest = "UcDescription = Box\nMass = 4\n" + kGrapplePoint;
  EXPECT_EQ(ReadText(" MeshName = box\n" + rest), DefinitionOutcome::Incomplete);
  EXPECT_FALSE(def.hasMesh);
  EXPECT_EQ(ReadText("meshname = box\n" + rest), DefinitionOutcome::Incomplete);
  EXPECT_EQ(ReadText("MeshName box\n" + rest), DefinitionOutcome::Incomplete);  // no '='
  EXPECT_EQ(ReadText("; MeshName = box\n" + rest), DefinitionOutcome::Incomplete);
  ASSERT_EQ(ReadText("MeshName =   box  trailing\n" + rest), DefinitionOutcome::Complete);
  EXPECT_STREQ(def.meshName, "box");
}

TEST_F(DefinitionFile, MassiveIsReadAsMass) {
  ASSERT_EQ(ReadText("MeshName = box\nUcDescription = Box\nMassive = 3\n" + kGrapplePoint),
            DefinitionOutcome::Complete);
  EXPECT_DOUBLE_EQ(def.mass, 3);
}

TEST_F(DefinitionFile, MassValues) {
  const std::string head = "MeshName = box\nUcDescription = Box\n" + kGrapplePoint;
  struct Case {
    const char* lines;
    double mass;
  } cases[] = {
      {"Mass = 20.5\n", 20.5},       {"Mass = 4\nMass = 9\n", 9},  // the last occurrence counts
      {"Mass = abc\n", 0},            // unreadable: still found, mass 0
      {"Mass = 7\nMass = nan\n", 7},  // nan is unreadable too
      {"Mass = 7\nMass = x\n", 7},    // an unreadable value keeps the earlier one
      {"Mass = -3\n", -3},            // the range test is the stowing's
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    ASSERT_EQ(ReadText(head + c.lines), DefinitionOutcome::Complete);
    EXPECT_DOUBLE_EQ(def.mass, c.mass);
  }
}

// A mass beyond the range of a double is a mass out of range, refused by
// stowing like 10001 kg, not a unit of 0 kg that comes aboard uncounted.
// An unreadable one ("nan", text) keeps the mass of an earlier Mass line.
TEST_F(DefinitionFile, MassesBeyondADoubleAreOutOfRange) {
  StartLanded();
  const std::string head = "MeshName = TestRock\nUcDescription = Box\n" + kGrapplePoint;
  struct Case {
    const char* lines;
    int result;
    double mass;  // kg aboard when stowed
  } cases[] = {
      {"Mass = 10001\n", kCargoMassRefused, 0},
      {"Mass = 1e309\n", kCargoMassRefused, 0},
      {"Mass = inf\n", kCargoMassRefused, 0},
      {"Mass = INFINITY\n", kCargoMassRefused, 0},
      {"Mass = -1e400\n", kCargoMassRefused, 0},
      {"Mass = -inf\n", kCargoMassRefused, 0},
      {"Mass = 7\nMass = 1e309\n", kCargoMassRefused, 0},  // the last line counts
      {"Mass = 1e309\nMass = 7\n", kCargoDone, 7},
      {"Mass = 7\nMass = nan\n", kCargoDone, 7},
      {"Mass = 20000\nMass = nan\n", kCargoMassRefused, 0},
      {"Mass = 1e-400\n", kCargoDone, 0},  // below the least double: 0 kg
  };
  // Each case stows into a slot of its own, so nothing needs setting down.
  int slot = 0;
  double aboard = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    if (slot > 0) cargo.DeclareCargoSlot(slot, _V(slot, 0, 1.65), _V(0, 0, 0));
    WriteDefinition("Unit", head + c.lines);
    EXPECT_EQ(cargo.StowNamedCargo("Unit", slot), c.result);
    EXPECT_EQ(cargo.slots[slot].occupied, c.result == kCargoDone ? 1 : 0);
    EXPECT_EQ(ShipMesh(24 + slot) != nullptr, c.result == kCargoDone);
    aboard += c.mass;
    EXPECT_DOUBLE_EQ(ShipEmptyMass(), kShipMass + aboard);
    EXPECT_DOUBLE_EQ(cargo.TotalCargoMass(), aboard);
    ++slot;
  }
}

TEST_F(DefinitionFile, DescriptionsAreCut) {
  const std::string head = "MeshName = box\nMass = 1\n" + kGrapplePoint;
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
  ASSERT_EQ(
      ReadText("MeshName = first\nUcDescription = First\nucForceName = One\nMass = 1\n" +
               kGrapplePoint + "MeshName = second\nUcDescription = Second\nucForceName = Two\n"),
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
}

// The grapple mark is the line the host makes the loose unit's "UCGOCG"
// point towards a parent from; a definition the host would make no such
// point from is incomplete, so its unit never comes aboard to be set down
// as a vessel no ship can grapple.
TEST_F(DefinitionFile, TheGrappleMarkIsTheHostsGrapplePoint) {
  const std::string head = "MeshName = box\nUcDescription = Box\nMass = 4\n";
  const std::string numbers = " 0 0 0  0 -1 0  0 0 1  ";
  const struct {
    std::string lines;
    bool mark;
    bool hostOnly = false;  // a point the host makes that the client does not take
  } cases[] = {
      {kGrapplePoint, true},
      {"BEGIN_ATTACHMENT\nP" + numbers + "UCGOCG grapple point\nEND_ATTACHMENT\n", true},
      {"BEGIN_ATTACHMENT\nP" + numbers + "UCGOCG;grapple\nEND_ATTACHMENT\n", true},
      {"begin_attachment ; the list\nP\t0 0 0 0 -1 0 0 0 1\tUCGOCG\r\nEnd_Attachment\n", true},
      {"BEGIN_ATTACHMENT\nP" + numbers + "UCGOCG\n", true},  // the list runs to the end
      {"P" + numbers + "UCGOCG\n", false},                   // outside the list
      {"BEGIN_ATTACHMENT\nP" + numbers + "UCGOCGX\nEND_ATTACHMENT\n", false},
      {"BEGIN_ATTACHMENT\nP" + numbers + "XUCGOCG\nEND_ATTACHMENT\n", false},
      {"BEGIN_ATTACHMENT\nPOINT UCGOCG\nEND_ATTACHMENT\n", false},
      {"BEGIN_ATTACHMENT\nP 0 0 0 UCGOCG\nEND_ATTACHMENT\n", false},  // three numbers
      {"BEGIN_ATTACHMENT\nP 0 0 0 0 -1 0 0 0 x UCGOCG\nEND_ATTACHMENT\n", false},
      {"BEGIN_ATTACHMENT\nP 0 0 0 0 -1 0 0 0 nan UCGOCG\nEND_ATTACHMENT\n", false},
      {"BEGIN_ATTACHMENT\nP" + numbers + ";UCGOCG\nEND_ATTACHMENT\n", false},  // a comment
      // Capital P only: the host takes "p" too, and such a unit never comes aboard.
      {"BEGIN_ATTACHMENT\np" + numbers + "UCGOCG\nEND_ATTACHMENT\n", false, true},
      {"BEGIN_ATTACHMENT\nC" + numbers + "UCGOCG\nEND_ATTACHMENT\n", false},  // for children
      {"BEGIN_ATTACHMENT\nEND_ATTACHMENT\nP" + numbers + "UCGOCG\n", false},
      {"BEGIN_DOCKLIST\nP" + numbers + "UCGOCG\nEND_DOCKLIST\n", false},
      // \v and \f are no word gaps of the host's: they join the words they touch.
      {"BEGIN_ATTACHMENT\nP\v0 0 0 0 -1 0 0 0 1 UCGOCG\nEND_ATTACHMENT\n", false},
      {"BEGIN_ATTACHMENT\nP 0 0 0 0 -1 0 0 0 1\fUCGOCG\nEND_ATTACHMENT\n", false},
      {"BEGIN_ATTACHMENT\nP" + numbers + "UCGOCG\vx\nEND_ATTACHMENT\n", false},
      {"BEGIN_ATTACHMENT\v\nP" + numbers + "UCGOCG\nEND_ATTACHMENT\n", false},
      {"BEGIN_ATTACHMENT\n;" + std::string(253, 'x') + "P" + numbers + "UCGOCG\nEND_ATTACHMENT\n",
       false},  // the rest of a long line starts no line of the host's
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lines);
    EXPECT_EQ(ReadText(head + c.lines),
              c.mark ? DefinitionOutcome::Complete : DefinitionOutcome::Incomplete);
    EXPECT_EQ(def.hasGrappleMark, c.mark);
    // The host reads the same file as the loose unit's class file.
    sim::ClassFile unit;
    std::string error;
    ASSERT_TRUE(sim::ReadClassFile("UCGO\\Cargos\\Probe", unit, error)) << error;
    bool hostPoint = false;
    for (const sim::ClassAttachment& a : unit.attachments)
      hostPoint = hostPoint || (a.toParent && a.id == "UCGOCG");
    EXPECT_EQ(hostPoint, c.mark || c.hostOnly);
  }
}

// A prefix the host refuses in a vessel name would make a unit that can
// never be set down: such a prefix is dropped and the units are CARGnn.
TEST_F(DefinitionFile, ANamePrefixIsOneTheHostTakesInAName) {
  const struct {
    const char* line;
    const char* prefix;
  } cases[] = {
      {"ucForceName = Rock\n", "Rock"},
      {"ucForceName = Ro:ck\n", ""},
      {"ucForceName = ;Rock\n", ""},
      {"ucForceName = Ro;ck\n", "Ro;ck"},
      {"ucForceName = Ro\x01ck\n", ""},
      {"ucForceName = Ro\x7f\n", ""},
      {"ucForceName = Caf\xc3\xa9\n", "Caf\xc3\xa9"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    ASSERT_EQ(ReadText(Definition("box", 1, c.line)), DefinitionOutcome::Complete);
    EXPECT_STREQ(def.namePrefix, c.prefix);
  }
}

TEST_F(DefinitionFile, LongLinesAreReadIn254CharacterPieces) {
  // The comment fills exactly 254 characters; the rest of its line is read
  // as a line of its own and gives the mass.
  std::string comment = ";" + std::string(253, 'x');
  ASSERT_EQ(
      ReadText("MeshName = box\nUcDescription = Box\n" + kGrapplePoint + comment + "Mass = 7\n"),
      DefinitionOutcome::Complete);
  EXPECT_DOUBLE_EQ(def.mass, 7);
}

TEST_F(DefinitionFile, AnOpenFaultReadsAsAMissingFile) {
  tw.world().InjectFault(sim::FaultKind::Open, 1, "*TestRock.cfg");
  EXPECT_EQ(Read("TestRock"), DefinitionOutcome::Refused);
  EXPECT_EQ(Read("TestRock"), DefinitionOutcome::Complete);
}

#if !defined(_WIN32)
// Ends the test program when a read hangs, where the old reader waited on a
// FIFO or read /dev/zero for ever: a hang is a failure, not a stuck suite.
class HangWatch {
 public:
  explicit HangWatch(const char* what) : what_(what), thread_([this] { Watch(); }) {}
  ~HangWatch() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      done_ = true;
    }
    wake_.notify_one();
    thread_.join();
  }

 private:
  void Watch() {
    std::unique_lock<std::mutex> lock(mutex_);
    if (wake_.wait_for(lock, std::chrono::seconds(20), [this] { return done_; })) return;
    std::fprintf(stderr, "FAILED: %s did not come back within 20 s\n", what_);
    std::_Exit(1);
  }
  const char* what_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool done_ = false;
  std::thread thread_;
};

// What is no definition file is refused at once, as a missing file is: a
// link to an endless device, a FIFO (no writer ever comes), a folder, and a
// file far beyond the size of any definition, even one whose keys come first.
TEST_F(DefinitionFile, WhatIsNoDefinitionFileIsRefusedAtOnce) {
  const std::string folder = tw.Path("config\\vessels\\UCGO\\Cargos\\");
  std::filesystem::create_symlink("/dev/zero", folder + "Zero.cfg");
  ASSERT_EQ(mkfifo((folder + "Pipe.cfg").c_str(), 0644), 0);
  std::filesystem::create_directory(folder + "Folder.cfg");
  std::string huge = Definition("TestRock", 12);
  while (huge.size() <= kDefinitionFileMaxBytes)
    huge += "; padding of a file that is far too long\n";
  WriteDefinition("Huge", huge);
  std::string most = Definition("TestRock", 12);
  while (most.size() + 64 < kDefinitionFileMaxBytes)
    most += "; padding up to just below the bound\n";
  WriteDefinition("Long", most);
  for (const char* name : {"Zero", "Pipe", "Folder", "Huge"}) {
    HangWatch watch(name);
    EXPECT_EQ(Read(name), DefinitionOutcome::Refused) << name;
  }
  EXPECT_EQ(Read("Long"), DefinitionOutcome::Complete);  // what fits is read as always
}
#endif

}  // namespace
}  // namespace cargo_test
