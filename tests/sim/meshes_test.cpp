// Meshes by sparse index, visibility modes, visuals and group transforms.
#include <gtest/gtest.h>

#include "sim_fixture.h"

namespace {

using sim_test::Iface;
using sim_test::LandedStatus;
using sim_test::Make;

class Meshes : public ::testing::Test {
 protected:
  void SetUp() override {
    sim_test::WriteBoxClass(tw);
    tw.WriteFile("Meshes\\UMmu\\UMmu.msh", "VORKEL-MESH 1\nGROUPS 2\nrest is ignored\n");
    tw.WriteFile("Meshes\\Bad.msh", "NOT A MESH\n");
    h = Make("Box1", "Box", LandedStatus(0, 0, 0));
    v = Iface(h);
    rec = tw.world().FindVessel("Box1");
  }
  vorkel_test::TempWorld tw;
  OBJHANDLE h = nullptr;
  VESSEL* v = nullptr;
  sim::Vessel* rec = nullptr;
};

TEST_F(Meshes, LoadingFindsTheFileOrGivesNull) {
  MESHHANDLE m = oapiLoadMesh("UMmu/UMmu");
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(oapiLoadMesh("umMU\\ummu.msh"), m);  // one template per file
  EXPECT_EQ(oapiLoadMesh("Bad"), nullptr);
  EXPECT_EQ(oapiLoadMesh("Missing"), nullptr);
  EXPECT_EQ(oapiLoadMesh("../config/vessels/Box"), nullptr);
}

TEST_F(Meshes, IndicesAreSparse) {
  // Mesh 0 is the class file's.
  EXPECT_EQ(v->AddMesh("UMmu/UMmu"), 1u);
  EXPECT_EQ(v->AddMesh("Missing"), 2u);  // not loadable: the name is kept at its index
  EXPECT_EQ(rec->meshes[2].name, "Missing");
  EXPECT_EQ(rec->meshes[2].mesh, nullptr);
  EXPECT_TRUE(v->DelMesh(2));
  MESHHANDLE m = oapiLoadMesh("UMmu/UMmu");
  EXPECT_EQ(v->InsertMesh(m, 24), 24u);  // 2 to 23 stay empty
  EXPECT_EQ(rec->meshes.size(), 3u);
  EXPECT_EQ(rec->meshes.count(23), 0u);
  EXPECT_EQ(rec->meshes[24].mesh, m);
  EXPECT_EQ(rec->meshes[24].name, "UMmu/UMmu");
  EXPECT_EQ(v->AddMesh(m), 2u);  // the first free index
  EXPECT_FALSE(v->DelMesh(23));
  EXPECT_TRUE(v->DelMesh(24));
  EXPECT_EQ(rec->meshes.count(24), 0u);
  EXPECT_FALSE(v->ShiftMesh(24, {1, 1, 1}));
  VECTOR3 ofs{1, 0, 0};
  EXPECT_EQ(v->AddMesh("UMmu/UMmu", &ofs), 3u);
  EXPECT_TRUE(v->ShiftMesh(3, {1.7, 1.17, -0.2}));
  EXPECT_EQ(rec->meshes[3].offset.x, 2.7);
  EXPECT_EQ(rec->meshes[3].offset.y, 1.17);
  EXPECT_EQ(rec->meshes[3].mode, MESHVIS_EXTERNAL);
  v->SetMeshVisibilityMode(3, MESHVIS_ALWAYS);
  v->SetMeshVisibilityMode(40, MESHVIS_ALWAYS);  // no mesh there: nothing happens
  EXPECT_EQ(rec->meshes[3].mode, MESHVIS_ALWAYS);
  EXPECT_EQ(rec->meshes.count(40), 0u);
}

TEST_F(Meshes, TransformsNeedTheVesselsOwnVisual) {
  VISHANDLE* vis = oapiObjectVisualPtr(h);
  ASSERT_NE(vis, nullptr);
  ASSERT_NE(*vis, nullptr);  // made once the vessel was set up
  MESHGROUP_TRANSFORM mt{};
  mt.transform = MESHGROUP_TRANSFORM::ROTATE;
  mt.nmesh = 0;
  mt.ngrp = -1;
  mt.P.rotparam.angle = 1.5f;
  EXPECT_TRUE(v->MeshgroupTransform(*vis, mt));
  ASSERT_EQ(rec->meshes[0].transforms.size(), 1u);
  EXPECT_EQ(rec->meshes[0].transforms[0].P.rotparam.angle, 1.5f);
  mt.nmesh = 7;
  EXPECT_FALSE(v->MeshgroupTransform(*vis, mt));  // no mesh 7
  mt.nmesh = 0;
  EXPECT_FALSE(v->MeshgroupTransform(nullptr, mt));
  OBJHANDLE other = Make("Box2", "Box", LandedStatus(1, 0, 0));
  EXPECT_FALSE(v->MeshgroupTransform(*oapiObjectVisualPtr(other), mt));
  // A body has no visual.
  EXPECT_EQ(*oapiObjectVisualPtr(oapiGetObjectByName("Vesta")), nullptr);
}

// Scenario vessels get their visual once the whole scenario is loaded.
TEST_F(Meshes, ScenarioVesselsGetTheirVisualAfterLoading) {
  vorkel_test::TempWorld w;
  sim_test::WriteBoxClass(w);
  w.WriteFile("s.scn", "BEGIN_SHIPS\nA:Box\nEND\nB:Box\nEND\nEND_SHIPS\n");
  std::string error;
  ASSERT_TRUE(w.world().LoadScenario("s.scn", error)) << error;
  for (sim::Vessel* v : w.world().Vessels()) EXPECT_NE(v->visual, nullptr) << v->name;
}

}  // namespace
