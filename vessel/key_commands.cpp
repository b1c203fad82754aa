// Buffered keys of the vessel: mining, rock cargo, autospawn, cargo report,
// grapple and release. The EVA key E is in crew_display.cpp.
#include "vessel/key_commands.h"

#include "base/vessel_list_moment.h"
#include "host/api.h"
#include "vessel/vorkel.h"
#include "vessel/whole_seconds.h"

namespace {

bool IsDown(const char* kstate, DWORD scanCode) {
  return (static_cast<unsigned char>(kstate[scanCode]) & 0x80u) != 0;
}

bool ShiftDown(const char* kstate) {
  return IsDown(kstate, OAPI_KEY_LSHIFT) || IsDown(kstate, OAPI_KEY_RSHIFT);
}

bool CtrlDown(const char* kstate) {
  return IsDown(kstate, OAPI_KEY_LCONTROL) || IsDown(kstate, OAPI_KEY_RCONTROL);
}

// In percent of the tank: two presses mine the 20 that one rock cargo unit takes.
const double kMinedPerKey = 10;

}  // namespace

// The order of the checks decides the result. Ctrl is refused first, so Ctrl+Shift+C gives None; C
// comes before the general Shift refusal because it alone has a shifted meaning, so Shift+C
// releases while Shift+6 gives None.
KeyCommand DecodeKey(DWORD key, bool down, const char* kstate) {
  if (!down) return KeyCommand::None;
  const bool shift = ShiftDown(kstate);
  const bool ctrl = CtrlDown(kstate);
  if (ctrl) return KeyCommand::None;
  if (key == OAPI_KEY_C) return shift ? KeyCommand::ReleaseCargo : KeyCommand::GrappleCargo;
  if (shift) return KeyCommand::None;
  switch (key) {
    case OAPI_KEY_4:
      return KeyCommand::ToggleAutospawn;
    case OAPI_KEY_6:
      return KeyCommand::MineOre;
    case OAPI_KEY_7:
      return KeyCommand::ProduceCargo;
    case OAPI_KEY_8:
      return KeyCommand::ReportCargo;
    case OAPI_KEY_E:
      return KeyCommand::SendCrewOut;
    default:
      return KeyCommand::None;
  }
}

int Vorkel::clbkConsumeBufferedKey(DWORD key, bool down, char* kstate) {
  // Runs before decoding, so releases and keys that are not the vessel's enter the phase too.
  EnterFramePhase(FramePhase::Keys);
  switch (DecodeKey(key, down, kstate)) {
    case KeyCommand::ToggleAutospawn:
      ToggleAutospawn();
      return 0;  // acted on, yet left to the host as well
    case KeyCommand::MineOre:
      MineOre();
      return 1;
    case KeyCommand::ProduceCargo:
      ProduceRockCargo();
      return 1;
    case KeyCommand::ReportCargo:
      ReportCargo();
      return 1;
    case KeyCommand::SendCrewOut:
      SendCrewMemberOut();
      return 1;
    case KeyCommand::GrappleCargo:
      GrappleCargo();
      return 1;
    case KeyCommand::ReleaseCargo:
      ReleaseCargo();
      return 1;
    case KeyCommand::None:
      break;
  }
  return 0;
}

void Vorkel::ToggleAutospawn() {
  // A value other than 1 counts as off and is switched on below.
  if (autospawn == 1) {
    autospawn = 0;
    rockLine.Show("Autospawn disabled");
    return;
  }
  autospawn = 1;
  rockLine.Show("Autospawn enabled");
  // The first automatic attempt comes one interval after switching on. The
  // interval is spawnTime: spawnInterval is its copy taken by every step and
  // still 0 before the first one, which would make the attempt at once.
  nextSpawnTime = WholeSeconds(oapiGetSimTime() + spawnTime);
  // While this is false, RunAutospawn sets a first time of its own, which would replace the one
  // just set.
  spawnScheduled = true;
}

void Vorkel::MineOre() {
  // Written as a negated comparison, so a level that is not a number is refused as well.
  if (!(oreLevel < kFullTank)) {
    rockLine.Show("Rock Processors Full.");
    return;
  }
  oreLevel += kMinedPerKey;
  // A press at 5 below full gains 5, not 10, so the message shows a full tank at most.
  if (oreLevel > kFullTank) oreLevel = kFullTank;
  rockLine.ShowFormatted("Rock mined. Rock tanks at %.0f%%", oreLevel);
}

void Vorkel::ReportCargo() {
  cargoLine.ShowFormatted("%i cargos aboard. Total cargos weight: %.0fkg ", cargo.CargoCount(),
                          cargo.TotalCargoMass());
}

// The texts are sentence parts that callers put after their own words. Null lets the caller
// decide: ReleaseCargo shows a general message, while ReleaseDueCargo shows nothing.
const char* ReleaseRefusalReason(int result) {
  switch (result) {
    case kCargoNotCreated:
      return "the simulator did not create it";
    case kCargoNoReleaseName:
      return "every name for it is taken";
    default:
      return nullptr;
  }
}

// 1 is the only success; 0 and the negative codes are refusals, and GrappleCargo shows the text
// either way.
const char* GrappleResultText(int result) {
  switch (result) {
    case 1:
      return "Cargo grappled";
    case 0:
      return "No cargo in range";
    case -1:
      return "cargo exceed maximum mass";
    case -2:
      return "bad config, mesh not found or slot not declared";
    case -3:
      return "Can't grapple cargo, slot not empty";
    case -4:
      return "Can't grapple cargo,doors closed ";
    case -5:
      return "Can't grapple cargo,Ship full";
    default:
      return "Misc error Unable to grapple cargo";
  }
}

void Vorkel::GrappleCargo() {
  cargoLine.Show(GrappleResultText(cargo.GrappleNearestCargo(selectedSlot)));
}

// Works on selectedSlot, unlike the production and timed releases, which let the manager pick. A
// result with a known reason is shown with it; the rest get the general text, whose question mark
// leaves the cause open.
void Vorkel::ReleaseCargo() {
  int result = cargo.ReleaseSlotCargo(selectedSlot);
  if (result == kCargoDone) {
    cargoLine.Show("Cargo released");
  } else if (const char* reason = ReleaseRefusalReason(result)) {
    cargoLine.ShowFormatted("Cargo not released: %s", reason);
  } else {
    cargoLine.Show("Cargo not released (empty slot, no cargo aboard?)");
  }
}
