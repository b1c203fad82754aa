// The Vorkel vessel class: a small surface mining vehicle with a rock tank, one
// cargo slot and one seat (a class file may give it more: "Seats",
// "CargoSlots"). The host creates one object per vessel of the class through
// the module entries and drives it through the VESSEL2 callbacks.
//
// Every member receives its start value in clbkSetClassCaps, which the host
// calls before any other callback; the constructor only gives them defined
// zero values. The callbacks are spread over one file per concept:
//   setup.cpp          class set-up, visual and cockpit callbacks
//   hud.cpp            the four HUD message lines
//   ore_tank.cpp       rock tank and rock cargo production
//   post_step.cpp      the time step, in its fixed order
//   scenario_state.cpp the vessel's scenario block
//   kept_lines.cpp     manager lines kept for writing back
//   key_commands.cpp   buffered keys
//   crew_display.cpp   crew figure, arrivals and the EVA key
#pragma once

#include <cstdint>

#include "cargo/cargo_manager.h"
#include "crew/crew_manager.h"
#include "host/api.h"
#include "vessel/kept_lines.h"
#include "vessel/message_line.h"

// A full rock tank, percent: refilling and mining stop there.
const double kFullTank = 100;
// The ship's meshes: 0 the vehicle, 1 the seated crew figure; cargo slots use
// theirs from kCargoMeshBase on.
const UINT kVehicleMesh = 0;
const UINT kCrewFigureMesh = 1;
static_assert(kCrewFigureMesh < kCargoMeshBase, "the crew figure is no cargo mesh");

class Vorkel : public VESSEL2 {
 public:
  Vorkel(OBJHANDLE hVessel, int flightModel);
  ~Vorkel() override;

  // VESSEL2 callbacks, in the host's table order.
  void clbkSetClassCaps(HostConfig* cfg) override;
  void clbkSaveState(FILEHANDLE scn) override;
  void clbkLoadStateEx(FILEHANDLE scn, void* status) override;
  void clbkPostStep(double simt, double simdt, double mjd) override;
  void clbkVisualCreated(VISHANDLE vis, int refcount) override;
  void clbkDrawHUD(int mode, const HUDPAINTSPEC* hps, HDC hDC) override;
  int clbkConsumeBufferedKey(DWORD key, bool down, char* kstate) override;
  bool clbkLoadGenericCockpit() override;
  bool clbkLoadPanel(int id) override;
  bool clbkLoadVC(int id) override;

  // One rock cargo production attempt: the production key and autospawn.
  void ProduceRockCargo();

  // ---- data, in this order; see the comments for units and "none" values
  CargoManager cargo;      // cargo slots and cargo vessels
  MessageLine rockLine;    // HUD row 18: ore and rock messages
  MessageLine cargoLine;   // HUD row 12: controls text, cargo messages; never goes dark
  MessageLine statusLine;  // HUD row 21: status text of every step
  int32_t selectedSlot;    // slot of the grapple and release keys; -1 = the manager picks
  double oreLevel;         // rock tank, percent, normally 0 to 100
  int32_t offsetIndex;     // next release offset, 0 to 5
  double refillRate;       // tank refill, percent per simulated second
  int64_t releaseTime;     // whole simulation second from which slot 0's cargo is set down
  int64_t stepTime;        // whole simulation seconds of the latest step; 0 before the first
  int64_t nextSpawnTime;   // whole simulation second of the next automatic production
  uint8_t autospawn;       // 1 = automatic production on; any other value = off
  int32_t spawnInterval;   // copy of spawnTime taken at every step, s
  int32_t spawnTime;       // seconds between automatic productions
  // False until nextSpawnTime was set, by the key that switched autospawn on
  // or by the first step that finds it on (as a loaded scenario leaves it).
  bool spawnScheduled;
  // False until the vessel's first step has set stepTime. A vessel is made or
  // loaded at whatever time the clock reads, so a production before its first
  // step takes the clock's whole second instead.
  bool stepSeen;
  CrewManager crew;        // crew roster, airlock, EVA, transfer
  int32_t selectedMember;  // roster index that the EVA key sends out
  MessageLine crewLine;    // HUD row 15: crew messages
  // Virtual-cockpit HUD record registered by clbkLoadVC. The vehicle's meshes
  // carry no HUD surface, so the record names none (mesh and group -1) and
  // places a zero-sized HUD at the vessel's origin.
  VCHUDSPEC vcHud;
  // Crew and cargo lines of the loaded block that no manager took, written
  // back after the crew manager's lines and after the cargo line.
  KeptLines keptCrewLines;
  KeptLines keptCargoLines;

 private:
  // Post-step stages (ore_tank.cpp, crew_display.cpp).
  void ShowStatus();
  void RefillTank(double simdt);
  void RunAutospawn(double simt);
  void ReleaseDueCargo();
  int64_t ProductionSecond() const;
  void ShowCrewFigure();
  void ReportArrivals();

  // Key actions (key_commands.cpp, crew_display.cpp).
  void ToggleAutospawn();
  void MineOre();
  void ReportCargo();
  void GrappleCargo();
  void ReleaseCargo();
  void SendCrewMemberOut();

  // Scenario keys and kept lines (scenario_state.cpp).
  void ReadOwnKey(const char* line);
  void KeepManagerLine(const char* line);
};
