// A ship's crew airlock: the box in ship coordinates through which its crew
// leaves and comes aboard, the door and the free seats, announced to every
// other vessel through the ship's "UMmu" attachment point:
//
//   position  (xMin, xMax, yMin)
//   direction (yMax, zMin, zMax)
//   rotation  (door open 0/1, airlock mark, free seats)
//
// The vectors are data carriers, never geometry. Ships running this crew
// client read them on a docked ship before they hand a member over.
#pragma once

#include "crew/crew_manager.h"
#include "crew/member_mark.h"
#include "host/api.h"

const int kAirlockRecords = 100;   // records in the module-wide table
const int kEnteredNameField = 40;  // name text of an entering member
// What the record's entered weight shows before any member was read, kg.
const int kUnusedMemberWeight = 60;
// Crew vessels remembered one by one per ship as not yet seen outside its
// box: those it sent out on EVA, and those standing inside when it first
// looked; room for more than a box holds in any ordinary crowd. Nobody gives
// way when all are in use: the ship then counts every crew vessel standing in
// its box as not yet outside (leaversOverflow).
const int kRecentLeavers = 64;
// Key of a scenario line that names one crew vessel the ship counts as not
// yet outside its box.
const char kLeaverLineKey[] = "UMMULEFT";
const int kLeaverLineKeyLength = 8;
// Key of a scenario line that names the emptied hand-over the ship still has
// to delete: loaded again, it carries nobody whatever the transfer file holds.
const char kEmptiedLineKey[] = "UMMUEMPTIED";
const int kEmptiedLineKeyLength = 11;
const char kAirlockAttachmentId[] = "UMmu";
// The own docking port through which members are handed over to a docked
// ship: the ship's first, its only one.
const int kTransferPort = 0;

// Results of SetUpAirlock: done, or a refusal. -999 is the crew add-on's own
// code for its module file missing, which callers and peers know by number.
const int kSetUpDone = 1;
const int kSetUpNoVessel = -1;
const int kSetUpMissingAddon = -999;

// Results of CreateCrewVessel: 1 and 2 made a crew vessel (CrewVesselMade);
// every other code made none that carries the member. The numbers are those
// of the crew add-on's clients, positive refusals included.
const int kCreateEva = 1;                 // EVA crew vessel created
const int kCreateTransfer = 2;            // transfer crew vessel created with its "U-Mm" point
const int kCreateNoCrewAirlock = -1;      // docked ship has no "UMmu" point
const int kCreateDockedDoorsClosed = -2;  // all its "UMmu" points closed
const int kCreateNoInterface = -3;        // own or docked ship gives no VESSEL interface
const int kCreateNotMade = 3;             // the host made no usable crew vessel
const int kCreateFileFailed = 4;          // the exchange file could not be written whole
const int kCreateUnrecognisable = 5;      // the receiver could not recognise the transfer

inline bool CrewVesselMade(int createResult) {
  return createResult == kCreateEva || createResult == kCreateTransfer;
}

// Results of ScanForEntries.
const int kScanNothing = 0;
const int kScanEva = 1;
const int kScanTransfer = 2;
const int kScanNoVessel = -3;

// The airlock's three announced vectors as read from an attachment point.
struct AirlockVectors {
  VECTOR3 position;
  VECTOR3 direction;
  VECTOR3 rotation;
};

// What one arrivals scan saw of the leavers: which remembered ones stand in
// the vessel list, and whether a crew vessel in the box counted as not yet
// outside found no room to be remembered.
struct LeaverWatch {
  bool seen[kRecentLeavers];
  bool unremembered;
};

// A crew vessel an arrivals scan found coming aboard and the member it
// brings, read from its member's point or from the transfer file.
struct Arrival {
  int kind;          // kScanEva, kScanTransfer; kScanNothing: none taken (vessel set: passed over)
  OBJHANDLE vessel;  // the crew vessel; null for none or once deleted
  char nameText[kEnteredNameField];  // "UMmu_" or "UMmu " + [role "-"] name, as enteredName
  int age;                           // years
  int pulse;
  int weight;                     // kg
  char role[kRoleCodeField];      // the member's role code; may be empty
  char name[kMemberNameMax + 1];  // the member's name; empty when the text names nobody
  bool orphaned;  // a hand-over whose receiver is gone: she steps out where it stands
};

// Whom a ship's first look after a scenario load notes as not yet outside
// its box.
enum class LoadLook : int {
  None,             // no load since the last look
  EveryoneInBox,    // the block named nobody: every crew vessel standing in the box
  NamedInScenario,  // the crew vessels the block's UMMULEFT lines named
};

struct AirlockRecord {
  OBJHANDLE enteredVessel;      // crew vessel found inside, waiting for ProcessArrivals; null none
  int deleteOnEntry;            // 1: the scan itself deletes an entering vessel; 0: ProcessArrivals
  VESSEL* vessel;               // the own ship's interface; null until set up
  double scanTimer;             // simulated s since the last arrivals scan
  OBJHANDLE vesselHandle;       // the own ship
  ATTACHMENTHANDLE attachment;  // the ship's "UMmu" point; null until defined
  int defined;                  // 1 once DefineAirlock succeeded
  int doorOpen;                 // 0 closed, 1 open
  float xMin, xMax, yMin, yMax, zMin, zMax;  // the box, ship frame, m
  char
      enteredName[kEnteredNameField];  // "UMmu_" or "UMmu " + [role "-"] name of an entering member
  int enteredAge;                      // years
  int enteredPulse;
  int enteredWeight;  // kg
  int airlockMark;    // announced as rotation y
  int freeSeats;      // announced as rotation z
  const void* owner;  // the crew manager holding the record; null when free
  OBJHANDLE
  leavers[kRecentLeavers];  // crew vessels not to take until seen outside the box; null none
  // The name each leaver had when noted: a handle the host has given to a
  // later vessel since names another vessel, which is no leaver.
  char leaverNames[kRecentLeavers][kEnteredNameField];
  // 1 while some crew vessels not yet seen outside are not in `leavers` (all
  // in use, or a name too long to keep): every crew vessel standing in the
  // box that is not remembered counts as not yet outside, is remembered as
  // soon as there is room, and is not taken. 0 once none stands there.
  int leaversOverflow;
  // From a scenario load until the next look: whom that look notes as a
  // leaver.
  LoadLook noteInside;
  char savedLeavers[kRecentLeavers][kEnteredNameField];  // names read for NamedInScenario
  int savedLeaverCount;
  int savedLeaversOverflow;  // 1: the scenario named more than savedLeavers holds
  unsigned madeAtLoad;       // crew vessels the module had made when the block was read
  OBJHANDLE unfinished;      // our crew vessel that still lacks the member's point; null none
  char unfinishedName[kEnteredNameField];  // its name, to find it again while it lasts
  VECTOR3 unfinishedMember;                // the member mark its point is to carry
  OBJHANDLE emptiedHandOver;  // a transfer vessel whose member went out on EVA, still to delete
  char emptiedHandOverName[kEnteredNameField];  // its name, to find it again
  // The emptied hand-over the scenario's block named, looked for at the first
  // step after the load; empty for none.
  char savedEmptiedName[kEnteredNameField];

  // Set-up and announcement (airlock.cpp).
  int SetUpAirlock(OBJHANDLE ship);
  static int CheckCrewModule();
  int DefineAirlock(int doorState, float x0, float x1, float y0, float y1, float z0, float z1);
  int SetAirlockMark(int value);
  int SetFreeSeats(int count);
  int SetDeleteOnEntry(int flag);
  int DockedFreeSeats(int port) const;
  AirlockVectors Encode() const;
  OBJHANDLE DockedShipHandle(int port) const;  // ship docked at an own port, or null
  VESSEL* DockedShip(int port) const;          // its interface, or null
  // True when the ship docked at `port` announces an open crew airlock and a
  // free seat: a member handed over to it can be taken aboard.
  bool DockedShipCanBoard(int port) const;
  bool AnyDockedShipCanBoard() const;

  // Crew vessels (eva.cpp, transfer.cpp).
  int CreateCrewVessel(const char* fullName, int age, int evaSetting, int pulse, int weight,
                       const char* mesh, VECTOR3 position, VECTOR3 rotation);
  // `made`, when given, gets the new crew vessel. `beside`, when given, is
  // the vessel she steps out of, at `position` of its frame; by default the
  // own ship.
  int CreateEvaVessel(const char* fullName, int age, int evaSetting, int pulse, int weight,
                      const char* mesh, VECTOR3 position, VECTOR3 rotation,
                      OBJHANDLE* made = nullptr, const VESSEL* beside = nullptr);
  int CreateTransferVessel(VESSEL* docked, const char* fullName, int age, int evaSetting, int pulse,
                           int weight, VECTOR3 rotation);
  OBJHANDLE LaunchCrewVessel(char* name, int nameSize, const VESSELSTATUS& status, VECTOR3 rotation,
                             bool makeUnique);
  void RotateCrewVessel(VECTOR3 angles, OBJHANDLE crewVessel);
  // Decides where the member is once her crew vessel is made. True: she is
  // in it, which carries the member's point (age, pulse, weight) as every
  // receiver reads it, or, when the host would neither make the point nor
  // delete the vessel, gets it at the next scans. False: the vessel without
  // the point was deleted and she stays aboard.
  bool SettleCrewVessel(OBJHANDLE crew, VECTOR3 member);
  // Gives the unfinished crew vessel, if any, its member's point.
  void FinishCrewVessel();
  // Tries again to delete the emptied hand-over, if any.
  void DeleteEmptiedHandOver();
  // Takes the hand-over the scenario named as emptied for this ship's to
  // delete, when a vessel of that name still carries nobody.
  void FindSavedEmptiedHandOver();
  // Writes the "UMMUEMPTIED" line of the emptied hand-over still to delete.
  void SaveEmptiedHandOver(FILEHANDLE scn) const;
  void DeleteEmptyHandOversForUs();
  // Remembers `crewVessel` as not yet seen outside the box; with no room
  // for it, turns leaversOverflow on. Returns its slot, -1 when none.
  int NoteLeaver(OBJHANDLE crewVessel);
  // Forgets a leaver remembered under `h`: the host gave that handle to a
  // vessel the module has just made, so the one remembered is gone.
  void ForgetLeaver(OBJHANDLE h);

  // Crew coming aboard (arrivals.cpp). `found`, when given, gets the arrival
  // the scan takes; the entered* fields keep the member last read, also one
  // passed over, for whoever reads the record.
  int ScanForEntries(Arrival* found = nullptr);
  // Notes every crew vessel standing inside the box as a leaver: loading a
  // scenario moves nobody, so a member standing in the box when it was saved
  // boards only once she has walked out and in again.
  void NoteCrewInside();
  // True when `h` (interface `other`) is a crew vessel walking in that
  // stands inside the box: one a load or an overflow counts as not yet outside.
  bool IsWalkerInside(OBJHANDLE h, const VESSEL& other, const VECTOR3& shipPoint) const;
  // Writes one "UMMULEFT" line per crew vessel this ship counts as not yet
  // outside: the remembered ones, and, while a look or an overflow is still
  // to be resolved, those it would count, so that a save right after a load
  // holds what was loaded (scenario_lines.cpp).
  void SaveLeavers(FILEHANDLE scn) const;
  // Index in savedLeavers of the name of `h`; -1 when none names it.
  int SavedLeaverIndex(OBJHANDLE h) const;
  // Decides whether crew vessel `h` comes aboard: the one rule of which
  // vessel a scan takes. A member read from it goes into `arrival`, whose
  // kind is then kScanEva or kScanTransfer when taken, kScanNothing when
  // passed over; `arrival` is left alone when nothing was read.
  // `shipPoint`: the ship's centre in its own frame, read once per scan.
  void ReadArrival(OBJHANDLE h, const VESSEL& other, const VECTOR3& shipPoint,
                   Arrival* arrival) const;
  // False when ReadArrival surely reads nothing of `other`, told from its
  // name, the free seats and its place alone (no attachment read).
  bool CouldBoard(OBJHANDLE h, const VESSEL& other, const VECTOR3& shipPoint) const;
  // A hand-over whose receiver has left the simulation while its record is
  // still in the transfer file: true with `orphan` filled (kind kScanTransfer).
  bool FindOrphanedHandOver(Arrival* orphan) const;
  bool IsTransferForUs(const char* vesselName) const;
  // A transfer vessel for a ship docked to this one that cannot take the
  // member (full, or its crew airlock closed), while this ship has a seat:
  // the member comes (back) aboard here instead of waiting outside for good.
  bool IsTransferToTakeBack(const char* vesselName) const;
  void NoteEntered(const Arrival& arrival);  // the entered* fields from `arrival`
  // Hands the taken crew vessel on: to ProcessArrivals through enteredVessel,
  // or, with deleteOnEntry 1, deleted here (its vessel then null).
  void AcceptArrival(Arrival* arrival);
  // Index in leavers of `h`, under the name it was noted with; -1 when not one.
  int LeaverSlot(OBJHANDLE h) const;
  // The leavers' part of a scan (leavers.cpp). True when the ship remembers
  // some crew vessel, or counts those in its box, as not yet outside.
  bool AnyLeaver() const;
  // True when crew vessel `h` counts as not yet outside and is not to be
  // read as an arrival; lets go a remembered one seen outside the box.
  bool WatchLeaver(OBJHANDLE h, const VESSEL& other, const VECTOR3& shipPoint, LeaverWatch* watch);
  // After every vessel was looked at: forgets the remembered ones not in the
  // list, and ends an overflow once every crew vessel in the box is remembered.
  void EndLeaverWatch(const LeaverWatch& watch);
  // The entering member's text after its 5-character prefix, at most 32
  // characters, into `out` of `outSize` bytes.
  void EnteredNameText(char* out, int outSize) const;
  int EnteredAge() const { return enteredAge; }
  int EnteredPulse() const { return enteredPulse; }
  int EnteredWeight() const { return enteredWeight; }
  OBJHANDLE EnteredVessel() const { return enteredVessel; }
};

// The status a crew vessel starts from beside `ship`: the ship's own, at
// `position` of its frame, m, moving with it plus `drift` m/s along its z
// axis; full, engines off, in free flight (eva.cpp).
VESSELSTATUS CrewVesselStatus(const VESSEL& ship, const VECTOR3& position, double drift);

// The first open "UMmu" point of `ship`: 1 with `chosen` filled; else
// kCreateNoCrewAirlock (none readable) or kCreateDockedDoorsClosed (all closed).
int FindOpenCrewAirlock(const VESSEL& ship, AirlockVectors* chosen);

// What another ship's announcement says: the centre of its box in its own
// frame, m; whether its door is open; its free seats (0 for a number beyond
// reading, which no peer sends).
VECTOR3 AnnouncedBoxCentre(const AirlockVectors& v);
bool AnnouncesOpenDoor(const AirlockVectors& v);
int AnnouncedFreeSeats(const AirlockVectors& v);

// Reads the vectors of a "UMmu" point of another vessel. False when any of
// the nine numbers is not finite: such an announcement is passed over.
bool ReadAirlockVectors(const VESSEL& ship, ATTACHMENTHANDLE point, AirlockVectors* out);

// The record of the module-wide table at `index`, or null outside 0 to 99.
AirlockRecord* AirlockAt(int index);

// Index of a record that no live ship holds, searched from nextAirlockIndex
// on; -1 when every record is held. A record is held while its owner is set
// and its ship is still in the simulation with the same interface.
int FindFreeAirlock(const void* claimant);

// True while `handle` names a vessel of the simulation.
bool IsLiveVessel(OBJHANDLE handle);

// Every record forgets the crew vessel still to finish or delete under the
// handle of a vessel the module has just created (eva.cpp).
void ForgetGoneCrewVessel(OBJHANDLE created);
// A ship leaving the simulation hands the crew vessels its record still has
// to see to (one to finish, an emptied hand-over to delete) to the record of
// another ship still there, which does so at its scans; with none, they stay
// as the host keeps them.
void PassOnCrewVesselsToSeeTo(AirlockRecord& leaving);
