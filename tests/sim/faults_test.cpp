// Fault injection: each kind makes the next N operations of its kind fail.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "base/world_files.h"
#include "sim_fixture.h"

namespace {

using sim_test::Iface;
using sim_test::LandedStatus;
using sim_test::Make;

class Faults : public ::testing::Test {
 protected:
  void SetUp() override {
    sim_test::WriteBoxClass(tw);
    tw.WriteFile("config\\UMmutmp.cfg", "x");
    tw.WriteFile("config\\other.cfg", "x");
    tw.WriteFile("Meshes\\M.msh", "VORKEL-MESH 1\nGROUPS 1\n");
  }
  bool Opens(const char* name) {
    FILE* f = OpenWorldFile(name, "rb");
    if (f) fclose(f);
    return f != nullptr;
  }
  vorkel_test::TempWorld tw;
};

TEST_F(Faults, OpenFailsForMatchingPathsOnly) {
  tw.world().InjectFault(sim::FaultKind::Open, 2, "*umMUTMP.cfg");
  EXPECT_TRUE(Opens("config\\other.cfg"));
  EXPECT_FALSE(Opens("config\\UMmutmp.cfg"));
  EXPECT_FALSE(Opens("config/UMmutmp.cfg"));        // either separator matches
  EXPECT_TRUE(Opens("config\\UMmutmp.cfg"));        // two were asked for
  tw.world().InjectFault(sim::FaultKind::Open, 1);  // every path
  EXPECT_FALSE(RemoveWorldFile("config\\other.cfg") == 0);
  EXPECT_TRUE(tw.Exists("config/other.cfg"));
  EXPECT_TRUE(Opens("config\\other.cfg"));
  // The host's own reading of class files is not the module's file access.
  tw.world().InjectFault(sim::FaultKind::Open, 5);
  EXPECT_NE(Make("Box1", "Box", LandedStatus(0, 0, 0)), nullptr);
  tw.world().InjectFault(sim::FaultKind::Open, 0);  // withdrawn
  EXPECT_TRUE(Opens("config\\other.cfg"));
}

// A write fault is a full disk: the file opens (and "w" empties it), but
// nothing written lands, and the writer sees its writes fail. Reading and
// other paths are untouched; the next write is whole again.
TEST_F(Faults, WriteLosesWhatIsWrittenForMatchingPathsOnly) {
  auto write = [](const char* name, const char* text) {
    FILE* f = OpenWorldFile(name, "wb");
    if (!f) return std::string("not opened");
    size_t n = std::strlen(text);
    bool whole = std::fwrite(text, 1, n, f) == n;
    whole = std::fflush(f) == 0 && whole;
    whole = std::fclose(f) == 0 && whole;
    return std::string(whole ? "whole" : "failed");
  };
  tw.world().InjectFault(sim::FaultKind::Write, 1, "*UMMUTMP.cfg");
  EXPECT_EQ(write("config\\other.cfg", "abc"), "whole");
  EXPECT_TRUE(Opens("config\\UMmutmp.cfg"));  // reading is no write
  EXPECT_EQ(write("config\\UMmutmp.cfg", "abc"), "failed");
  EXPECT_TRUE(tw.Exists("config/UMmutmp.cfg"));
  EXPECT_EQ(tw.ReadFile("config/UMmutmp.cfg"), "");
  EXPECT_EQ(write("config\\UMmutmp.cfg", "abc"), "whole");
  EXPECT_EQ(tw.ReadFile("config/UMmutmp.cfg"), "abc");
  EXPECT_EQ(tw.world().PendingFaults(), 0);
}

TEST_F(Faults, CreateMeshAttachAndDeleteFail) {
  tw.world().InjectFault(sim::FaultKind::Create, 1);
  EXPECT_EQ(Make("Box1", "Box", LandedStatus(0, 0, 0)), nullptr);
  OBJHANDLE h = Make("Box1", "Box", LandedStatus(0, 0, 0));
  ASSERT_NE(h, nullptr);
  VESSEL* v = Iface(h);

  tw.world().InjectFault(sim::FaultKind::Mesh, 2);
  EXPECT_EQ(oapiLoadMesh("M"), nullptr);
  UINT idx = v->AddMesh("M");  // the name is kept, the template is not loaded
  EXPECT_EQ(tw.world().FindVessel("Box1")->meshes[idx].mesh, nullptr);
  EXPECT_NE(oapiLoadMesh("M"), nullptr);

  tw.world().InjectFault(sim::FaultKind::Attach, 1);
  EXPECT_EQ(v->CreateAttachment(false, {0, 0, 0}, {0, 0, 1}, {0, 1, 0}, "UMmu"), nullptr);
  EXPECT_EQ(v->AttachmentCount(false), 1u);  // only the class file's
  EXPECT_NE(v->CreateAttachment(false, {0, 0, 0}, {0, 0, 1}, {0, 1, 0}, "UMmu"), nullptr);

  tw.world().InjectFault(sim::FaultKind::Delete, 1);
  EXPECT_FALSE(oapiDeleteVessel(h, nullptr));
  tw.world().Step(0.1);
  EXPECT_EQ(oapiGetVesselInterface(h), v);  // nothing was deleted
  EXPECT_TRUE(oapiDeleteVessel(h, nullptr));
  tw.world().Step(0.1);
  EXPECT_EQ(oapiGetVesselInterface(h), nullptr);

  // A deletion asked for by a script or a test is refused the same way.
  OBJHANDLE other = Make("Box2", "Box", LandedStatus(0, 0, 0));
  ASSERT_NE(other, nullptr);
  tw.world().InjectFault(sim::FaultKind::Delete, 1);
  EXPECT_FALSE(tw.world().DeleteVessel("Box2"));
  tw.world().Step(0.1);
  EXPECT_NE(oapiGetVesselInterface(other), nullptr);
  EXPECT_TRUE(tw.world().DeleteVessel("Box2"));
  tw.world().Step(0.1);
  EXPECT_EQ(oapiGetVesselInterface(other), nullptr);
}

// The count a driver reads around a step to learn how many injected faults
// the step used up: only a fault that made an operation fail counts down.
TEST_F(Faults, PendingFaultsCountWhatIsStillSetToFail) {
  sim::World& w = tw.world();
  EXPECT_EQ(w.PendingFaults(), 0);
  w.InjectFault(sim::FaultKind::Open, 2, "*UMmutmp.cfg");
  w.InjectFault(sim::FaultKind::Create, 1);
  w.InjectFault(sim::FaultKind::Open, 1, "*nothing*");
  EXPECT_EQ(w.PendingFaults(), 4);
  EXPECT_TRUE(Opens("config\\other.cfg"));  // matches no pattern: nothing used up
  EXPECT_EQ(w.PendingFaults(), 4);
  EXPECT_FALSE(Opens("config\\UMmutmp.cfg"));
  EXPECT_EQ(w.PendingFaults(), 3);
  EXPECT_EQ(Make("Box1", "Box", LandedStatus(0, 0, 0)), nullptr);
  EXPECT_EQ(w.PendingFaults(), 2);
  EXPECT_NE(Make("Box1", "Box", LandedStatus(0, 0, 0)), nullptr);  // the Create fault is spent
  EXPECT_EQ(w.PendingFaults(), 2);
  w.InjectFault(sim::FaultKind::Open, 0);  // withdraws both Open faults
  EXPECT_EQ(w.PendingFaults(), 0);
}

}  // namespace
