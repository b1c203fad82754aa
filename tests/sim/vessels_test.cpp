// Vessel creation from class files, the vessel list, deletion at the end of
// the step, and handles that stay safe after deletion.
#include <gtest/gtest.h>

#include <cstring>

#include "app/event_text.h"
#include "sim_fixture.h"

namespace {

using sim_test::Iface;
using sim_test::LandedStatus;
using sim_test::Make;

class Vessels : public ::testing::Test {
 protected:
  void SetUp() override { sim_test::WriteBoxClass(tw); }
  vorkel_test::TempWorld tw{sim_test::HandlesReused(false)};
};

TEST_F(Vessels, GenericVesselIsBuiltFromTheClassFileKeys) {
  OBJHANDLE h = Make("Box1", "Box", LandedStatus(1, 2, 3));
  ASSERT_NE(h, nullptr);
  VESSEL* v = Iface(h);
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->GetHandle(), h);
  EXPECT_STREQ(v->GetName(), "Box1");
  EXPECT_STREQ(v->GetClassNameA(), "Box");
  EXPECT_EQ(v->GetEmptyMass(), 100);
  EXPECT_EQ(v->GetMass(), 100);
  EXPECT_EQ(oapiGetEmptyMass(h), 100);
  EXPECT_EQ(v->GetSize(), 2);
  EXPECT_EQ(v->GetCOG_elev(), 0.5);
  sim::Vessel* rec = tw.world().FindVessel("box1");  // names ignore letter case
  ASSERT_NE(rec, nullptr);
  ASSERT_EQ(rec->meshes.count(0), 1u);
  EXPECT_EQ(rec->meshes[0].name, "BoxMesh");
  EXPECT_NE(rec->meshes[0].mesh, nullptr);
  // Parent and child points are counted apart, each in creation order.
  ASSERT_EQ(v->AttachmentCount(true), 1u);
  ASSERT_EQ(v->AttachmentCount(false), 1u);
  ATTACHMENTHANDLE grab = v->GetAttachmentHandle(true, 0);
  EXPECT_STREQ(v->GetAttachmentId(grab), "GRAB");
  EXPECT_STREQ(v->GetAttachmentId(v->GetAttachmentHandle(false, 0)), "HOLD");
  EXPECT_EQ(v->GetAttachmentHandle(true, 1), nullptr);
  VECTOR3 p, d, r;
  v->GetAttachmentParams(grab, p, d, r);
  EXPECT_EQ(p.y, -0.5);
  EXPECT_EQ(d.y, -1);
  EXPECT_EQ(r.z, 1);
  EXPECT_EQ(v->GetAttachmentStatus(grab), nullptr);
  ATTACHMENTHANDLE mine = v->CreateAttachment(true, {1, 2, 3}, {0, 0, 1}, {0, 1, 0}, "MINE");
  EXPECT_EQ(v->AttachmentCount(true), 2u);
  EXPECT_EQ(v->GetAttachmentHandle(true, 1), mine);
  EXPECT_TRUE(v->SetAttachmentParams(mine, {4, 5, 6}, {1, 0, 0}, {0, 0, 1}));
  v->GetAttachmentParams(mine, p, d, r);
  EXPECT_EQ(p.z, 6);
  EXPECT_EQ(v->DockCount(), 1u);
  EXPECT_EQ(v->GetDockStatus(v->GetDockHandle(0)), nullptr);
  EXPECT_EQ(v->GetDockHandle(1), nullptr);

  // Without the optional keys: size 1, three points one size below.
  tw.WriteFile("config\\vessels\\Bare.cfg", "; nothing\n");
  VESSEL* bare = Iface(Make("Bare1", "Bare", LandedStatus(0, 0, 0)));
  ASSERT_NE(bare, nullptr);
  EXPECT_EQ(bare->GetSize(), 1);
  EXPECT_EQ(bare->GetCOG_elev(), 1);
  EXPECT_EQ(bare->GetEmptyMass(), 0);
}

TEST_F(Vessels, ClassFilesAreFoundInFoldersRegardlessOfLetterCase) {
  tw.WriteFile("config/vessels/UCGO/Cargos/CargoRock.cfg",
               "MeshName = UCGO/CargoRock\nMass = 20\nBEGIN_ATTACHMENT\n"
               "P 0 -0.65 0  0 -1 0  0 0 1  UCGOCG\nEND_ATTACHMENT\n");
  OBJHANDLE h = Make("CARG01", "ucgo\\CARGOS\\cargorock", LandedStatus(0, 0, 0));
  ASSERT_NE(h, nullptr);
  EXPECT_STREQ(Iface(h)->GetClassNameA(), "ucgo\\CARGOS\\cargorock");
  EXPECT_STREQ(Iface(h)->GetAttachmentId(Iface(h)->GetAttachmentHandle(true, 0)), "UCGOCG");
  // The mesh file is missing: the name is kept, the template is null.
  sim::Vessel* rec = tw.world().FindVessel("CARG01");
  EXPECT_EQ(rec->meshes[0].name, "UCGO/CargoRock");
  EXPECT_EQ(rec->meshes[0].mesh, nullptr);
}

TEST_F(Vessels, CreationRefusals) {
  ASSERT_NE(Make("Box1", "Box", LandedStatus(0, 0, 0)), nullptr);
  std::string error;
  const struct {
    const char* name;
    const char* cls;
    bool fault;
  } cases[] = {
      {"Box1", "Box", false},      // name taken
      {"BOX1", "Box", false},      // the same name in other letters
      {"Vesta", "Box", false},     // the body's name
      {"Box2", "NoClass", false},  // no class file
      {"Box2", "..\\Box", false},  // a class name leaving the class folder
      {"Box 2", "Box", false},     // blanks would break the scenario and transcript fields
      {";Box2", "Box", false},     // a saved block header would read as a comment
      {"Box2", "Box", true},       // injected fault
  };
  for (const auto& c : cases) {
    if (c.fault) tw.world().InjectFault(sim::FaultKind::Create, 1);
    DWORD before = oapiGetVesselCount();
    EXPECT_EQ(Make(c.name, c.cls, LandedStatus(0, 0, 0)), nullptr) << c.name << " " << c.cls;
    EXPECT_EQ(oapiGetVesselCount(), before);
  }
  EXPECT_EQ(tw.world().CreateVessel("Box1", "Box", LandedStatus(0, 0, 0), &error), nullptr);
  EXPECT_EQ(error, "the name Box1 is taken");
  EXPECT_EQ(tw.world().CreateVessel("X", "Nope", LandedStatus(0, 0, 0), &error), nullptr);
  EXPECT_EQ(error, "class file config\\vessels\\Nope.cfg not found");
  // The fault was used once; the next creation works.
  EXPECT_NE(Make("Box2", "Box", LandedStatus(0, 0, 0)), nullptr);
}

TEST_F(Vessels, VesselListByIndexAndName) {
  OBJHANDLE a = Make("A", "Box", LandedStatus(0, 0, 0));
  OBJHANDLE b = Make("B", "Box", LandedStatus(1, 0, 0));
  EXPECT_EQ(oapiGetVesselCount(), 2u);
  EXPECT_EQ(oapiGetVesselByIndex(0), a);
  EXPECT_EQ(oapiGetVesselByIndex(1), b);
  EXPECT_EQ(oapiGetVesselByIndex(2), nullptr);
  EXPECT_EQ(oapiGetVesselByIndex(-1), nullptr);
  EXPECT_EQ(oapiGetObjectByName("B"), b);
  EXPECT_EQ(oapiGetObjectByName("C"), nullptr);
  OBJHANDLE body = oapiGetObjectByName("Vesta");
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(oapiGetVesselInterface(body), nullptr);  // a body is no vessel
  char name[4];
  oapiGetObjectName(body, name, sizeof name);
  EXPECT_STREQ(name, "Ves");  // cut to the buffer
  oapiGetObjectName(a, name, sizeof name);
  EXPECT_STREQ(name, "A");
}

TEST_F(Vessels, DeletionTakesEffectAtTheEndOfTheStep) {
  OBJHANDLE a = Make("A", "Box", LandedStatus(0, 0, 0));
  OBJHANDLE b = Make("B", "Box", LandedStatus(1, 0, 0));
  ASSERT_TRUE(tw.world().Dock(*tw.world().FindVessel("A"), 0, *tw.world().FindVessel("B"), 0));
  oapiSetFocusObject(a);
  tw.world().TakeEvents();
  EXPECT_TRUE(oapiDeleteVessel(a, b));
  EXPECT_TRUE(oapiDeleteVessel(a, nullptr));  // asking twice is harmless
  // Until the step ends the vessel is still there.
  EXPECT_EQ(oapiGetVesselCount(), 2u);
  EXPECT_NE(oapiGetVesselInterface(a), nullptr);
  EXPECT_EQ(oapiGetObjectByName("A"), a);
  tw.world().Step(0.1);
  EXPECT_EQ(oapiGetVesselCount(), 1u);
  EXPECT_EQ(oapiGetObjectByName("A"), nullptr);
  EXPECT_EQ(oapiGetVesselByIndex(0), b);
  EXPECT_EQ(tw.world().Focus(), tw.world().FindVessel("B"));  // the alternative target
  // The old handle answers null and zero, and never names another vessel.
  EXPECT_EQ(oapiGetVesselInterface(a), nullptr);
  EXPECT_FALSE(oapiDeleteVessel(a, nullptr));
  EXPECT_EQ(oapiGetEmptyMass(a), 0);
  VECTOR3 p{1, 1, 1};
  oapiGetGlobalPos(a, &p);
  EXPECT_EQ(p.x, 0);
  EXPECT_EQ(*oapiObjectVisualPtr(a), nullptr);
  OBJHANDLE again = Make("A", "Box", LandedStatus(0, 0, 0));  // the name is free again
  ASSERT_NE(again, nullptr);
  EXPECT_NE(again, a);
  // The survivor's port came free.
  VESSEL* vb = Iface(b);
  EXPECT_EQ(vb->GetDockStatus(vb->GetDockHandle(0)), nullptr);
  std::vector<std::string> lines;
  for (const auto& e : tw.world().TakeEvents()) lines.push_back(app::EventText(e));
  EXPECT_EQ(lines,
            (std::vector<std::string>{"delete A", "undock B 0", "focus B", "create A Box landed"}));
}

// A module's tables outlive a world; a handle kept from an earlier world
// must not turn into a vessel of a later one.
TEST(VesselHandles, HandlesOfAnEndedWorldNameNoVesselLater) {
  std::vector<OBJHANDLE> old;
  {
    vorkel_test::TempWorld first;
    sim_test::WriteBoxClass(first);
    for (int i = 0; i < 20; ++i)
      old.push_back(Make(("V" + std::to_string(i)).c_str(), "Box", LandedStatus(i, 0, 0)));
  }
  vorkel_test::TempWorld second;
  sim_test::WriteBoxClass(second);
  for (int i = 0; i < 20; ++i)
    Make(("V" + std::to_string(i)).c_str(), "Box", LandedStatus(i, 0, 0));
  for (OBJHANDLE h : old) {
    EXPECT_EQ(oapiGetVesselInterface(h), nullptr);
    char name[8] = "x";
    oapiGetObjectName(h, name, sizeof name);
    EXPECT_STREQ(name, "");
  }
}

TEST_F(Vessels, DockingLinksBothPorts) {
  sim::World& w = tw.world();
  Make("A", "Box", LandedStatus(0, 0, 0));
  Make("B", "Box", LandedStatus(1, 0, 0));
  Make("C", "Box", LandedStatus(2, 0, 0));
  sim::Vessel* a = w.FindVessel("A");
  sim::Vessel* b = w.FindVessel("B");
  sim::Vessel* c = w.FindVessel("C");
  std::string error;
  EXPECT_FALSE(w.Dock(*a, 1, *b, 0, &error));
  EXPECT_EQ(error, "A has no docking port 1");
  ASSERT_TRUE(w.Dock(*a, 0, *b, 0, &error));
  EXPECT_FALSE(w.Dock(*c, 0, *b, 0, &error));
  EXPECT_EQ(error, "B port 0 is in use");
  VESSEL* va = a->iface;
  VESSEL* vb = b->iface;
  EXPECT_EQ(va->GetDockStatus(va->GetDockHandle(0)), b->handle());
  EXPECT_EQ(vb->GetDockStatus(vb->GetDockHandle(0)), a->handle());
  EXPECT_EQ(va->GetDockStatus(vb->GetDockHandle(0)), nullptr);  // not A's port
  ASSERT_TRUE(w.Undock(*b, 0, &error));
  EXPECT_EQ(va->GetDockStatus(va->GetDockHandle(0)), nullptr);
  EXPECT_FALSE(w.Undock(*b, 0, &error));
  std::vector<std::string> lines;
  for (const auto& e : w.TakeEvents()) lines.push_back(app::EventText(e));
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2], "dock A 0 B 0");
  EXPECT_EQ(lines.back(), "undock B 0");
}

// Script placement: a point of a reference vessel's frame, landed below it
// when the reference is landed, else moving with it.
TEST_F(Vessels, CreatedAndPlacedAtAPointOfAnotherVessel) {
  sim::World& w = tw.world();
  OBJHANDLE ref = Make("Ref", "Box", LandedStatus(30, 10, 90));
  sim::Vessel* r = w.FindVessel("Ref");
  sim::Vessel* a = w.CreateVesselAt("A", "Box", *r, {0, 5, 10});
  ASSERT_NE(a, nullptr);
  EXPECT_TRUE(a->landed);
  EXPECT_EQ(a->hdg, r->hdg);
  VECTOR3 at = sim::PositionInFrame(*r, *a);
  EXPECT_NEAR(at.x, 0, 1e-6);
  EXPECT_NEAR(at.z, 10, 1e-3);  // on the curved surface below the point
  EXPECT_NEAR(at.y, 0, 1e-3);   // same box, same COG height
  // In flight: at the point, with the reference's velocity.
  OBJHANDLE f = Make("F", "Box", sim_test::FreeStatus({0, 3e5, 0}, {7, 0, -1}, {0.2, 0.4, 0.6}));
  sim::Vessel* fr = w.FindVessel("F");
  sim::Vessel* b = w.CreateVesselAt("B", "Box", *fr, {1, 2, 3});
  ASSERT_NE(b, nullptr);
  EXPECT_FALSE(b->landed);
  VECTOR3 bt = sim::PositionInFrame(*fr, *b);
  EXPECT_LT(sim_test::Dist(bt, {1, 2, 3}), 1e-9);
  EXPECT_LT(sim_test::Dist(b->vel, fr->vel), 1e-12);
  // Placing moves an existing vessel the same way and keeps its heading.
  double hdg = a->hdg;
  w.PlaceVessel(*a, *r, {-4, 0, 0});
  at = sim::PositionInFrame(*r, *a);
  EXPECT_NEAR(at.x, -4, 1e-3);
  EXPECT_EQ(a->hdg, hdg);
  w.PlaceVessel(*a, *fr, {0, 0, 50});
  EXPECT_FALSE(a->landed);
  EXPECT_LT(sim_test::Dist(sim::PositionInFrame(*fr, *a), {0, 0, 50}), 1e-9);
  (void)ref;
  (void)f;
  std::vector<std::string> lines;
  for (const auto& e : w.TakeEvents()) lines.push_back(app::EventText(e));
  EXPECT_EQ(lines, (std::vector<std::string>{"create Ref Box landed", "create A Box landed",
                                             "create F Box flight", "create B Box flight"}));
}

}  // namespace
