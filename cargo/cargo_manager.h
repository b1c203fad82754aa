// The vessel's client for the UCGO cargo add-on: up to 40 cargo slots, each
// holding at most one cargo unit, shown as an extra mesh of the ship and
// counted into the ship's empty mass. Units come aboard by name (from their
// definition file), from a scenario line or by grappling a loose unit, and
// leave as vessels of their own.
//
// Everything runs on the simulator's thread; there are no locks.
#pragma once

#include <cstdint>

#include "host/api.h"

// Number of slots a manager can hold.
const int kCargoSlotCount = 40;
// The ship's mesh index of slot 0; slot s uses 24 + s, so 24 to 63 are cargo.
const int kCargoMeshBase = 24;
// Field sizes of a slot, with terminator.
const int kCargoDescriptionSize = 32;
const int kCargoNameSize = 255;
const int kCargoPrefixSize = 21;
// Longest text of a vessel class name kept for a grapple candidate.
const int kCargoClassNameSize = 255;
static_assert(kCargoMeshBase + kCargoSlotCount - 1 == 63, "cargo meshes are 24 to 63");

// Heaviest unit a slot takes, kg: a definition, a grappled unit's own mass and
// a scenario entry give no more. Units of exactly 0 kg or of this mass sit in
// their slot but are left out of the counted mass.
const double kCargoUnitMassMax = 10000;
// Limits the setters accept, and the defaults Init gives.
const double kCargoMassLimitMax = 10000000;     // kg
const double kDefaultCargoMassLimit = 1000000;  // kg
const int kGrappleRangeMin = 3;                 // m
const int kGrappleRangeMax = 10000;             // m; no grapple search looks farther
const int kDefaultGrappleRange = 50;            // m

// Result codes shared by stowing, grappling and releasing.
const int kCargoDone = 1;
const int kCargoNothing = 0;
const int kCargoMassRefused = -1;    // outside 0..10000 kg or over maxCargoMass
const int kCargoBadConfig = -2;      // inactive, bad slot, incomplete definition, no mesh
const int kCargoSlotOccupied = -3;   // grapple into an occupied slot
const int kCargoDoorClosed = -4;     // grapple into a closed slot
const int kCargoShipFull = -5;       // grapple with slot -1 and no open empty slot
const int kCargoGrappleFailed = -6;  // the host kept the loose unit, which stays loose
// Releases that leave the unit aboard for a reason the pilot can act on.
const int kCargoNotCreated = -7;     // the host made no vessel of the unit's class
const int kCargoNoReleaseName = -8;  // every release name of the unit's prefix is taken

// setupMark values: any fixed value a zeroed manager does not hold, and that
// value plus one once a slot was declared after Init.
const uint32_t kCargoInitialisedMark = 0x55434730u;
const uint32_t kCargoReadyMark = kCargoInitialisedMark + 1;

struct CargoSlot {
  int32_t declared;                         // 1 = declared by the vessel; 0 = not in use
  int32_t occupied;                         // 1 = a unit is aboard; only in a declared slot
  int32_t doorOpen;                         // 1 (default) open; 0 closed: no grapple, no release
  VECTOR3 position;                         // ship frame, m: mesh offset, flight release point
  VECTOR3 releasePoint;                     // ship frame, m: ground release point
  VECTOR3 rotation;                         // unit relative to the ship, degrees about x, y, z
  char description[kCargoDescriptionSize];  // UcDescription, at most 29 characters
  double mass;                              // kg
  char cargoName[kCargoNameSize];           // definition file name without ".cfg"
  char namePrefix[kCargoPrefixSize];        // ucForceName, at most 7 characters; "" = "CARG"
  int32_t meshMode;                         // mesh visibility mode; default 1
};

// The nearest loose unit found by a grapple search.
struct CargoCandidate {
  double distance;                      // m, ship centre to unit centre
  double mass;                          // kg, the unit's current mass
  char className[kCargoClassNameSize];  // the unit's vessel class name
  OBJHANDLE handle;                     // the unit
  VESSEL* unitVessel;                   // its interface
};

class CargoManager {
 public:
  CargoManager();  // zeroed: inactive, setupMark 0, noticeEnd -1, all slots undeclared

  // Set-up, limits and queries (cargo_manager.cpp).
  int Init(OBJHANDLE ship);
  void DeclareCargoSlot(int slot, VECTOR3 position, VECTOR3 rotation);
  void SetCargoMassLimit(double kg);
  void SetGrappleRange(int metres);
  void SetReleaseOffset(VECTOR3 base);
  void SetSlotMeshMode(int slot, int mode);
  double TotalCargoMass() const;
  int CargoCount() const;
  int SlotContentState(int slot) const;
  void OnVisualCreated(VISHANDLE visual);

  // Scenario line "UCGO @@..." (scenario_line.cpp).
  void SaveToScenario(FILEHANDLE scn);
  int ParseScenarioLine(char* line);

  // Stowing by name (stow.cpp). StowNamedCargo takes slot -1 = first free.
  int StowNamedCargo(const char* name, int slot);
  int StowCargo(const char* name, int slot);

  // Release as a vessel of its own (release.cpp); slot -1 = first releasable.
  // kCargoDone, kCargoNothing (nothing to release), or kCargoNotCreated /
  // kCargoNoReleaseName when the unit stays aboard for that reason.
  int ReleaseSlotCargo(int slot);

  // Grapple the nearest loose unit (grapple.cpp); slot -1 = first open empty.
  int GrappleNearestCargo(int slot);

  // Debug-line notice, once per time step (addon_notice.cpp).
  void ShowAddonNotice(const char* kindName);

  // Internal operations shared by the files above.
  void ResetSlot(int slot);
  void ResetSlotContent(int slot);  // empty: no unit, mass 0, texts emptied
  void SyncBaseEmptyMass();
  void RecountCargo();
  // Counted mass (recount rule) of every slot but `slot` (-1 = all); `count` gets their number.
  double CountedMassExcept(int slot, int* count) const;
  void ApplySlotMeshRotation(int slot, VISHANDLE visual);
  bool FindNearestCargo(CargoCandidate& found);
  int ReleaseOnGround(int slot, const char* name, const char* className);
  int ReleaseInFlight(int slot, const char* name, const char* className, VESSELSTATUS& vs);
  bool ChooseReleaseName(int slot, char* name, int size) const;
  void FinishRelease(int slot);
  char* RestoreEntry(char* from);  // one "@@" entry of a cargo line
  bool IsReady() const { return active == 1 && setupMark == kCargoReadyMark; }

  CargoSlot slots[kCargoSlotCount];  // slots 0 to 39
  int32_t active;                    // 1 = the add-on is installed and the manager works
  double grappleRange;               // m; kDefaultGrappleRange after Init
  int32_t cargoCount;                // units aboard (recount rule)
  double baseEmptyMass;              // ship's empty mass without cargo, kg; -1 = not synced
  double totalCargoMass;             // kg aboard (recount rule)
  double maxCargoMass;               // kg; kDefaultCargoMassLimit after Init
  OBJHANDLE vesselHandle;            // the ship
  VESSEL* vessel;                    // the ship's interface
  double noticeEnd;                  // system time s when the notice ends; -1 = none
  uint32_t setupMark;                // kCargoInitialisedMark / kCargoReadyMark / other
};
