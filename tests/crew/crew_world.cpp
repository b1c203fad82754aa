/*
 * Sets up a simulated world for the crew tests and gives them the means to place vessels, run
 * arrival scans and count where a member is. The constructor writes the vessel classes, LoadShips
 * then loads a scenario built from ship blocks, and only after that can the helpers find ships by
 * name. SetUpLikeVessel ties a CrewManager to one of those ships. From there a test places crew
 * vessels in a ship's frame, steps the world or forces a scan, and reads back attachment points,
 * masses or places. The world held by tw is the state they share.
 */
#include "crew_world.h"

#include <cstring>

#include "crew/airlock.h"
#include "crew/exchange_record.h"
#include "crew/module_state.h"

namespace crew_test {

namespace {

// The ship blocks below name Vesta in their STATUS line, so the body's name here has to stay the
// same as theirs.
const char kScenarioHead[] =
    "BEGIN_ENVIRONMENT\n  Time 0\nEND_ENVIRONMENT\n"
    "BEGIN_BODY\n  Name Vesta\n  Radius 262700\n  Mass 2.59e20\n"
    "  Position 1e11 -2e10 3e10\n  Orientation 0.3 1.1 -0.4\nEND_BODY\n";

}  // namespace

// Module state is reset first, so that a test does not begin with what an earlier one left. The
// class files must be there before a vessel of the class is created. A member's data travel as the
// position of her "U-Mm" point: 33 72 81 is age 33, pulse 72 and weight 81.
CrewWorld::CrewWorld(const sim::WorldConfig& config) : tw(config) {
  ResetCrewModuleState();
  tw.WriteFile("Modules\\UMmu.dll", "crew add-on presence\n");
  tw.WriteFile("Meshes\\UMmu\\ver.dtf", "2.0\n");
  tw.WriteFile("config\\vessels\\TestShip.cfg",
               "; a generic ship with one docking port at the front\n"
               "Mass = 1000\nSize = 5\n"
               "BEGIN_DOCKLIST\n0 1.5 3.5  0 0 1  0 1 0\nEND_DOCKLIST\n");
  // A crew vessel of a test class: carry point, then the member's point.
  tw.WriteFile("config\\vessels\\UMmuWalker.cfg",
               "Mass = 70\nSize = 1\n"
               "BEGIN_ATTACHMENT\n"
               "P 0 -0.9 0  0 -1 0  0 0 1  Carry\n"
               "P 33 72 81  0 0 0  0 0 0  U-Mm\n"
               "END_ATTACHMENT\n");
  // A hand-over as the crew add-on makes it: the carry point alone, the
  // sender adds the member's point (CreateHandOver).
  tw.WriteFile("config\\vessels\\UMmuHandOver.cfg",
               "Mass = 70\nSize = 1\n"
               "BEGIN_ATTACHMENT\nP 0 -0.9 0  0 -1 0  0 0 1  Carry\nEND_ATTACHMENT\n");
  // The same with only the member's point: never taken aboard.
  tw.WriteFile("config\\vessels\\UMmuOnePoint.cfg",
               "Mass = 70\nSize = 1\n"
               "BEGIN_ATTACHMENT\nP 33 72 81  0 0 0  0 0 0  U-Mm\nEND_ATTACHMENT\n");
}

CrewWorld::~CrewWorld() = default;

std::string CrewWorld::LandedShip(const std::string& name, double lng) {
  return name + ":TestShip\n  STATUS Landed Vesta\n  POS " + std::to_string(lng) +
         " -3.25\n  HEADING 45\nEND\n";
}

// extraLines go in just before END, so each of them needs its own line break at the end.
std::string CrewWorld::FlyingShip(const std::string& name, const std::string& extraLines) {
  return name + ":TestShip\n  STATUS Orbiting Vesta\n  RPOS 1000 263000 -2000\n" +
         "  RVEL 3 -1 2\n  AROT 10 20 30\n" + extraLines + "END\n";
}

// A failed ASSERT leaves only this helper, not the test that called it.
void CrewWorld::LoadShips(const std::vector<std::string>& blocks) {
  std::string text = kScenarioHead;
  text += "BEGIN_SHIPS\n";
  for (const std::string& b : blocks) text += b;
  text += "END_SHIPS\n";
  tw.WriteFile("Scenarios\\CrewTest.scn", text);
  std::string error;
  ASSERT_TRUE(world().LoadScenario(tw.Path("Scenarios/CrewTest.scn"), error)) << error;
}

// Looks the name up anew at each call. Null means that no such vessel exists, which is how tests
// see that one was deleted; the deletion takes effect with the next world step.
OBJHANDLE CrewWorld::Handle(const std::string& name) {
  return oapiGetObjectByName(name.c_str());
}

VESSEL* CrewWorld::Interface(const std::string& name) {
  OBJHANDLE h = Handle(name);
  return h ? oapiGetVesselInterface(h) : nullptr;
}

// The order matters: placement and seat count are refused until Init and the box are done. The
// bounds are low and high pairs for x, y and z, and the leading 1 opens the door.
void CrewWorld::SetUpLikeVessel(CrewManager& crew, const std::string& ship, int seats) {
  ASSERT_EQ(crew.Init(Handle(ship)), 1);
  ASSERT_EQ(crew.DefineAirlockBox(1, kBox[0], kBox[1], kBox[2], kBox[3], kBox[4], kBox[5]), 1);
  ASSERT_EQ(crew.SetEvaPlacement(_V(1.7, 1.2, -0.2), _V(0, 0, 0)), 1);
  ASSERT_EQ(crew.SetSeatCount(seats), 1);
}

// The position is in the frame of ref, so the same numbers put a vessel in the airlock box
// wherever the ship is. EXPECT is used because ASSERT cannot stand in a function that returns a
// value; hence the explicit return on a missing ref.
OBJHANDLE CrewWorld::CreateAt(const std::string& name, const std::string& className,
                              const std::string& ref, VECTOR3 local) {
  sim::Vessel* r = world().FindVessel(ref);
  EXPECT_NE(r, nullptr) << ref;
  if (!r) return nullptr;
  std::string error;
  EXPECT_NE(world().CreateVesselAt(name, className, *r, local, &error), nullptr) << error;
  return Handle(name);
}

// Adds the member's point after the class's carry point, which makes it the last parent point,
// where LastParentPoint looks. member holds age, pulse and weight as x, y and z, for example 34,
// 70, 62.
OBJHANDLE CrewWorld::CreateHandOver(const std::string& name, const std::string& ref, VECTOR3 local,
                                    VECTOR3 member) {
  OBJHANDLE h = CreateAt(name, "UMmuHandOver", ref, local);
  VESSEL* v = h ? oapiGetVesselInterface(h) : nullptr;
  EXPECT_NE(v, nullptr) << name;
  if (v) {
    EXPECT_NE(v->CreateAttachment(true, member, _V(0, 0, 0), _V(0, 0, 0), "U-Mm"), nullptr);
  }
  return h;
}

// Moves a vessel that already exists, as when a member walks out of the box and back in.
void CrewWorld::PlaceAt(const std::string& name, const std::string& ref, VECTOR3 local) {
  sim::Vessel* v = world().FindVessel(name);
  sim::Vessel* r = world().FindVessel(ref);
  ASSERT_NE(v, nullptr) << name;
  ASSERT_NE(r, nullptr) << ref;
  world().PlaceVessel(*v, *r, local);
}

VECTOR3 CrewWorld::LocalPosition(const std::string& name, const std::string& ref) {
  VECTOR3 g, local{0, 0, 0}, origin{0, 0, 0}, refGlobal;
  oapiGetGlobalPos(Handle(name), &g);
  oapiGetGlobalPos(Handle(ref), &refGlobal);
  VESSEL* r = Interface(ref);
  if (!r) return local;
  r->Global2Local(g, local);
  // The ship's own position goes through the same conversion and is subtracted, so the result is
  // the offset from the ship even if her local frame does not have its zero there.
  r->Global2Local(refGlobal, origin);
  return _V(local.x - origin.x, local.y - origin.y, local.z - origin.z);
}

// Takes only child points whose id is exactly "UMmu", in attachment order; the "U-Mm" points of
// crew vessels are parent points and do not appear.
std::vector<PointVectors> CrewWorld::AirlockPoints(const std::string& ship) {
  std::vector<PointVectors> points;
  VESSEL* v = Interface(ship);
  if (!v) return points;
  for (DWORD i = 0; i < v->AttachmentCount(false); ++i) {
    ATTACHMENTHANDLE a = v->GetAttachmentHandle(false, i);
    const char* id = a ? v->GetAttachmentId(a) : nullptr;
    if (!id || std::strcmp(id, "UMmu") != 0) continue;
    PointVectors p;
    v->GetAttachmentParams(a, p.position, p.direction, p.rotation);
    points.push_back(p);
  }
  return points;
}

// Without a vessel or parent point the result is all zeros and id is left untouched.
PointVectors CrewWorld::LastParentPoint(const std::string& vessel, std::string* id) {
  PointVectors p{};
  VESSEL* v = Interface(vessel);
  if (!v || v->AttachmentCount(true) == 0) return p;
  ATTACHMENTHANDLE a = v->GetAttachmentHandle(true, v->AttachmentCount(true) - 1);
  v->GetAttachmentParams(a, p.position, p.direction, p.rotation);
  if (id) *id = v->GetAttachmentId(a) ? v->GetAttachmentId(a) : "";
  return p;
}

void CrewWorld::AddChildPoint(const std::string& ship, VECTOR3 pos, VECTOR3 dir, VECTOR3 rot,
                              const char* id) {
  VESSEL* v = Interface(ship);
  ASSERT_NE(v, nullptr) << ship;
  ASSERT_NE(v->CreateAttachment(false, pos, dir, rot, id), nullptr);
}

// The world moves first, then the managers run in the order given. Only the last one's result is
// returned, so results of earlier managers are lost to the caller.
int CrewWorld::StepWithArrivals(std::initializer_list<CrewManager*> crews, double dt) {
  world().Step(dt);
  int result = 0;
  for (CrewManager* c : crews) result = c->ProcessArrivals();
  return result;
}

// Puts the timer past the scan interval, which three steps of 0.1 reach, so the next
// ProcessArrivals scans without waiting.
void CrewWorld::ScanNow(CrewManager& crew) {
  AirlockRecord* record = crew.Airlock();
  ASSERT_NE(record, nullptr);
  record->scanTimer = 1;
}

std::vector<std::string> CrewWorld::VesselsNamed(const std::string& prefix) {
  std::vector<std::string> names;
  for (DWORD i = 0; i < oapiGetVesselCount(); ++i) {
    char name[96] = {0};
    oapiGetObjectName(oapiGetVesselByIndex(static_cast<int>(i)), name, sizeof name);
    if (std::strncmp(name, prefix.c_str(), prefix.size()) == 0) names.push_back(name);
  }
  return names;
}

// Counts the member in the rosters, among the crew vessels outside and in transfer vessels. 1 is
// the sound result: 0 means she was lost, 2 that she exists twice.
int CrewWorld::PlacesOf(const std::string& member,
                        std::initializer_list<const CrewManager*> crews) {
  int places = 0;
  for (const CrewManager* c : crews) {
    for (int i = 0; i < c->CrewCount(); ++i) {
      if (member == c->MemberNameAt(i)) ++places;
    }
  }
  // Rosters keep spaces where vessel names have underscores: "Ann Lee" walks as "Ann_Lee".
  std::string walking = member;
  for (char& ch : walking) {
    if (ch == ' ') ch = '_';
  }
  for (const std::string& name : VesselsNamed("UMmu_")) {
    // "UMmu_" [role "-"] name, perhaps with a number added
    std::string rest = name.substr(5);
    // Drops the role: "UMmu_Capt-Ann_Lee" is "Capt-Ann_Lee" after the prefix and "Ann_Lee" after
    // the dash.
    size_t dash = rest.find('-');
    if (dash != std::string::npos) rest = rest.substr(dash + 1);
    // Compares only the beginning, so "Ann_Lee1" counts as Ann Lee too. Tests need names that do
    // not begin with one another, as M1 would also count M10.
    if (rest.compare(0, walking.size(), walking) == 0) ++places;
  }
  // A transfer vessel carries whoever the transfer file names.
  CrewExchangeRecord record;
  if (!VesselsNamed("UMmuT").empty() && ReadExchangeFile(kTransferExchangeFile, &record)) {
    std::string carried = record.name;
    // The name in the file has spaces and may carry a prefix and role, so its end is compared with
    // member itself. The length test comes first because the unsigned subtraction would wrap for a
    // shorter name.
    if (carried.size() >= member.size() &&
        carried.compare(carried.size() - member.size(), member.size(), member) == 0) {
      // One file serves all transfer vessels, so each of them counts as carrying her.
      places += static_cast<int>(VesselsNamed("UMmuT").size());
    }
  }
  return places;
}

}  // namespace crew_test
