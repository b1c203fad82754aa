// Class set-up of the vessel and the cockpit callbacks.
#include "host/api.h"
#include "vessel/vorkel.h"

namespace {

// Set-up constants of the vehicle.
const double kVesselSize = 5;          // m
const double kVesselEmptyMass = 2000;  // kg, without crew and cargo
const VECTOR3 kCameraOffset = {1.7, 1.8, -0.2};
const VECTOR3 kTouchdown[3] = {{0, -0.00001, 2}, {-1, -0.00001, -1.5}, {1, -0.00001, -1.5}};
const VECTOR3 kCrewFigureShift = {1.7, 1.17, -0.2};

const char kControlsText[] =
    "Controls: SHF+C = grapple/release, 4 Toggle Autospawn of rock cargo, 6 Mine ore, 7 produce "
    "ore cargo.";

// Crew set-up: the airlock box around the vehicle (m), the EVA exit point at
// the seat, and the seats: one, or what the class file's "Seats" gives.
const int kAirlockDoorOpen = 1;
const float kAirlockBox[6] = {-3, 3, 0, 4, -7, 7};  // xMin, xMax, yMin, yMax, zMin, zMax
const VECTOR3 kEvaPosition = {1.7, 1.2, -0.2};
const VECTOR3 kEvaRotation = {0, 0, 0};
const char kSeatsItem[] = "Seats";
const int kDefaultSeats = 1;

// Cargo set-up: the slots, one or what the class file's "CargoSlots" gives,
// the limits, and the slot mesh mode (the calls for undeclared slots are
// ignored by the manager). Slot 0 sits under the vehicle; the others follow
// it towards the back in rows of four along the vehicle's length, each
// further row of four stacked one slot height above the last.
const char kCargoSlotsItem[] = "CargoSlots";
const int kDefaultCargoSlots = 1;
const VECTOR3 kSlot0Position = {0, 0, 1.65};
const double kSlotPitch = 1.1;      // m between slots along the length (-z)
const double kSlotRowHeight = 0.9;  // m between stacked rows (+y)
const int kSlotsPerRow = 4;
const VECTOR3 kSlotRotation = {0, 0, 0};
const double kCargoMassLimit = 10000000;  // kg
const int kGrappleRange = 50;             // m
const int kSlotMeshMode = 3;
const int kSlotMeshModeSlots = 6;

// The class file's whole number `item` when it lies in [min, max]; else,
// missing, malformed or out of range, the vehicle's own `fallback`.
int ClassNumber(HostConfig* cfg, const char* item, int min, int max, int fallback) {
  int value = fallback;
  if (!cfg || !oapiReadItem_int(cfg, item, value)) return fallback;
  return value >= min && value <= max ? value : fallback;
}

VECTOR3 SlotPosition(int slot) {
  return _V(kSlot0Position.x, kSlot0Position.y + kSlotRowHeight * (slot / kSlotsPerRow),
            kSlot0Position.z - kSlotPitch * (slot % kSlotsPerRow));
}

VCHUDSPEC NoVcHud() {
  VCHUDSPEC hud;
  hud.nmesh = -1;
  hud.ngroup = -1;
  hud.hudcnt = VECTOR3{0, 0, 0};
  hud.size = 0;
  return hud;
}

}  // namespace

Vorkel::Vorkel(OBJHANDLE hVessel, int flightModel)
    : VESSEL2(hVessel, flightModel),
      selectedSlot(0),
      oreLevel(0),
      offsetIndex(0),
      refillRate(0),
      releaseTime(0),
      stepTime(0),
      nextSpawnTime(0),
      autospawn(0),
      spawnInterval(0),
      spawnTime(0),
      spawnScheduled(false),
      stepSeen(false),
      selectedMember(0),
      vcHud(NoVcHud()) {}

Vorkel::~Vorkel() = default;

void Vorkel::clbkSetClassCaps(HostConfig* cfg) {
  oreLevel = 0;
  refillRate = 0.5;
  offsetIndex = 0;
  autospawn = 0;
  spawnInterval = 0;
  spawnTime = 300;
  releaseTime = 0;
  stepTime = 0;
  nextSpawnTime = 0;
  spawnScheduled = false;
  stepSeen = false;
  vcHud = NoVcHud();
  keptCrewLines.Clear();
  keptCargoLines.Clear();

  // Crew set-up point; the results are the crew manager's to report.
  crew.Init(GetHandle());
  crew.DefineAirlockBox(kAirlockDoorOpen, kAirlockBox[0], kAirlockBox[1], kAirlockBox[2],
                        kAirlockBox[3], kAirlockBox[4], kAirlockBox[5]);
  crew.SetEvaPlacement(kEvaPosition, kEvaRotation);
  crew.SetSeatCount(ClassNumber(cfg, kSeatsItem, 1, kMaxCrew, kDefaultSeats));

  crewLine.Clear();
  selectedMember = 0;

  // Cargo set-up point; the results are the cargo manager's to report.
  cargo.Init(GetHandle());
  int slots = ClassNumber(cfg, kCargoSlotsItem, 1, kCargoSlotCount, kDefaultCargoSlots);
  for (int slot = 0; slot < slots; ++slot)
    cargo.DeclareCargoSlot(slot, SlotPosition(slot), kSlotRotation);
  cargo.SetCargoMassLimit(kCargoMassLimit);
  cargo.SetGrappleRange(kGrappleRange);
  int meshModeSlots = slots > kSlotMeshModeSlots ? slots : kSlotMeshModeSlots;
  for (int slot = 0; slot < meshModeSlots; ++slot) cargo.SetSlotMeshMode(slot, kSlotMeshMode);

  cargoLine.Clear();
  rockLine.Clear();
  statusLine.Clear();
  selectedSlot = -1;
  cargoLine.Show(kControlsText);

  SetSize(kVesselSize);
  SetEmptyMass(kVesselEmptyMass);
  SetCameraOffset(kCameraOffset);
  SetTouchdownPoints(kTouchdown[0], kTouchdown[1], kTouchdown[2]);
  AddMesh("kv_OstrumUnpacked");  // becomes mesh 0, the vehicle
  AddMesh("UMmu/UMmu");          // becomes mesh 1, the seated crew figure
  ShiftMesh(kCrewFigureMesh, kCrewFigureShift);
  SetMeshVisibilityMode(kVehicleMesh, MESHVIS_ALWAYS);
  SetMeshVisibilityMode(kCrewFigureMesh, MESHVIS_NEVER);  // until someone is aboard
}

void Vorkel::clbkVisualCreated(VISHANDLE vis, int /*refcount*/) {
  cargo.OnVisualCreated(vis);
}

bool Vorkel::clbkLoadGenericCockpit() {
  SetCameraDefaultDirection(VECTOR3{-0.5, -0.5, 0});
  oapiSetDefNavDisplay(0);
  oapiSetDefRCSDisplay(0);
  return false;
}

bool Vorkel::clbkLoadPanel(int /*id*/) {
  return true;
}

bool Vorkel::clbkLoadVC(int /*id*/) {
  SetCameraDefaultDirection(VECTOR3{0, -0.5, -0.5});
  oapiVCRegisterHUD(&vcHud);
  return false;
}
