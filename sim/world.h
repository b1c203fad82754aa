// The simulated host: one world with a reference body, vessels, time, focus,
// HUD, keys, the debug line and fault injection. The oapi* functions and the
// VESSEL methods of host/api.h act on the current world.
//
// This is the face that vorkel-sim and the tests use. Internals may grow
// behind it; keep this interface stable.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host/api.h"
#include "sim/event_list.h"
#include "sim/exact_clock.h"

namespace sim {

// ------------------------------------------------------------------ objects

struct Body;
struct Vessel;

// HUD text drawn at one pixel position during the last draw.
struct HudText {
  int x, y;          // pixels
  std::string text;  // as drawn, `length` characters
};

// What the host knows of one mesh index of a vessel.
struct MeshEntry {
  std::string name;                             // mesh name as given ("UMmu/UMmu")
  MESHHANDLE mesh;                              // loaded template, null if never loaded
  VECTOR3 offset;                               // vessel frame, m
  WORD mode;                                    // MESHVIS_* visibility mode
  std::vector<MESHGROUP_TRANSFORM> transforms;  // applied to the visual, in order
};

// Kinds of operation whose next N calls a test can make fail.
// Write: a file opened for writing takes nothing that is written to it, as
// on a full disk (the open itself succeeds; "w" has emptied the file).
enum class FaultKind { Open, Create, Mesh, Attach, Delete, Write };

// Whether the environment variable `variable` is set to anything but "" or
// "0"; `unset` is the answer when it is not set. The strict modes of
// WorldConfig take their defaults from VORKEL_REUSE_HANDLES,
// VORKEL_REORDER_ON_DELETE and VORKEL_TRAP_STALE_HANDLES, so that a whole run
// of vorkel-sim or of a test program can be switched to them from outside.
bool HostSwitchFromEnvironment(const char* variable, bool unset = false);
inline bool HandleReuseFromEnvironment(bool unset = false) {
  return HostSwitchFromEnvironment("VORKEL_REUSE_HANDLES", unset);
}

struct WorldConfig {
  std::string worldDir;   // the simulator's working folder; the process chdir()s into it
  double step = 0.1;      // default step length, s
  uint32_t seed = 1;      // oapiRand seed
  bool realtime = false;  // system time from the wall clock instead of the step
  int hudWidth = 1280;    // HUD area, pixels
  int hudHeight = 1024;
  // A deleted vessel's handle goes to the next vessel created (the most
  // recently deleted first), as with a simulator whose handles are the
  // addresses of its vessel objects. Off: a handle is never given twice.
  bool reuseHandles = HostSwitchFromEnvironment("VORKEL_REUSE_HANDLES");
  // A deletion moves the last vessel of the list (oapiGetVesselByIndex) into
  // the deleted one's place, as with a simulator that keeps its vessels in
  // an array, so the list is no longer in creation order. Off: the list
  // keeps creation order. New vessels come at the end either way.
  bool reorderOnDelete = HostSwitchFromEnvironment("VORKEL_REORDER_ON_DELETE");
  // A handle of a deleted vessel passed to the host (before it names a new
  // vessel) ends the process with a message on standard error, as a
  // simulator may crash on a dangling object. Off: such calls answer null,
  // zero or nothing.
  bool trapStaleHandles = HostSwitchFromEnvironment("VORKEL_TRAP_STALE_HANDLES");
  // Saves are always atomic: a killed process leaves the old file or the
  // new one, never a cut one. With this on, a save is also flushed to the
  // disk (fsync) before it replaces the old file, so that it survives a
  // power cut or a crash of the system: vorkel-sim turns it on. Throw-away
  // worlds (tests, fuzzing) leave it off; a flush costs some milliseconds.
  bool flushSaves = false;
};

// Every strict mode on, as the random driver and the fuzz targets run, but
// for those whose variable is set to "" or "0".
void UseStrictHost(WorldConfig& config);
// The strict modes of `config` as settings for vorkel-sim's environment
// ("VORKEL_REUSE_HANDLES=1 VORKEL_REORDER_ON_DELETE=1 "), each followed by a
// blank; empty when none is on.
std::string StrictHostSettings(const WorldConfig& config);

// Settings of the reference body.
struct BodySpec {
  std::string name = "Vesta";
  double radius = 262700;                     // m
  double mass = 2.59e20;                      // kg
  VECTOR3 position{1.0e11, -2.0e10, 3.0e10};  // global, m; away from the origin on purpose
  VECTOR3 orientation{0.3, 1.1, -0.4};        // Euler angles, rad; a non-identity rotation
};

// A line of a vessel's scenario block that reached the host's own parser
// (the vessel's module passed it on) and that the host does not read: no
// standard line. For a module vessel that may still be a line the module
// read for itself before passing it on; vorkel-sim judges that.
struct UntakenLine {
  std::string file;       // the scenario file
  int line = 0;           // its line number there, from 1
  std::string vessel;     // the block's vessel
  std::string className;  // and its class
  std::string text;       // the line, leading blanks removed
};

class World {
 public:
  explicit World(const WorldConfig& config);
  ~World();  // destroys every vessel (ovcExit for module vessels) and unloads modules
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The world the oapi functions act on: the most recently constructed one
  // that is still alive, or the one last made current.
  static World* Current();
  // Makes this world the one the oapi functions act on, its folder the
  // working folder, as if it had been constructed last (a benchmark steps
  // two worlds in turn).
  void MakeCurrent();

  // Scenario files. On failure `error` names the file and line.
  bool LoadScenario(const std::string& path, std::string& error);
  // A save is atomic: the file is replaced by a complete scenario or, when
  // the write fails (a full disk), left as it was, and `error` says why.
  bool SaveScenario(const std::string& path, std::string& error);
  // The text a save to `path` would write (the vessels' save callbacks run).
  std::string ScenarioText(const std::string& path = "");
  // The lines that a save would write into the block of vessel `name`
  // ("  OreTankLevel 40\n..."), without its header and END: the only view of
  // a module vessel's own state that a host has. False for no such vessel.
  bool VesselBlock(const std::string& name, std::string& lines);
  // The description of the scenario loaded (BEGIN_DESC ... END_DESC), line
  // by line; a save writes it back. Empty when it had none.
  const std::vector<std::string>& Description() const;
  // The lines of the last scenario loaded that the host's parser saw and
  // does not read, in file order.
  const std::vector<UntakenLine>& UntakenLines() const;

  // Reference body (one per world).
  void SetBody(const BodySpec& settings);
  Body& body();

  // Vessels. Creation follows the class file; null when the name is taken,
  // the class file is missing, the module cannot be loaded or a fault is set.
  Vessel* CreateVessel(const std::string& name, const std::string& className,
                       const VESSELSTATUS2& status, std::string* error = nullptr);
  // Lands a new vessel at a point of `ref`'s frame (if `ref` is landed) or
  // sets it there moving with `ref`.
  Vessel* CreateVesselAt(const std::string& name, const std::string& className, const Vessel& ref,
                         const VECTOR3& local, std::string* error = nullptr);
  void PlaceVessel(Vessel& v, const Vessel& ref, const VECTOR3& local);
  bool DeleteVessel(const std::string& name);  // at the end of the current or next step
  Vessel* FindVessel(const std::string& name) const;
  std::vector<Vessel*> Vessels() const;  // live vessels in list order: creation order by default

  // Docking between two vessels' ports.
  bool Dock(Vessel& a, int portA, Vessel& b, int portB, std::string* error = nullptr);
  bool Undock(Vessel& a, int portA, std::string* error = nullptr);

  // Focus.
  Vessel* Focus() const;
  void SetFocus(Vessel* v);

  // One time step of `dt` seconds (0 = the configured step): keys, motion,
  // post-steps, HUD draw, deletions, events. False, and nothing done, when
  // the step would take the clock past kMaxTime.
  bool Step(double dt = 0);
  // Latest simulation time, s: the clock's range, the most a scenario's
  // Time may be when it is loaded, so the most a world runs to.
  static constexpr double kMaxTime = ExactClock::kMaxSeconds;
  double SimTime() const;
  double SimStep() const;
  double SysTime() const;

  // Keys: a press and its release for the focus vessel, delivered at the
  // next step. `label` is what the transcript shows; `modifiers` are scan
  // codes held down during the press (0x2A, 0x36, 0x1D, 0x9D, 0x38).
  void QueueKey(const std::string& label, DWORD scanCode, const std::vector<DWORD>& modifiers);

  // HUD drawing of the focus vessel at every step while on.
  void SetHudOn(bool on);
  bool HudOn() const;
  const std::vector<HudText>& HudTexts(const Vessel& v) const;  // of the vessel's last draw
  int HudRowHeight() const;                                     // hudHeight div 60

  // Debug line.
  char* DebugLine();  // OAPI_DEBUG_STRING_SIZE bytes

  // Fault injection: the next `count` operations of `kind` fail. For Open and
  // Write the pattern (a '*' / '?' glob, letter case ignored) limits it to matching
  // paths; empty = every path.
  void InjectFault(FaultKind kind, int count, const std::string& pattern = "");
  bool ConsumeFault(FaultKind kind, const std::string& subject = "");
  // Operations still set to fail: the sum of every pending fault's count.
  int PendingFaults() const;

  // Transcript events since the last call, oldest first, as typed records
  // (sim/event_list.h): key, hud, debug, create, delete, focus, dock,
  // undock, mass. vorkel-sim's transcript writes them as its lines.
  using Event = sim::Event;
  // Into `into`, whose earlier events are dropped; the world keeps the
  // list's slots for its next events, so a caller that passes the same list
  // every step makes the frame allocate nothing.
  void TakeEvents(EventList& into);
  std::vector<Event> TakeEvents();  // a vector of their own (allocates)

  const WorldConfig& config() const;

  // The world's records and the host's own operations on them: defined in
  // sim/world_impl.h, which only the host library (and the tests' probe of
  // tests/support/world_probe.h) includes.
  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace sim
