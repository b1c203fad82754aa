// The airlock record's part of a member leaving: the crew vessel of class
// "UMmu" made on EVA beside the ship, or, when a ship is docked at the
// transfer port, the hand-over to that ship (transfer.cpp); the status every
// crew vessel starts from, its member's point, and the crew vessels still to
// finish or delete at the next scans; the ship remembers her as a leaver
// (leavers.cpp). The roster is the manager's (member_moves.cpp): the member
// leaves it only once the crew vessel exists.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/rotation.h"
#include "base/taken_vessels.h"
#include "crew/airlock.h"
#include "crew/ascii_text.h"
#include "crew/crew_manager.h"
#include "crew/crew_vessel_names.h"
#include "crew/exchange_record.h"
#include "crew/hand_over.h"
#include "crew/identity_table.h"
#include "crew/made_crew_vessels.h"

namespace {

const int kUniqueLimit = 399;  // highest number tried to make a name unique
const int kDefaultAge = 41, kDefaultPulse = 60;
const double kDriftPerTurnRate = 5;  // m/s of drift per rad/s of turning about x and y

}  // namespace

VESSELSTATUS CrewVesselStatus(const VESSEL& ship, const VECTOR3& position, double drift) {
  VESSELSTATUS status;
  ship.GetStatus(status);
  status.fuel = 1.0;
  status.eng_main = 0;
  status.eng_hovr = 0;
  VECTOR3 push;
  ship.GlobalRot(_V(0, 0, drift), push);
  status.rvel = _V(status.rvel.x + push.x, status.rvel.y + push.y, status.rvel.z + push.z);
  ship.Local2Rel(position, status.rpos);
  status.status = 0;
  return status;
}

int AirlockRecord::CreateCrewVessel(const char* fullName, int age, int evaSetting, int pulse,
                                    int weight, const char* mesh, VECTOR3 position,
                                    VECTOR3 rotation) {
  // The crew add-on's vessels know these ranges only; other values get defaults.
  if (age < 0 || age > 120) age = kDefaultAge;
  if (evaSetting < 0 || evaSetting > 4000) evaSetting = kDefaultEvaSetting;
  if (pulse < 0 || pulse > 140) pulse = kDefaultPulse;
  if (!vessel) return kCreateNoInterface;
  if (vessel->DockCount() > 0 && DockedShipHandle(kTransferPort)) {
    VESSEL* docked = DockedShip(kTransferPort);
    if (!docked) return kCreateNoInterface;
    return CreateTransferVessel(docked, fullName, age, evaSetting, pulse, weight, rotation);
  }
  return CreateEvaVessel(fullName, age, evaSetting, pulse, weight, mesh, position, rotation);
}

int AirlockRecord::CreateEvaVessel(const char* fullName, int age, int evaSetting, int pulse,
                                   int weight, const char* mesh, VECTOR3 position, VECTOR3 rotation,
                                   OBJHANDLE* made, const VESSEL* beside) {
  const VESSEL& from = beside ? *beside : *vessel;
  VECTOR3 omega;
  from.GetAngularVel(omega);
  double drift = kDriftPerTurnRate * (std::fabs(omega.x) + std::fabs(omega.y));
  VESSELSTATUS status = CrewVesselStatus(from, position, drift);

  char name[kCrewVesselNameField];
  FormatEvaVesselName(name, sizeof name, fullName);

  // The crew vessel takes its member from this file: without it whole, the
  // member would leave as somebody else, so the EVA does not happen.
  if (!WriteEvaFile(
          MemberExchangeRecord(fullName, mesh, age, pulse, evaSetting, weight, kExchangeTail))) {
    return kCreateFileFailed;
  }

  OBJHANDLE crew = LaunchCrewVessel(name, sizeof name, status, rotation, true);
  if (!crew) return kCreateNotMade;
  if (!SettleCrewVessel(crew, EncodeMemberMark(age, pulse, weight))) return kCreateNotMade;
  // She left this ship's airlock: taken back only once seen outside it. One
  // stepping out of a hand-over elsewhere boards wherever she stands.
  if (!beside) NoteLeaver(crew);
  if (made) *made = crew;
  return kCreateEva;
}

bool AirlockRecord::SettleCrewVessel(OBJHANDLE crew, VECTOR3 member) {
  VESSEL* v = oapiGetVesselInterface(crew);
  if (v && HasMemberPoint(*v)) return true;
  // Without the member's point she could never come aboard anywhere: the
  // crew vessel is undone and she stays.
  if (DeleteTakenVessel(crew)) return false;
  // The host keeps the vessel all the same, and the crew add-on has her in
  // it: better there whole than in two places. It gets its point as soon as
  // the host lets it, and until then no ship takes it.
  unfinished = crew;
  oapiGetObjectName(crew, unfinishedName, sizeof unfinishedName);
  unfinishedName[sizeof unfinishedName - 1] = '\0';
  unfinishedMember = member;
  FinishCrewVessel();
  return true;
}

void AirlockRecord::FinishCrewVessel() {
  if (!unfinished) return;
  // Looked up by name first: the handle of a vessel gone meanwhile is never used.
  VESSEL* v = oapiGetObjectByName(unfinishedName) == unfinished ? oapiGetVesselInterface(unfinished)
                                                                : nullptr;
  if (v && !HasMemberPoint(*v)) AddMemberPoint(*v, unfinishedMember);
  if (!v || HasMemberPoint(*v)) {
    unfinished = nullptr;
    unfinishedName[0] = '\0';
  }
}

void AirlockRecord::DeleteEmptiedHandOver() {
  if (!emptiedHandOver) FindSavedEmptiedHandOver();
  if (!emptiedHandOver) return;
  // Looked up by name first: the handle of a vessel gone meanwhile is never used.
  if (oapiGetObjectByName(emptiedHandOverName) != emptiedHandOver ||
      DeleteTakenVessel(emptiedHandOver)) {
    emptiedHandOver = nullptr;
    emptiedHandOverName[0] = '\0';
  }
}

void AirlockRecord::FindSavedEmptiedHandOver() {
  if (savedEmptiedName[0] == '\0') return;
  OBJHANDLE h = oapiGetObjectByName(savedEmptiedName);
  VESSEL* v = h ? oapiGetVesselInterface(h) : nullptr;
  // A vessel of that name with a member's point is another one: left alone.
  if (v && IsHandOverCarryingNobody(h, *v)) {
    emptiedHandOver = h;
    CopyText(emptiedHandOverName, sizeof emptiedHandOverName, savedEmptiedName,
             sizeof emptiedHandOverName - 1);
  }
  savedEmptiedName[0] = '\0';
}

void AirlockRecord::SaveEmptiedHandOver(FILEHANDLE scn) const {
  if (emptiedHandOver && oapiGetObjectByName(emptiedHandOverName) == emptiedHandOver) {
    oapiWriteScenario_string(scn, kEmptiedLineKey, emptiedHandOverName);
  } else if (savedEmptiedName[0] != '\0') {
    oapiWriteScenario_string(scn, kEmptiedLineKey, savedEmptiedName);  // not looked for yet
  }
}

OBJHANDLE AirlockRecord::LaunchCrewVessel(char* name, int nameSize, const VESSELSTATUS& status,
                                          VECTOR3 rotation, bool makeUnique) {
  ReplaceChar(name, ' ', '_');
  // The name is still held by a crew vessel taken in this step (undone, or
  // come aboard): made unique she would come back under another name, so she
  // waits for the step to end.
  if (IsTakenVessel(oapiGetObjectByName(name))) return nullptr;
  if (makeUnique && oapiGetObjectByName(name)) {
    char base[kCrewVesselNameField];
    CopyText(base, sizeof base, name, sizeof base - 1);
    for (int n = 1; n <= kUniqueLimit; ++n) {
      std::snprintf(name, static_cast<size_t>(nameSize), "%.35s%d", base, n);
      if (!oapiGetObjectByName(name)) break;
    }
  }
  OBJHANDLE crew = oapiCreateVessel(name, kCrewClassName, status);
  NoteCreatedVessel(crew);
  NoteMadeCrewVessel(crew, name);
  ForgetGoneCrewVessel(crew);
  if (crew) RotateCrewVessel(rotation, crew);
  return crew;
}

// A handle the host gives a new vessel names no vessel of before: a crew
// vessel still to finish or delete under it went meanwhile, and the new one
// (a hand-over may bear the old one's name, a member sent out again hers) is
// none of those, nor a leaver of any ship: whichever ship made her notes her
// afterwards.
void ForgetGoneCrewVessel(OBJHANDLE created) {
  if (!created) return;
  for (int i = 0; i < kAirlockRecords; ++i) {
    AirlockRecord* r = AirlockAt(i);
    r->ForgetLeaver(created);
    if (r->unfinished == created) {
      r->unfinished = nullptr;
      r->unfinishedName[0] = '\0';
    }
    if (r->emptiedHandOver == created) {
      r->emptiedHandOver = nullptr;
      r->emptiedHandOverName[0] = '\0';
    }
  }
}

namespace {

// A record of a ship still in the simulation other than `leaving`, with no
// crew vessel of that kind to see to yet.
AirlockRecord* RecordWithRoom(const AirlockRecord& leaving, bool forUnfinished) {
  for (int i = 0; i < kAirlockRecords; ++i) {
    AirlockRecord* r = AirlockAt(i);
    if (r == &leaving || !r->owner || !IsLiveVessel(r->vesselHandle)) continue;
    if (forUnfinished ? !r->unfinished : !r->emptiedHandOver) return r;
  }
  return nullptr;
}

}  // namespace

void PassOnCrewVesselsToSeeTo(AirlockRecord& leaving) {
  if (leaving.unfinished) {
    if (AirlockRecord* r = RecordWithRoom(leaving, true)) {
      r->unfinished = leaving.unfinished;
      std::memcpy(r->unfinishedName, leaving.unfinishedName, sizeof r->unfinishedName);
      r->unfinishedMember = leaving.unfinishedMember;
      leaving.unfinished = nullptr;
      leaving.unfinishedName[0] = '\0';
    }
  }
  if (leaving.emptiedHandOver) {
    if (AirlockRecord* r = RecordWithRoom(leaving, false)) {
      r->emptiedHandOver = leaving.emptiedHandOver;
      std::memcpy(r->emptiedHandOverName, leaving.emptiedHandOverName,
                  sizeof r->emptiedHandOverName);
      leaving.emptiedHandOver = nullptr;
      leaving.emptiedHandOverName[0] = '\0';
    }
  }
}

void AirlockRecord::RotateCrewVessel(VECTOR3 angles, OBJHANDLE crewVessel) {
  VESSEL* crew = oapiGetVesselInterface(crewVessel);
  if (!crew) return;
  MATRIX3 r;
  crew->GetRotationMatrix(r);
  MATRIX3 turned = MatrixProduct(r, AxisRotation(Axis::X, angles.x));
  turned = MatrixProduct(turned, AxisRotation(Axis::Y, angles.y));
  crew->SetRotationMatrix(MatrixProduct(turned, AxisRotation(Axis::Z, angles.z)));
}
