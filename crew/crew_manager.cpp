/*
 * Keeps a ship's roster and ties it to one record of the shared airlock table. Init claims the
 * record and clears the roster, and DefineAirlockBox then completes the set-up; until both have
 * succeeded, member lookups find nobody and roster changes are refused. Members fill the slots
 * from 0 without gaps. Adding or removing one changes the roster, the ship's empty mass, crewMass
 * and the free seats on the airlock record together, so these have to stay in step.
 */
#include "crew/crew_manager.h"

#include <cstring>

#include "crew/addon_version.h"
#include "crew/airlock.h"
#include "crew/ascii_text.h"
#include "crew/identity_table.h"
#include "crew/module_state.h"

namespace {

const int kDefaultSeatLimit = 8;
const double kNoticeSeconds = 20;
const float kCurrentAddonVersion = 2.0f;
const int kAgeMin = 1, kAgeMax = 140;
const int kPulseMin = 0, kPulseMax = 180;
const int kWeightMin = 5, kWeightMax = 300;

int Clamp(int value, int lo, int hi) {
  return value < lo ? lo : (value > hi ? hi : value);
}

}  // namespace

void SanitizeName(char* text) {
  for (; *text; ++text) {
    if (!IsAsciiLetterOrDigit(static_cast<unsigned char>(*text))) *text = ' ';
  }
}

// `dst` needs kRoleCodeField bytes: n is at most 4 when the terminator is written. "AB C" gives
// "AB".
void CopyRoleCode(char* dst, const char* src) {
  int n = 0;
  if (src) {
    // A code is printable and has no blanks: it ends at the first other byte,
    // so a scenario line or a peer's name cannot smuggle a space into it.
    while (n < kRoleCodeMax && static_cast<unsigned char>(src[n]) >= 0x21 &&
           static_cast<unsigned char>(src[n]) <= 0x7E) {
      dst[n] = src[n];
      ++n;
    }
  }
  dst[n] = '\0';
}

CrewManager::CrewManager() {
  ResetRoster();
  setupState = 0;
  doorOpen = 0;
  std::memset(emptyText, 0, sizeof emptyText);
  vesselHandle = nullptr;
  airlockIndex = -1;
  noticeUntil = 0;
  addonOutdated = 0;
  setupFault = kSetupFaultNone;
}

void CrewManager::ResetRoster() {
  std::memset(roster, 0, sizeof roster);
  crewCount = 0;
  crewMass = 0;
  seatLimit = kDefaultSeatLimit;
  loadedLines = -1;
  evaSetting = kDefaultEvaSetting;
  evaPosition = _V(0, 0, 3);
  evaRotation = _V(0, 0, 0);
  lastDepartureName[0] = '\0';
  lastArrivalName[0] = '\0';
}

CrewManager::~CrewManager() {
  ReleaseAirlock();
}

// The index alone proves nothing: Init stores it before SetUpAirlock has succeeded, and
// ReleaseAirlock leaves it standing. Only the owner pointer shows that the record is this
// manager's.
AirlockRecord* CrewManager::Airlock() const {
  AirlockRecord* record = AirlockAt(airlockIndex);
  return (record && record->owner == this) ? record : nullptr;
}

void CrewManager::ReleaseAirlock() {
  AirlockRecord* record = Airlock();
  if (!record) return;
  record->owner = nullptr;
  // Crew vessels still to finish or delete move to the record of another live ship that has room
  // for them; without one they stay in this record.
  PassOnCrewVesselsToSeeTo(*record);
}

int CrewManager::Init(OBJHANDLE ship) {
  if (!ship) return -1;
  ReleaseAirlock();
  addonOutdated = 0;
  int index = FindFreeAirlock(this);
  if (index < 0) {
    // Every record is held by a live ship: refuse rather than share one.
    airlockIndex = -1;
    setupFault = kSetupFaultTableFull;
    noticeUntil = oapiGetSysTime() + kNoticeSeconds;
    return -1;
  }
  airlockIndex = index;
  AirlockRecord& record = CrewState().airlockTable[index];
  int result = record.SetUpAirlock(ship);
  if (result != kSetUpDone) {
    setupFault = result == kSetUpMissingAddon ? kSetupFaultMissingAddon : kSetupFaultNoVessel;
    noticeUntil = oapiGetSysTime() + kNoticeSeconds;
    return result;
  }
  record.owner = this;
  setupFault = kSetupFaultNone;
  noticeUntil = 0;
  if (ReadAddonVersion() < kCurrentAddonVersion) {
    addonOutdated = 1;
    noticeUntil = oapiGetSysTime() + kNoticeSeconds;
  }
  if (!CrewState().identity.loaded) LoadIdentityTable();

  ResetRoster();
  doorOpen = 1;
  vesselHandle = ship;
  // Assigned, not or-ed: this drops the box flag of an earlier set-up, so DefineAirlockBox has to
  // follow each successful Init before the manager works.
  setupState = kCrewSetUpInitDone;
  CrewState().nextAirlockIndex = (index + 1) % kAirlockRecords;
  return 1;
}

int CrewManager::DefineAirlockBox(int doorState, float xMin, float xMax, float yMin, float yMax,
                                  float zMin, float zMax) {
  AirlockRecord* record = Airlock();
  if (!record || record->DefineAirlock(doorState, xMin, xMax, yMin, yMax, zMin, zMax) != 1) {
    return 0;
  }
  setupState |= kCrewSetUpBoxDefined;
  doorOpen = doorState;
  record->SetFreeSeats(seatLimit);
  record->SetDeleteOnEntry(0);
  return 1;
}

int CrewManager::SetEvaPlacement(VECTOR3 position, VECTOR3 rotation) {
  if (!IsWorking()) return 0;
  evaPosition = position;
  evaRotation = rotation;
  return 1;
}

int CrewManager::SetSeatCount(int seats) {
  if (!IsWorking() || seats < 1 || seats > kMaxCrew) return 0;
  seatLimit = seats;
  PublishFreeSeats();
  return 1;
}

// Call after every change of seatLimit or crewCount: with 8 seats and 3 aboard the record is told
// 5.
void CrewManager::PublishFreeSeats() {
  AirlockRecord* record = Airlock();
  if (!record) return;
  record->SetFreeSeats(seatLimit - crewCount);
  record->SetAirlockMark(0);
}

void CrewManager::ChangeEmptyMass(double delta) {
  oapiSetEmptyMass(vesselHandle, oapiGetEmptyMass(vesselHandle) + delta);
}

int CrewManager::CrewCount() const {
  return IsWorking() ? crewCount : 0;
}

const char* CrewManager::MemberNameAt(int index) const {
  if (!IsWorking() || index < 0 || index >= crewCount) return emptyText;
  return roster[index].name;
}

const char* CrewManager::LastArrivalName() const {
  return lastArrivalName;
}

const char* CrewManager::LastDepartureName() const {
  return lastDepartureName;
}

// Names are compared in their stored form: one added as "Al-7" is kept as "Al 7" and found only
// so. A name that fills 40 bytes without a terminator is refused unread beyond them, and of two
// equal names the lower slot wins.
int CrewManager::FindMember(const char* name) const {
  if (!name || !IsWorking() || BoundedLength(name, kMemberNameField) >= kMemberNameField ||
      crewCount < 1) {
    return -1;
  }
  for (int i = 0; i < crewCount; ++i) {
    if (EqualNoCase(roster[i].name, name)) return i;
  }
  return -1;
}

int CrewManager::AgeOfMember(const char* name) const {
  int slot = FindMember(name);
  return slot < 0 ? -1 : roster[slot].age;
}

const char* CrewManager::RoleOfMember(const char* name) const {
  int slot = FindMember(name);
  return slot < 0 ? emptyText : roster[slot].roleCode;
}

int CrewManager::AddMember(const char* name, int age, int pulse, int weight, const char* roleCode) {
  if (!IsWorking() || crewCount >= seatLimit || !name || crewCount >= kMaxCrew) return 0;
  CrewMember& m = roster[crewCount];
  CopyText(m.name, sizeof m.name, name, kMemberNameMax);
  SanitizeName(m.name);
  CopyRoleCode(m.roleCode, roleCode);
  m.age = Clamp(age, kAgeMin, kAgeMax);
  m.pulse = Clamp(pulse, kPulseMin, kPulseMax);
  m.weight = Clamp(weight, kWeightMin, kWeightMax);
  // The clamped weight goes into the mass, not the argument, so that RemoveMemberAt later takes
  // out exactly what was added here.
  ChangeEmptyMass(m.weight);
  crewMass += m.weight;
  ++crewCount;
  PublishFreeSeats();
  return 1;
}

// `slot` must be below crewCount; it is not checked here. The weight is read before the slot is
// overwritten. The last member fills the gap, so order is not kept: removing slot 1 of A, B, C, D
// leaves A, D, C, and indexes or name pointers taken earlier may now mean somebody else.
void CrewManager::RemoveMemberAt(int slot) {
  ChangeEmptyMass(-roster[slot].weight);
  crewMass -= roster[slot].weight;
  int last = crewCount - 1;
  if (slot != last) roster[slot] = roster[last];
  std::memset(&roster[last], 0, sizeof roster[last]);
  --crewCount;
  PublishFreeSeats();
}

int CrewManager::RemoveMember(const char* name) {
  int slot = FindMember(name);
  if (slot < 0) return 0;
  RemoveMemberAt(slot);
  return 1;
}
