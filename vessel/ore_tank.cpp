// The rock tank and rock cargo production: the tank fills over time, twenty
// percent of it become one "CargoRock" unit in the cargo slot, and the unit is
// set down beside the vehicle 10 s later, at six places in turn.
#include "host/api.h"
#include "vessel/key_commands.h"
#include "vessel/vorkel.h"
#include "vessel/whole_seconds.h"

namespace {

const double kRockPerUnit = 20;  // percent of the tank in one rock cargo unit
const int kReleaseDelay = 10;    // s from production to setting the unit down
const int kAnySlot = -1;         // lets the cargo manager pick the slot
const char kRockCargoName[] = "CargoRock";

// Where successive units are set down, vessel frame, m; taken in index order.
const int kReleaseOffsetCount = 6;
const VECTOR3 kReleaseOffsets[kReleaseOffsetCount] = {
    {2.0, 0, 3.3}, {2.0, 0, 4.8}, {0.5, 0, 3.3}, {0.5, 0, 4.8}, {3.5, 0, 3.3}, {3.5, 0, 4.8},
};

}  // namespace

void Vorkel::ProduceRockCargo() {
  cargo.SetReleaseOffset(kReleaseOffsets[offsetIndex % kReleaseOffsetCount]);
  if (oreLevel < kRockPerUnit) {
    rockLine.Show("Not enough rock mined.");
    return;
  }
  int stowed = cargo.StowNamedCargo(kRockCargoName, kAnySlot);
  if (stowed != kCargoDone) {
    rockLine.Show("No free cargo slots.");
    // Setting a unit down frees its slot for the new one.
    int released = cargo.ReleaseSlotCargo(kAnySlot);
    if (released == kCargoDone) {
      stowed = cargo.StowNamedCargo(kRockCargoName, kAnySlot);
    } else if (const char* reason = ReleaseRefusalReason(released)) {
      rockLine.ShowFormatted("No free cargo slots: the unit aboard stays, %s.", reason);
    }
  }
  if (stowed == kCargoDone) {
    oreLevel -= kRockPerUnit;
    rockLine.Show("Rock cargo produced.");
    releaseTime = WholeSecondsAfter(ProductionSecond(), kReleaseDelay);
  }
  offsetIndex = (offsetIndex + 1) % kReleaseOffsetCount;
}

// The whole second a production belongs to: the latest step's, the one the
// keys of a step see; before the vessel's first step, the clock's.
int64_t Vorkel::ProductionSecond() const {
  return stepSeen ? stepTime : WholeSeconds(oapiGetSimTime());
}

void Vorkel::ShowStatus() {
  statusLine.ShowFormatted(autospawn == 1 ? "Status: Autospawn enabled. Rock tanks at %.0f%%"
                                          : "Status: Autospawn disabled. Rock tanks at %.0f%%",
                           oreLevel);
}

void Vorkel::RefillTank(double simdt) {
  if (oreLevel < kFullTank) oreLevel += refillRate * simdt;
  // Also cuts a level above full that a scenario loaded.
  if (oreLevel > kFullTank) oreLevel = kFullTank;
}

void Vorkel::RunAutospawn(double simt) {
  if (autospawn == 1 && !spawnScheduled) {
    // Switched on by the scenario: as after switching on by key, the first
    // attempt comes one interval after the first step that sees it (in this
    // very step only when the interval is 0 or less).
    nextSpawnTime = WholeSeconds(simt + spawnInterval);
    spawnScheduled = true;
  }
  if (stepTime >= nextSpawnTime && autospawn == 1) {
    ProduceRockCargo();
    // The next attempt comes one interval later, whether this one succeeded or not.
    nextSpawnTime = WholeSeconds(simt + spawnInterval);
  }
}

void Vorkel::ReleaseDueCargo() {
  // Any unit in slot 0 is set down once its time has come: produced, grappled
  // or loaded with the scenario. A failed release is tried again next step.
  if (cargo.SlotContentState(0) == 1 && stepTime >= releaseTime) {
    int released = cargo.ReleaseSlotCargo(kAnySlot);
    if (released == kCargoDone) {
      statusLine.Show("Rock cargo released.");
    } else if (const char* reason = ReleaseRefusalReason(released)) {
      // Shown in place of the status at every step the unit stays aboard.
      statusLine.ShowFormatted("Cargo not set down: %s.", reason);
    }
  }
}
