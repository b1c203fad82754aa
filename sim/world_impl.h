// The inside of sim::World: every record of the simulated world and the
// operations that the World face, the VESSEL methods and the oapi functions
// share. Internal to the host library.
#pragma once

#include <chrono>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "sim/class_file.h"
#include "sim/exact_clock.h"
#include "sim/module_loader.h"
#include "sim/name_index.h"
#include "sim/objects.h"
#include "sim/record_arena.h"
#include "sim/world.h"

// A scenario file being read (a vessel block handed to clbkLoadStateEx) or
// written (clbkSaveState).
struct HostScenario {
  bool writing = false;
  std::string path;  // file, for messages
  // reading
  std::vector<std::string> lines;  // the block's lines, leading blanks removed
  std::vector<int> lineNumbers;    // file line number of each
  size_t next = 0;                 // index of the next line to hand out
  std::string current;             // buffer of the line handed out last
  int currentLine = 0;             // its file line number, 0 before the first
  // writing
  std::string* out = nullptr;  // text the lines are appended to
};

namespace sim {

// Gravitational constant, m^3 / (kg s^2).
constexpr double kGravity = 6.67430e-11;

// Default vessel state of a scenario block without standard lines: landed at
// longitude 0, latitude 0, heading 0 on the body.
VESSELSTATUS2 DefaultStatus(Body* body);
VESSELSTATUS2 StatusFromV1(const VESSELSTATUS& s);

struct World::Impl {
  World* self = nullptr;
  WorldConfig config;
  RecordStore store;          // every record of this world: body, vessels, meshes
  Body* body = nullptr;       // in `store`
  std::vector<Vessel*> live;  // live vessels, creation order
  NameIndex names;            // live objects by name, letter case ignored
  ClassFileCache classFiles;  // class files, each parsed once while unchanged
  std::map<std::string, std::unique_ptr<LoadedModule>> modules;  // by lower-case name
  std::vector<HostMesh*> meshes;                                 // loaded templates, in `store`
  std::map<std::string, HostMesh*> meshCache;                    // by lower-case name
  std::set<const HostScenario*> scenarios;                       // open scenario handles
  long nextSerial = 1;

  // focus and time
  Vessel* focus = nullptr;
  Vessel* reportedFocus = nullptr;  // focus last reported as a "focus" event
  ExactClock simClock;              // simulation time, s
  double simStep = 0;               // length of the last step, s; 0 before the first
  ExactClock sysClock;              // s since the world began (stepped unless realtime)
  std::chrono::steady_clock::time_point started;
  std::mt19937 rng;

  // debug line and HUD
  char debug[OAPI_DEBUG_STRING_SIZE] = {0};
  std::string reportedDebug;  // debug line last reported
  bool hudOn = true;
  std::vector<HudText> hudDraw;  // buffer of the draw under way
  HudRows hudRows;               // buffer of a vessel's rows in Report

  // keys waiting for the next step
  struct PendingKey {
    std::string label;
    DWORD key;
    std::vector<DWORD> modifiers;
  };
  std::vector<PendingKey> keys;

  // injected faults
  struct Fault {
    FaultKind kind;
    int count;
    std::string pattern;
  };
  std::vector<Fault> faults;

  // the scenario's description (BEGIN_DESC), as loaded; a save writes it back
  std::vector<std::string> description;
  bool hasDescription = false;
  std::vector<UntakenLine> untakenLines;  // of the last load

  // transcript
  EventList events;
  bool quiet = false;  // true while a scenario loads: its vessels are no news
  // True while the world ends: the name index is gone (a lookup then scans
  // the objects still alive), so that ending a vessel does not touch it.
  bool ending = false;

  // scenario loading: docks named by DOCKINFO lines, made once all vessels exist
  struct PendingDock {
    Vessel* vessel;
    int port;
    int otherPort;
    std::string other;
    std::string where;  // "file:line" for messages
  };
  std::vector<PendingDock> pendingDocks;
  std::string parseError;           // first malformed standard line of the scenario being read
  HostScenario* reading = nullptr;  // the block being handed to clbkLoadStateEx

  // cockpit settings the module hands over (kept, not acted on)
  int defNavDisplay = 0;
  int defRcsDisplay = 0;
  VCHUDSPEC vcHud{-1, -1, {0, 0, 0}, 0};
  bool vcHudRegistered = false;
  int mfdMode[2] = {0, 0};

  // ----------------------------------------------------------- lookups
  // A body or vessel of this world, else null.
  HostObject* Object(const void* h) const {
    HostObject* o = store.Find(h);
    return o && o->kind != HostObject::Kind::Mesh ? o : nullptr;
  }
  // A vessel of this world, alive or not.
  Vessel* AnyVessel(const void* h) const {
    HostObject* o = store.Find(h);
    return o && o->kind == HostObject::Kind::Vessel ? static_cast<Vessel*>(o) : nullptr;
  }
  // A live vessel, else null.
  Vessel* LiveVessel(const void* h) const {
    Vessel* v = AnyVessel(h);
    CheckNotStale(v);
    return v && v->alive ? v : nullptr;
  }
  // With trapStaleHandles, a handle of a deleted object passed in by a
  // caller ends the process (sim/world.cpp).
  void CheckNotStale(const HostObject* o) const {
    if (o && !o->alive && config.trapStaleHandles && !ending) TrapStaleHandle(*o);
  }
  [[noreturn]] void TrapStaleHandle(const HostObject& o) const;
  HostObject* FindObject(const char* name) const;  // live object, letter case ignored
  HostObject* FindObject(const std::string& name) const { return FindObject(name.c_str()); }

  // ---------------------------------------------------------- creation
  // Builds a vessel. State from `status`, or from the scenario block `block`
  // through clbkLoadStateEx. `useFaults`: an injected Create fault counts.
  Vessel* Create(const std::string& name, const std::string& className, const VESSELSTATUS2* status,
                 HostScenario* block, bool useFaults, std::string* error);
  void ApplyClassFile(Vessel& v, const ClassFile& cf, bool generic);
  void ApplyStatus(Vessel& v, const VESSELSTATUS2& s);
  void CreateVisual(Vessel& v);
  LoadedModule* Module(const std::string& name, std::string& error);

  // ---------------------------------------------------------- deletion
  struct Deletion {
    Vessel* vessel;
    Vessel* alternative;  // focus target if it had the focus
  };
  std::vector<Deletion> deletions;
  bool QueueDeletion(Vessel& v, Vessel* alternative);
  void CarryOutDeletions();
  // Ends the vessel (its object, links and parts) and retires its record;
  // the caller takes it out of `live`.
  void Destroy(Vessel& v);
  // The record of a vessel that is gone: retired, or kept for the next
  // creation when handles are reused.
  void GiveUpRecord(Vessel& v);
  // Room for a new vessel record: the most recently given-up one when
  // handles are reused, else a fresh one; null when none can be had.
  Vessel* NewVesselRecord();
  std::vector<Vessel*> reusable;  // records given up, oldest first

  // ------------------------------------------------------------ meshes
  MESHHANDLE LoadMesh(const std::string& name);  // null if missing or malformed

  // ------------------------------------------------------------- steps
  bool Step(double dt);  // false: past the clock's range, nothing done
  double SimTime() const { return simClock.Seconds(); }
  void DeliverKeys();
  void Integrate(Vessel& v, double dt);
  void DrawHud();
  void Report();
  void ReportRowChanges(const Vessel& v, const HudRows& before, const HudRows& now);

  // -------------------------------------------------------------- misc
  // A new event about `vessel`, for the caller to fill in; null while the
  // world is quiet (a scenario loads).
  Event* Emit(EventKind kind, std::string_view vessel);
  bool ConsumeFault(FaultKind kind, const std::string& subject);
  bool Dock(Vessel& a, int pa, Vessel& b, int pb, std::string* error);
  bool Undock(Vessel& a, int pa, std::string* error);
  void SetFocus(Vessel* v);
};

// The current world's inside, or null when no world exists. A plain
// pointer kept by World's construction and end: every host call asks for it.
extern World::Impl* g_currentWorld;
inline World::Impl* CurrentWorld() {
  return g_currentWorld;
}

}  // namespace sim
