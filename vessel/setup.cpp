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
// the seat, and the one seat.
const int kAirlockDoorOpen = 1;
const float kAirlockBox[6] = {-3, 3, 0, 4, -7, 7};  // xMin, xMax, yMin, yMax, zMin, zMax
const VECTOR3 kEvaPosition = {1.7, 1.2, -0.2};
const VECTOR3 kEvaRotation = {0, 0, 0};
const int kSeats = 1;

// Cargo set-up: slot 0 under the vehicle, the limits, and the slot mesh mode
// (the calls for the undeclared slots 1 to 5 are ignored by the manager).
const VECTOR3 kSlot0Position = {0, 0, 1.65};
const VECTOR3 kSlot0Rotation = {0, 0, 0};
const double kCargoMassLimit = 10000000;  // kg
const int kGrappleRange = 50;             // m
const int kSlotMeshMode = 3;
const int kSlotMeshModeSlots = 6;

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

void Vorkel::clbkSetClassCaps(HostConfig* /*cfg*/) {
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
  crew.SetSeatCount(kSeats);

  crewLine.Clear();
  selectedMember = 0;

  // Cargo set-up point; the results are the cargo manager's to report.
  cargo.Init(GetHandle());
  cargo.DeclareCargoSlot(0, kSlot0Position, kSlot0Rotation);
  cargo.SetCargoMassLimit(kCargoMassLimit);
  cargo.SetGrappleRange(kGrappleRange);
  for (int slot = 0; slot < kSlotMeshModeSlots; ++slot) cargo.SetSlotMeshMode(slot, kSlotMeshMode);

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
