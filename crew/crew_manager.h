// The crew client every ship of the class carries: the roster of the people
// aboard, their weight in the ship's empty mass, the airlock through which they
// leave and come aboard, their scenario lines and the add-on notice.
#pragma once

#include "host/api.h"

// Room of a member name field, terminator included; names are stored with at
// most kMemberNameMax characters.
const int kMemberNameField = 40;
const int kMemberNameMax = 25;
// Room of a role code field, terminator included; codes hold at most 4 characters.
const int kRoleCodeField = 5;
const int kRoleCodeMax = 4;
// Room of a full name, role "-" name, terminator included.
const int kFullNameField = 32;
// Roster slots, and the most members that are ever aboard.
const int kRosterSlots = 102;
const int kMaxCrew = 100;
// EVA setting of a new ship, and what a crew vessel gets for one outside 0 to 4000.
const int kDefaultEvaSetting = 100;

// Results of SendMemberOut.
const int kSendEva = 1;       // crew vessel created, member off the roster
const int kSendTransfer = 2;  // member handed to the docked ship
const int kSendNobodyAboard = 0;
const int kSendDoorClosed = -1;
const int kSendDockedDoorClosed = -2;
const int kSendDockedFull = -3;
const int kSendNoSuchMember = -4;
const int kSendDockedNoAirlock = -5;
const int kSendFailed = -6;  // not working, or the crew vessel could not be made

// Results of ProcessArrivals.
const int kArrivalEva = 1;          // a member walked in from EVA and is aboard
const int kArrivalTransfer = 2;     // a member handed over by a docked ship is aboard
const int kArrivalNone = 0;         // nobody came aboard in this step
const int kArrivalNotWorking = -1;  // the manager is not set up

// Why the last Init left the manager refusing (setupFault).
const int kSetupFaultNone = 0;
const int kSetupFaultMissingAddon = 1;  // the crew add-on's module file is absent
const int kSetupFaultNoVessel = 2;      // the handle gives no vessel interface
const int kSetupFaultTableFull = 3;     // every airlock record is held by a live ship

struct AirlockRecord;
struct Arrival;

// In place, every character that is not an ASCII letter or digit becomes a
// space; the length stays.
void SanitizeName(char* text);
// Copies at most 4 characters of a role code, ending it at the first byte
// outside 0x21 to 0x7E; an absent code gives the empty text.
void CopyRoleCode(char* dst, const char* src);

// One roster slot.
// The crew manager's set-up, as flags of setupState: it works once both steps
// are done.
const int kCrewSetUpInitDone = 1;    // Init found the ship and an airlock record
const int kCrewSetUpBoxDefined = 2;  // DefineAirlockBox announced the airlock
const int kCrewSetUpWorking = kCrewSetUpInitDone | kCrewSetUpBoxDefined;

struct CrewMember {
  char name[kMemberNameField];    // at most 25 ASCII letters, digits and spaces
  int age;                        // years, 1 to 140
  int pulse;                      // 0 to 180
  double weight;                  // kg, whole number 5 to 300; part of the empty mass while aboard
  char roleCode[kRoleCodeField];  // such as "Capt"; may be empty
};

class CrewManager {
 public:
  CrewManager();   // setupState 0, noticeUntil 0, last names empty
  ~CrewManager();  // hands the airlock record back to the table
  // The airlock record knows its holder by address: a copy would be a second holder.
  CrewManager(const CrewManager&) = delete;
  CrewManager& operator=(const CrewManager&) = delete;

  // Set-up (crew_manager.cpp).
  int Init(OBJHANDLE ship);
  int DefineAirlockBox(int doorState, float xMin, float xMax, float yMin, float yMax, float zMin,
                       float zMax);
  int SetEvaPlacement(VECTOR3 position, VECTOR3 rotation);
  int SetSeatCount(int seats);

  // Roster (crew_manager.cpp).
  int CrewCount() const;
  const char* MemberNameAt(int index) const;
  const char* LastArrivalName() const;
  const char* LastDepartureName() const;
  int AgeOfMember(const char* name) const;
  const char* RoleOfMember(const char* name) const;
  int AddMember(const char* name, int age, int pulse, int weight, const char* roleCode = nullptr);
  int RemoveMember(const char* name);

  // Scenario lines "UMMUCREW" (scenario_lines.cpp).
  int SaveToScenario(FILEHANDLE scn);
  int ParseScenarioLine(const char* line);
  // The arrivals scan's phase, line "UMMUSCAN", and the crew vessels not yet
  // seen outside the box, lines "UMMULEFT" (scenario_lines.cpp).
  void SaveScanPhase(FILEHANDLE scn);
  // True when the line is a phase, leaver or emptied hand-over line.
  bool ReadScanPhase(const char* line);
  void KeepSavedLeaver(AirlockRecord& record, const char* text);
  // True for a crew line: one that begins with "UMMUCREW", letters in any case.
  static bool IsCrewLine(const char* line);

  // Debug-line notice (addon_notice.cpp).
  void ShowAddonNotice(const char* shipName);

  // EVA and transfer (member_moves.cpp; crew vessels in eva.cpp, transfer.cpp).
  int SendMemberOut(const char* name);

  // Crew coming aboard (member_moves.cpp; the scan in arrivals.cpp).
  int ProcessArrivals();
  // Takes aboard the member of the crew vessel `record`'s scan took, when the
  // ship can keep her; otherwise she stays outside untouched, or, handed
  // over to a full ship, goes out on EVA (SendStrandedMemberOut).
  int TakeAboard(const AirlockRecord& record, const Arrival& arrival);
  // True when she is out of the hand-over (on EVA); false: she is still in it.
  bool SendStrandedMemberOut(const Arrival& handOver);
  // Lets the member of a hand-over whose receiver is gone step out where she
  // stands; false when she is still in it, so the transfer file is hers.
  bool StepOutOrphanedHandOver();

  // Internal helpers, public like the data.
  bool IsWorking() const { return setupState == kCrewSetUpWorking; }
  // Nobody aboard and the defaults of a new ship: seats, EVA setting and
  // placement, no lines loaded, no last names.
  void ResetRoster();
  int FindMember(const char* name) const;  // roster slot, -1 when not found
  void RemoveMemberAt(int slot);
  void ChangeEmptyMass(double delta);
  void PublishFreeSeats();         // free seats and mark 0 on the airlock
  AirlockRecord* Airlock() const;  // the own record while this manager holds it, else null
  void ReleaseAirlock();

  // ------------------------------------------------------------------ data
  CrewMember roster[kRosterSlots];  // members in slots 0 to crewCount - 1
  int setupState;                   // kCrewSetUp* flags; working at kCrewSetUpWorking
  int crewCount;                    // members aboard
  int seatLimit;                    // most members the ship takes, 1 to 100 (8 until SetSeatCount)
  double crewMass;                  // kg of member weights currently in the ship's empty mass
  int loadedLines;      // crew lines taken from the scenario; -1 until the first line arrives
  int doorOpen;         // airlock door as last defined: 0 closed, 1 open
  int evaSetting;       // number handed to every crew vessel made on EVA
  VECTOR3 evaPosition;  // where a member leaving on EVA is placed, ship frame, m
  VECTOR3 evaRotation;  // angles applied to a crew vessel made on EVA, rad
  char emptyText[4];    // answer of queries that find nothing; never written
  char lastDepartureName[kMemberNameField];  // member who last left; empty for none
  char lastArrivalName[kMemberNameField];    // member who last came aboard, as stored
  OBJHANDLE vesselHandle;                    // the own ship
  int airlockIndex;                          // the ship's record in the airlock table; -1 for none
  double noticeUntil;  // end of the add-on notice, system time s; 0 none, -1 over
  int addonOutdated;   // 1 when the installed crew add-on is older than 2.0
  int setupFault;      // kSetupFault*: why the last Init failed
};
