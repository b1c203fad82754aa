// The built-in crew vessel class "UMmu": what it takes from the EVA exchange
// file and the attachment points that ships read on it.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "host/api.h"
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
  other.WriteFile("config/vessels/Anchor.cfg", "Mass = 1000\nSize = 2\n");
  other.CopyFromSampleWorld("Meshes/UMmu");
  other.WriteFile("Scenarios/Saved.scn", tw.ReadFile("Scenarios/Saved.scn"));
  ASSERT_TRUE(other.world().LoadScenario(other.Path("Scenarios\\Saved.scn"), error)) << error;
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

}  // namespace
