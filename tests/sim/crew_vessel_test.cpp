// The built-in crew vessel class "UMmu": what it takes from the EVA exchange
// file and the attachment points that ships read on it.
#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "host/api.h"
#include "sim/addons/eva_record.h"
#include "sim/objects.h"
#include "support/temp_world.h"

namespace {

const char kEvaFile[] = "config/UMmutmp.cfg";

// The 104-byte exchange record, laid out by hand: name[40] at 0, mesh[40] at
// 40, then little-endian int32 age, pulse, evaSetting, weight, reserved, tail.
std::string EvaFileBytes(const std::string& name, const std::string& mesh, int32_t age,
                         int32_t pulse, int32_t weight) {
  std::string bytes(104, '\0');
  bytes.replace(0, name.size(), name);
  bytes.replace(40, mesh.size(), mesh);
  auto put = [&bytes](size_t at, int32_t value) {
    uint32_t u = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((u >> (8 * i)) & 0xFF);
  };
  put(80, age);
  put(84, pulse);
  put(88, 100);  // evaSetting
  put(92, weight);
  put(96, 0);
  put(100, 0);
  return bytes;
}

struct MemberPoint {
  DWORD parentPoints;  // attachment points towards a parent
  std::string lastId;  // id of the last of them
  VECTOR3 pos, dir, rot;
};

MemberPoint LastParentPoint(VESSEL* v) {
  MemberPoint p{};
  p.parentPoints = v->AttachmentCount(true);
  if (p.parentPoints == 0) return p;
  ATTACHMENTHANDLE last = v->GetAttachmentHandle(true, p.parentPoints - 1);
  const char* id = v->GetAttachmentId(last);
  p.lastId = id != nullptr ? id : "";
  v->GetAttachmentParams(last, p.pos, p.dir, p.rot);
  return p;
}

void ExpectZero(const VECTOR3& v) {
  EXPECT_EQ(v.x, 0);
  EXPECT_EQ(v.y, 0);
  EXPECT_EQ(v.z, 0);
}

class CrewVesselTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tw.WriteFile("config/vessels/Anchor.cfg", "Mass = 1000\nSize = 2\n");
    tw.WriteFile("Scenarios/Anchor.scn",
                 "BEGIN_SHIPS\nAnchor:Anchor\n  STATUS Landed Vesta\n  POS 10 20\n"
                 "  HEADING 0\nEND\nEND_SHIPS\n");
    std::string error;
    ASSERT_TRUE(tw.world().LoadScenario(tw.Path("Scenarios\\Anchor.scn"), error)) << error;
  }

  // Creates a crew vessel as a ship does for an EVA: from the anchor's state.
  VESSEL* CreateCrewVessel(const char* name) {
    VESSEL* anchor = oapiGetVesselInterface(oapiGetObjectByName("Anchor"));
    if (anchor == nullptr) return nullptr;
    VESSELSTATUS status;
    anchor->GetStatus(status);
    status.status = 0;
    return oapiGetVesselInterface(oapiCreateVessel(name, "UMmu", status));
  }

  // Mesh 0 as the host recorded it.
  std::string MeshOf(VESSEL* v) {
    sim::Vessel* record = tw.world().FindVessel(v->GetName());
    if (record == nullptr || record->meshes.count(0) == 0) return "<no mesh 0>";
    return record->meshes.at(0).name;
  }

  // Loads this world's Scenarios/Saved.scn into `other`, a world of its own
  // with the same classes and the crew meshes, as another run would.
  void LoadSavedInto(vorkel_test::TempWorld& other) {
    other.WriteFile("config/vessels/Anchor.cfg", "Mass = 1000\nSize = 2\n");
    other.CopyFromSampleWorld("Meshes/UMmu");
    other.WriteFile("Scenarios/Saved.scn", tw.ReadFile("Scenarios/Saved.scn"));
    std::string error;
    ASSERT_TRUE(other.world().LoadScenario(other.Path("Scenarios\\Saved.scn"), error)) << error;
  }

  vorkel_test::TempWorld tw;
};

TEST_F(CrewVesselTest, EvaVesselTakesTheMemberFromAMatchingRecord) {
  struct Case {
    const char* vesselName;
    const char* recordName;
    const char* mesh;
    int32_t age, pulse, weight;
  };
  const Case cases[] = {
      // spaces of the record become '_'
      {"UMmu_Ann_Lee", "UMmu_Ann Lee", "ummu/ummuTECH", 34, 72, 62},
      // names made unique by the sender
      {"UMmu_Ann_Lee1", "UMmu_Ann Lee", "ummu/ummuMED", 34, 72, 62},
      {"UMmu_Ann_Lee12", "UMmu_Ann Lee", "ummu/ummuTECH", 34, 72, 62},
      // a role code; numbers that need more than one byte
      {"UMmu_Tech-Ann_Lee", "UMmu_Tech-Ann Lee", "ummu/ummuTECH", 120, 140, 300},
      // a name field without terminator ends after 39 characters
      {"UMmu_AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA", "UMmu_AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAB",
       "ummu/ummup", 34, 72, 62},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.vesselName);
    tw.WriteFile(kEvaFile, EvaFileBytes(c.recordName, c.mesh, c.age, c.pulse, c.weight));
    VESSEL* v = CreateCrewVessel(c.vesselName);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(MeshOf(v), c.mesh);
    EXPECT_DOUBLE_EQ(v->GetEmptyMass(), c.weight);
    MemberPoint p = LastParentPoint(v);
    EXPECT_GE(p.parentPoints, 2u);
    EXPECT_EQ(p.lastId, "U-Mm");
    EXPECT_DOUBLE_EQ(p.pos.x, c.age);
    EXPECT_DOUBLE_EQ(p.pos.y, c.pulse);
    EXPECT_DOUBLE_EQ(p.pos.z, c.weight);
    ExpectZero(p.dir);
    ExpectZero(p.rot);
  }
}

TEST_F(CrewVesselTest, WithoutAMatchingRecordTheMemberIsTheDefault) {
  const std::string record = EvaFileBytes("UMmu_Ann Lee", "ummu/ummuTECH", 34, 72, 62);
  struct Case {
    const char* vesselName;
    bool writeFile;
    std::string content;
  };
  const Case cases[] = {
      {"UMmu_Bob", true, record},                     // someone else's record
      {"UMmu_Ann_Lee", true, record.substr(0, 103)},  // one byte short
      {"UMmu_Ann_Lee2", false, ""},                   // no file
      {"UMmu_Ann_LeeX", true, record},                // not a uniquifying number
      {"UMmu_Ann_Lee01", true, record},               // senders write no leading zero
      {"Ann_Lee", true, record},                      // not named for an EVA
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.vesselName);
    if (c.writeFile) {
      tw.WriteFile(kEvaFile, c.content);
    } else {
      tw.RemoveFile(kEvaFile);
    }
    VESSEL* v = CreateCrewVessel(c.vesselName);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(MeshOf(v), "UMmu/UMmu");
    EXPECT_DOUBLE_EQ(v->GetEmptyMass(), 75);
    MemberPoint p = LastParentPoint(v);
    EXPECT_GE(p.parentPoints, 2u);
    EXPECT_EQ(p.lastId, "U-Mm");
    EXPECT_DOUBLE_EQ(p.pos.x, 30);
    EXPECT_DOUBLE_EQ(p.pos.y, 70);
    EXPECT_DOUBLE_EQ(p.pos.z, 75);
    ExpectZero(p.dir);
    ExpectZero(p.rot);
  }
}

TEST_F(CrewVesselTest, AMeshNameThatLeavesTheMeshFolderIsNotUsed) {
  const char* meshes[] = {"../../secret", "ummu/../../x", "/abs/mesh", "C:mesh", "ummu//x"};
  int n = 0;
  for (const char* mesh : meshes) {
    SCOPED_TRACE(mesh);
    std::string name = "UMmu_Ann_Lee" + std::to_string(++n);
    tw.WriteFile(kEvaFile, EvaFileBytes("UMmu_Ann Lee", mesh, 34, 72, 62));
    VESSEL* v = CreateCrewVessel(name.c_str());
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(MeshOf(v), "UMmu/UMmu");
    EXPECT_DOUBLE_EQ(LastParentPoint(v).pos.x, 34);  // the member's data still count
  }
}

TEST_F(CrewVesselTest, TransferVesselLeavesTheMemberPointToItsSender) {
  tw.WriteFile(kEvaFile, EvaFileBytes("UMmuTMiner2", "ummu/ummuTECH", 34, 72, 62));
  VESSEL* v = CreateCrewVessel("UMmuTMiner2");
  ASSERT_NE(v, nullptr);
  ASSERT_EQ(v->AttachmentCount(true), 1u);
  EXPECT_STRNE(v->GetAttachmentId(v->GetAttachmentHandle(true, 0)), "U-Mm");

  // The sender adds "U-Mm" as the last point; ships then see a crew vessel.
  v->CreateAttachment(true, _V(41, 60, 80), _V(0, 0, 0), _V(0, 0, 0), "U-Mm", false);
  MemberPoint p = LastParentPoint(v);
  EXPECT_EQ(p.parentPoints, 2u);
  EXPECT_EQ(p.lastId, "U-Mm");
}

TEST_F(CrewVesselTest, TransferVesselWeighsWhatItsMemberDoes) {
  // The member's record in the transfer file gives the weight; without the
  // file the vessel has the default weight.
  VESSEL* before = CreateCrewVessel("UMmuTMiner3");
  ASSERT_NE(before, nullptr);
  EXPECT_EQ(before->GetEmptyMass(), 75);
  tw.WriteFile("config/UMmutmpT.cfg", EvaFileBytes("UMmu_Capt-Ann Lee", "", 34, 70, 62));
  VESSEL* v = CreateCrewVessel("UMmuTMiner2");
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->GetEmptyMass(), 62);
  EXPECT_EQ(v->AttachmentCount(true), 1u);        // the sender still adds "U-Mm"
  EXPECT_TRUE(tw.Exists("config/UMmutmpT.cfg"));  // the receiver reads and deletes it
}

TEST_F(CrewVesselTest, ASavedMemberComesBackWithoutTheEvaFile) {
  tw.WriteFile(kEvaFile, EvaFileBytes("UMmu_Ann Lee", "ummu/ummuTECH", 34, 72, 62));
  ASSERT_NE(CreateCrewVessel("UMmu_Ann_Lee"), nullptr);
  std::string error;
  ASSERT_TRUE(tw.world().SaveScenario(tw.Path("Scenarios\\Saved.scn"), error)) << error;
  tw.RemoveFile(kEvaFile);

  vorkel_test::TempWorld other;
  auto meshOf = [&other](VESSEL* v) {
    return other.world().FindVessel(v->GetName())->meshes.at(0).name;
  };
  LoadSavedInto(other);
  if (HasFatalFailure()) return;
  VESSEL* v = oapiGetVesselInterface(oapiGetObjectByName("UMmu_Ann_Lee"));
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(meshOf(v), "ummu/ummuTECH");
  EXPECT_DOUBLE_EQ(v->GetEmptyMass(), 62);
  MemberPoint p = LastParentPoint(v);
  EXPECT_EQ(p.lastId, "U-Mm");
  EXPECT_DOUBLE_EQ(p.pos.x, 34);
  EXPECT_DOUBLE_EQ(p.pos.y, 72);
  EXPECT_DOUBLE_EQ(p.pos.z, 62);
}

// The ids of a vessel's points towards a parent, in order.
std::vector<std::string> ParentPointIds(VESSEL* v) {
  std::vector<std::string> ids;
  for (DWORD i = 0; i < v->AttachmentCount(true); ++i) {
    const char* id = v->GetAttachmentId(v->GetAttachmentHandle(true, i));
    ids.push_back(id != nullptr ? id : "");
  }
  return ids;
}

// A crew vessel whose carry point the host could not make has the member's
// point alone, or twice once a ship gave it again. As soon as the host lets
// it, it gets the points a fresh one has, in the same order, with the
// member's data; saved and loaded it keeps them.
TEST_F(CrewVesselTest, ARepairedCrewVesselHasTheFreshPoints) {
  const std::vector<std::string> fresh = {"UMmuCarry", "U-Mm"};
  const struct {
    const char* name;
    int shipAdds;  // member's points a ship adds after the creation
  } cases[] = {{"UMmu_Ann_Lee", 1}, {"UMmu_Ann_Lee1", 0}, {"UMmuTMiner2", 1}};
  tw.WriteFile(kEvaFile, EvaFileBytes("UMmu_Ann Lee", "ummu/ummuTECH", 34, 72, 62));
  tw.WriteFile("config/UMmutmpT.cfg", EvaFileBytes("UMmu_Ann Lee", "", 34, 72, 62));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    tw.world().InjectFault(sim::FaultKind::Attach, 1);  // the carry point
    VESSEL* v = CreateCrewVessel(c.name);
    ASSERT_NE(v, nullptr);
    for (int i = 0; i < c.shipAdds; ++i) {
      v->CreateAttachment(true, _V(34, 72, 62), _V(0, 0, 0), _V(0, 0, 0), "U-Mm", false);
    }
    ASSERT_NE(ParentPointIds(v), fresh);
    tw.world().Step(0.1);
    EXPECT_EQ(ParentPointIds(v), fresh);
    MemberPoint p = LastParentPoint(v);
    EXPECT_DOUBLE_EQ(p.pos.x, 34);
    EXPECT_DOUBLE_EQ(p.pos.y, 72);
    EXPECT_DOUBLE_EQ(p.pos.z, 62);
  }
  std::string error;
  ASSERT_TRUE(tw.world().SaveScenario(tw.Path("Scenarios\\Saved.scn"), error)) << error;
  vorkel_test::TempWorld other;
  LoadSavedInto(other);
  if (HasFatalFailure()) return;
  for (const auto& c : cases) {
    VESSEL* v = oapiGetVesselInterface(oapiGetObjectByName(c.name));
    ASSERT_NE(v, nullptr) << c.name;
    EXPECT_EQ(ParentPointIds(v), fresh) << c.name;
    EXPECT_DOUBLE_EQ(LastParentPoint(v).pos.z, 62) << c.name;
  }
}

// A mesh name comes back from a saved scenario as it was saved, whatever
// letter case another vessel loaded the same file under before.
TEST_F(CrewVesselTest, ASavedMeshNameComesBackInItsLetterCase) {
  tw.WriteFile(kEvaFile, EvaFileBytes("UMmu_Bob", "UMMU/UMMUTECH", 40, 65, 80));
  ASSERT_NE(CreateCrewVessel("UMmu_Bob"), nullptr);
  tw.WriteFile(kEvaFile, EvaFileBytes("UMmu_Ann Lee", "ummu/ummuTECH", 34, 72, 62));
  ASSERT_NE(CreateCrewVessel("UMmu_Ann_Lee"), nullptr);
  std::string error;
  ASSERT_TRUE(tw.world().SaveScenario(tw.Path("Scenarios\\Saved.scn"), error)) << error;
  vorkel_test::TempWorld other;
  LoadSavedInto(other);
  if (HasFatalFailure()) return;
  auto meshOf = [&other](const char* name) {
    return other.world().FindVessel(name)->meshes.at(0).name;
  };
  EXPECT_EQ(meshOf("UMmu_Bob"), "UMMU/UMMUTECH");
  EXPECT_EQ(meshOf("UMmu_Ann_Lee"), "ummu/ummuTECH");
}

// A world saved during a hand-over is complete on its own: the transfer
// vessel keeps the sender's record, and a reload writes the file back when
// the receiver has already taken it away.
class TransferSave : public CrewVesselTest {
 protected:
  // The sender's record, with bytes after the name's terminator and in the
  // unused fields that a byte-for-byte copy must keep too.
  static std::string SenderRecord() {
    std::string bytes = EvaFileBytes("UMmu_Capt-Ann Lee", "", 34, 70, 62);
    bytes[30] = 'x';
    bytes[100] = 7;  // tail
    return bytes;
  }

  // Writes the file, makes the transfer vessel as the sender does (it adds
  // "U-Mm" itself) and saves; then the receiver deletes the file.
  std::string SaveDuringHandOver() {
    tw.WriteFile(kTransferFile, SenderRecord());
    VESSEL* v = CreateCrewVessel("UMmuTMiner2");
    EXPECT_NE(v, nullptr);
    if (v != nullptr)
      v->CreateAttachment(true, _V(34, 70, 62), _V(0, 0, 0), _V(0, 0, 0), "U-Mm", false);
    std::string error;
    EXPECT_TRUE(tw.world().SaveScenario(tw.Path("Scenarios\\HandOver.scn"), error)) << error;
    tw.RemoveFile(kTransferFile);
    return tw.ReadFile("Scenarios/HandOver.scn");
  }

  // Loads `scenario` in a fresh world whose folder holds the transfer file
  // `file` (none when empty).
  void LoadInFreshWorld(const std::string& scenario, const std::string& file) {
    fresh.reset();  // first: a world leaving its folder goes back to the one before
    fresh = std::make_unique<vorkel_test::TempWorld>();
    fresh->WriteFile("config/vessels/Anchor.cfg", "Mass = 1000\nSize = 2\n");
    fresh->CopyFromSampleWorld("Meshes/UMmu");
    if (!file.empty()) fresh->WriteFile(kTransferFile, file);
    fresh->WriteFile("Scenarios/HandOver.scn", scenario);
    std::string error;
    ASSERT_TRUE(fresh->world().LoadScenario(fresh->Path("Scenarios\\HandOver.scn"), error))
        << error;
  }

  static constexpr const char* kTransferFile = "config/UMmutmpT.cfg";
  std::unique_ptr<vorkel_test::TempWorld> fresh;
};

TEST_F(TransferSave, AReloadBringsTheMissingExchangeFileBack) {
  std::string saved = SaveDuringHandOver();
  ASSERT_FALSE(tw.Exists(kTransferFile));
  LoadInFreshWorld(saved, "");
  ASSERT_TRUE(fresh->Exists(kTransferFile));
  EXPECT_EQ(fresh->ReadFile(kTransferFile), SenderRecord());
  // Still the member's vessel: her weight, and the point the sender made.
  VESSEL* v = oapiGetVesselInterface(oapiGetObjectByName("UMmuTMiner2"));
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->GetEmptyMass(), 62);
  MemberPoint p = LastParentPoint(v);
  EXPECT_EQ(p.lastId, "U-Mm");
  EXPECT_DOUBLE_EQ(p.pos.x, 34);
  EXPECT_DOUBLE_EQ(p.pos.z, 62);
  // Saved again, the record goes on with it.
  std::string error;
  ASSERT_TRUE(fresh->world().SaveScenario(fresh->Path("again.scn"), error)) << error;
  fresh->RemoveFile(kTransferFile);
  LoadInFreshWorld(fresh->ReadFile("again.scn"), "");
  EXPECT_EQ(fresh->ReadFile(kTransferFile), SenderRecord());
}

// A file that is there at the reload was left by another hand-over, of the
// run that went on or of another run in the folder: the loaded world has no
// hand-over but its own, whose record replaces it.
TEST_F(TransferSave, TheSavedRecordReplacesAFileLeftInTheFolder) {
  std::string saved = SaveDuringHandOver();
  LoadInFreshWorld(saved, EvaFileBytes("UMmu_Bob Kerr", "", 40, 65, 80));
  EXPECT_EQ(fresh->ReadFile(kTransferFile), SenderRecord());
  VESSEL* v = oapiGetVesselInterface(oapiGetObjectByName("UMmuTMiner2"));
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->GetEmptyMass(), 62);  // hers, not Bob's
}

// A hand-over whose record the file no longer holds carries nobody: its
// member came aboard (a receiver that could not delete the vessel), or
// stepped out on EVA and the ship removed the file. Saved then, it keeps
// neither member nor record, and comes back as no crew vessel at all. A file
// that is there but cannot be read at the save is no such sign.
TEST_F(TransferSave, AHandOverItsMemberLeftCarriesNobody) {
  const struct {
    const char* what;
    std::string fileAtSave;  // empty: none
    bool unreadable;
    bool carries;
  } cases[] = {
      {"the file removed", "", false, false},
      {"another member's record", EvaFileBytes("UMmu_Bob Kerr", "", 40, 65, 80), false, false},
      {"the record, unreadable at the save", SenderRecord(), true, true},
      {"the record", SenderRecord(), false, true},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string name = "UMmuTMiner" + std::to_string(++n);
    tw.WriteFile(kTransferFile, SenderRecord());
    VESSEL* v = CreateCrewVessel(name.c_str());
    ASSERT_NE(v, nullptr);
    v->CreateAttachment(true, _V(34, 70, 62), _V(0, 0, 0), _V(0, 0, 0), "U-Mm", false);
    if (c.fileAtSave.empty()) {
      tw.RemoveFile(kTransferFile);
    } else {
      tw.WriteFile(kTransferFile, c.fileAtSave);
    }
    if (c.unreadable) tw.world().InjectFault(sim::FaultKind::Open, 1, "*UMmutmpT.cfg");
    std::string error;
    ASSERT_TRUE(tw.world().SaveScenario(tw.Path("Scenarios\\HandOver.scn"), error)) << error;
    tw.world().InjectFault(sim::FaultKind::Open, 0);
    std::string saved = tw.ReadFile("Scenarios/HandOver.scn");
    std::string block = saved.substr(saved.find(name + ":UMmu"));
    block = block.substr(0, block.find("END"));
    EXPECT_EQ(block.find("UMMU ") != std::string::npos, c.carries) << block;
    EXPECT_EQ(block.find("TRANSFER ") != std::string::npos, c.carries) << block;
    ASSERT_TRUE(tw.world().DeleteVessel(name));
    tw.world().Step(0.1);

    LoadInFreshWorld(saved, "");
    VESSEL* back = oapiGetVesselInterface(oapiGetObjectByName(name.c_str()));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(LastParentPoint(back).lastId == "U-Mm", c.carries);
    EXPECT_EQ(fresh->Exists(kTransferFile), c.carries);
    if (c.carries) {
      EXPECT_EQ(fresh->ReadFile(kTransferFile), SenderRecord());
    }
    fresh.reset();  // back to the world that makes the hand-overs
  }
}

// Only a whole record is written back: a damaged line, a record line on a
// vessel that is no transfer vessel, or a transfer vessel made without the
// file (nothing to keep) leave the folder without the file.
TEST_F(TransferSave, NothingButAWholeRecordIsWrittenBack) {
  std::string saved = SaveDuringHandOver();
  size_t at = saved.find("TRANSFER ");
  ASSERT_NE(at, std::string::npos);
  std::string hex = saved.substr(at + 9, 208);
  EXPECT_EQ(saved.substr(at + 9 + 208, 1), "\n");
  const std::string block =
      "BEGIN_SHIPS\n%s:UMmu\n  STATUS Landed Vesta\n  POS 10 20\n  HEADING 0\n%sEND\n"
      "END_SHIPS\n";
  auto scenario = [&block](const std::string& name, const std::string& line) {
    std::string text = block;
    text.replace(text.find("%s"), 2, name);
    text.replace(text.find("%s"), 2, line);
    return text;
  };
  const struct {
    const char* what;
    std::string scenario;
  } cases[] = {
      {"one digit short", scenario("UMmuTMiner2", "  TRANSFER " + hex.substr(1) + "\n")},
      {"not a hex digit", scenario("UMmuTMiner2", "  TRANSFER g" + hex.substr(1) + "\n")},
      {"more after it", scenario("UMmuTMiner2", "  TRANSFER " + hex + "00\n")},
      {"an EVA vessel", scenario("UMmu_Ann_Lee", "  TRANSFER " + hex + "\n")},
      {"no record line", scenario("UMmuTMiner2", "")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    LoadInFreshWorld(c.scenario, "");
    EXPECT_FALSE(fresh->Exists(kTransferFile));
  }
  // The record read in either letter case is the same record.
  std::string upper = hex;
  for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  LoadInFreshWorld(scenario("UMmuTMiner2", "  transfer " + upper + "\n"), "");
  EXPECT_EQ(fresh->ReadFile(kTransferFile), SenderRecord());
}

}  // namespace

namespace {

// A transfer vessel whose own carry point could not be made, and which the
// host would not delete either, still holds the member handed over (the
// sender took her off its roster and kept the file). Saved and loaded it
// comes back whole: points a receiver reads, and the file.
TEST_F(TransferSave, AVesselWithoutItsCarryPointComesBackWhole) {
  tw.WriteFile(kTransferFile, SenderRecord());
  tw.world().InjectFault(sim::FaultKind::Attach, 1);
  VESSEL* v = CreateCrewVessel("UMmuTMiner2");
  ASSERT_NE(v, nullptr);
  ASSERT_EQ(v->AttachmentCount(true), 0u);
  v->CreateAttachment(true, _V(34, 70, 62), _V(0, 0, 0), _V(0, 0, 0), "U-Mm", false);
  ASSERT_EQ(LastParentPoint(v).parentPoints, 1u);
  std::string error;
  ASSERT_TRUE(tw.world().SaveScenario(tw.Path("Scenarios\\HandOver.scn"), error)) << error;
  tw.RemoveFile(kTransferFile);  // the receiver's copy of the world took her meanwhile

  LoadInFreshWorld(tw.ReadFile("Scenarios/HandOver.scn"), "");
  VESSEL* back = oapiGetVesselInterface(oapiGetObjectByName("UMmuTMiner2"));
  ASSERT_NE(back, nullptr);
  MemberPoint p = LastParentPoint(back);
  EXPECT_GE(p.parentPoints, 2u);
  EXPECT_EQ(p.lastId, "U-Mm");
  EXPECT_EQ(p.pos.x, 34);
  EXPECT_EQ(p.pos.z, 62);
  EXPECT_TRUE(fresh->Exists(kTransferFile));
}

}  // namespace

namespace {

#if defined(_WIN32)
const bool kOpenDecides = true;
#else
const bool kOpenDecides = false;
#endif

// Dates the world's config folder back, as a folder that has stood still.
// (Not on Windows, where a folder's time cannot be set and nothing reads it.)
void SettleConfigFolder(vorkel_test::TempWorld& tw) {
  if (kOpenDecides) return;
  std::error_code ec;
  std::filesystem::last_write_time(
      tw.Path("config"), std::filesystem::file_time_type::clock::now() - std::chrono::hours(1), ec);
  ASSERT_FALSE(ec) << ec.message();
}

}  // namespace

// A crew vessel whose world has no EVA file is made without a look into the
// folder once the folder stands still; a file that comes later, in any
// letter case, or goes again, is seen at the next creation, and its member
// taken.
TEST_F(CrewVesselTest, TheEvaFileIsSeenAsSoonAsItComesOrGoes) {
  const char* evaName = "config\\UMmutmp.cfg";
  // On Windows the system's open decides: the file may always be there.
  const bool alwaysMaybe = kOpenDecides;
  SettleConfigFolder(tw);
  EXPECT_EQ(sim::addons::EvaFileMayBeThere(evaName), alwaysMaybe);  // a look: none there
  EXPECT_EQ(sim::addons::EvaFileMayBeThere(evaName), alwaysMaybe);  // known without a look
  VESSEL* plain = CreateCrewVessel("UMmu_Bo");
  ASSERT_NE(plain, nullptr);
  EXPECT_DOUBLE_EQ(LastParentPoint(plain).pos.z, 75);  // the default member

  const struct {
    const char* file;  // spelling of the file written, empty: the file removed
    bool there;
  } steps[] = {{"config/ummutmp.CFG", true}, {"", false}, {kEvaFile, true}};
  int n = 0;
  for (const auto& step : steps) {
    SCOPED_TRACE(step.file);
    if (step.file[0] != '\0') {
      tw.WriteFile(step.file, EvaFileBytes("UMmu_Cy", "", 40, 60, 90 + n));
    } else {
      std::filesystem::remove(tw.Path("config/ummutmp.CFG"));
    }
    EXPECT_EQ(sim::addons::EvaFileMayBeThere(evaName), step.there || alwaysMaybe);
    std::string name = "UMmu_Cy" + std::to_string(++n);
    VESSEL* v = CreateCrewVessel(name.c_str());
    ASSERT_NE(v, nullptr);
    EXPECT_DOUBLE_EQ(LastParentPoint(v).pos.z, step.there ? 90 + n - 1 : 75);
    SettleConfigFolder(tw);
  }
}
