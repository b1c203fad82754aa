// The objects of the simulated world as the host keeps them: the reference
// body and the vessels, with every field that the host's calls read or
// change. vorkel-sim reads these for its state dump and its checks; the
// module sees them only through host/api.h.
//
// Conventions: "global" is the frame the body sits in, away from the origin.
// A vessel's position is kept relative to the body (global axes), so it
// keeps every bit of precision near the body; its global position is
// GlobalPosition(). Vessel-frame vectors are (x right, y up, z forward);
// angles are radians.
//
// How the host behaves where the simulator leaves it open:
// - Step(dt): time advances first, so everything a step raises (keys,
//   creations, post-steps, HUD, deletions) carries the step's end time.
//   Events raised between steps carry the time of the last step.
// - LoadScenario raises no events: its vessels, docks and focus are the
//   starting state. Visuals are made once every vessel of the file exists.
// - HUD off stops the draws: clbkDrawHUD is not called (message times stand
//   still) and every vessel keeps the texts of its last draw, so no "hud"
//   events come until the HUD is drawn again. A vessel that loses the focus
//   keeps its last draw the same way.
// - Report order at the end of a step: "hud" rows, then "mass", "debug",
//   "focus", each when it differs from what was last reported (a mass that
//   changes and changes back within one step is no news). "key", "create", "delete", "dock",
//   "undock" come when they happen; a key's line comes before what the key made happen. A key
//   without a focus vessel reads "key - <key> ignored".
// - Vessel names are unique without regard to letter case and are single
//   words without ':' that do not begin with ';'; the body's name is taken too.
// - Docking links two ports; it moves neither vessel. Forces act on the
//   centre (no torque) and last until the next motion update.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "host/api.h"
#include "sim/world.h"

// A body, a vessel or a mesh template: the records of sim/record_arena.h.
// Handles (OBJHANDLE, MESHHANDLE) point at one of these; the host checks a
// handle before it reads the record, and a handle never names a later record
// unless the world reuses handles (WorldConfig::reuseHandles): then a deleted
// vessel's record is made anew, in place, for the next vessel created.
struct HostObject {
  enum class Kind { Body, Vessel, Mesh };
  Kind kind;   // which of the two derived records this is
  bool alive;  // false once deleted: calls on the handle answer null or 0
  explicit HostObject(Kind k) : kind(k), alive(true) {}
  virtual ~HostObject() = default;
};

// An attachment point of a vessel.
struct HostAttach {
  sim::Vessel* owner;  // the vessel that carries the point
  bool toParent;       // true: the point towards a parent; false: for children
  VECTOR3 pos;         // vessel frame, m
  VECTOR3 dir;         // vessel frame, direction (often unit, but any vector is kept)
  VECTOR3 rot;         // vessel frame, rotation reference (any vector is kept)
  std::string id;      // identifier as given ("UCGOCG", "UMmu", "U-Mm")
  bool loose;          // as given to CreateAttachment; not used further
  OBJHANDLE attached;  // the object attached there; null when free
};

// A docking port of a vessel.
struct HostDock {
  sim::Vessel* owner;   // the vessel that carries the port
  VECTOR3 pos;          // vessel frame, m
  VECTOR3 dir;          // vessel frame, approach direction
  VECTOR3 rot;          // vessel frame, longitudinal alignment
  sim::Vessel* docked;  // the vessel docked there; null when free
  int dockedPort;       // index of the port on `docked`; -1 when free
};

// The visual of a vessel, created once the vessel's state is set.
struct HostVisual {
  sim::Vessel* owner;  // the vessel shown
};

// HUD rows ascending, each row's texts joined in draw order. The first
// `count` entries are the rows; those after them only keep their strings'
// room for later rows.
struct HudRows {
  std::vector<std::pair<int, std::string>> rows;
  size_t count = 0;
};

// A loaded mesh template (our own small text format).
struct HostMesh : HostObject {
  HostMesh() : HostObject(Kind::Mesh) {}
  std::string name;  // name as asked for, without folder or ".msh" changes
  std::string path;  // file it was read from
  int groups = 0;    // number of mesh groups the file declares, >= 0
};

namespace sim {

// The reference body. Its rotation matrix turns body-frame vectors into
// global ones; longitude is measured from the body's +x axis towards +z,
// latitude towards +y.
struct Body : HostObject {
  Body() : HostObject(Kind::Body) {}
  std::string name;  // e.g. "Vesta"
  double radius;     // m
  double mass;       // kg
  VECTOR3 pos;       // global position of the centre, m
  VECTOR3 euler;     // orientation as Euler angles (see RotationFromEuler), rad
  MATRIX3 rot;       // body frame -> global, from `euler`
};

// How a vessel's object came about, hence how it is destroyed.
enum class VesselOrigin {
  Generic,  // host's own VESSEL2 built from the class file; deleted with delete
  Module,   // from a module's ovcInit; destroyed with its ovcExit
  Builtin   // from sim::addons::CreateBuiltinVessel; deleted with delete
};

struct LoadedModule;

// One vessel of the world.
struct Vessel : HostObject {
  Vessel() : HostObject(Kind::Vessel) {}

  // What every frame reads of every vessel, together at the record's start
  // (with `alive`, in its first cache line): the frame's pass over the
  // vessels reads no other line of a vessel that stands still and runs no
  // module.
  VESSEL2* iface = nullptr;  // the vessel's object; null once deleted
  // The object for which `postSteps` was decided: the frame decides again
  // when the object is another (a test may hand a vessel an object of its
  // own) or this is null (a point was made, a built-in vessel's post-step ran).
  const VESSEL2* postStepsOf = nullptr;
  VesselOrigin origin = VesselOrigin::Generic;
  bool postSteps = false;   // the object has work in a post-step
  bool landed = false;      // true: resting on the surface at (lng, lat, hdg)
  bool pushed = false;      // `force` holds this step's AddForce
  bool massQueued = false;  // in the world's list of masses to compare at the report
  bool hudChanged = false;  // the last draw differs from the one before: rows to report

  // identity
  std::string name;                // unique among live objects (letter case ignored)
  std::string className;           // as given at creation ("Vorkel", "UCGO\Cargos\CargoRock")
  LoadedModule* module = nullptr;  // the module of a Module vessel; null otherwise
  int flightModel = 1;             // as passed to the object's constructor
  long serial = 0;                 // creation order, from 1
  bool pendingDelete = false;      // oapiDeleteVessel asked; removed at the end of the step

  // where it is
  Body* body = nullptr;   // the reference body
  double lng = 0;         // longitude, rad, while landed
  double lat = 0;         // latitude, rad, while landed
  double hdg = 0;         // heading, rad, 0 = north, pi/2 = east, while landed
  VECTOR3 rpos{0, 0, 0};  // position of the centre relative to the body, global axes, m
  VECTOR3 vel{0, 0, 0};   // velocity (the body does not move or spin), m/s; zero while landed
  MATRIX3 rot{1, 0, 0, 0, 1, 0, 0, 0, 1};  // vessel axes -> global axes
  VECTOR3 angVel{0, 0, 0};  // angular velocity, vessel axes, rad/s; zero while landed
  VECTOR3 force{0, 0, 0};   // sum of this step's AddForce, vessel frame, N (see `pushed`)

  // shape and mass
  double emptyMass = 0;       // kg
  double propellantMass = 0;  // kg; this host has no tanks, so 0 unless a test sets it
  double size = 1;            // mean radius, m
  VECTOR3 touchdown[3] = {{0, -1, 1}, {-1, -1, -1}, {1, -1, -1}};  // vessel frame, m
  VECTOR3 cameraOffset{0, 0, 0};                                   // vessel frame, m
  VECTOR3 cameraDirection{0, 0, 1};  // vessel frame, default view direction
  DWORD adCtrlMode = 0;              // aerodynamic control mode bits

  // parts
  std::map<UINT, MeshEntry> meshes;                      // by index; indices may have gaps
  std::vector<std::unique_ptr<HostAttach>> attachments;  // both kinds, in creation order
  std::vector<std::unique_ptr<HostDock>> docks;          // by port index
  HostVisual visualRecord{nullptr};                      // storage of the visual, in the record
  VISHANDLE visual = nullptr;                            // null until the visual is created

  // HUD
  std::vector<HudText> hudTexts;  // texts of the vessel's last HUD draw, in draw order

  // Every scenario line handed to ParseScenarioLineEx while the vessel's
  // block was read, in order, whether the host knew it or not: what a module
  // passed on to the host.
  std::vector<std::string> parsedLines;

  // transcript bookkeeping
  double reportedEmptyMass = 0;  // empty mass last reported as a "mass" event
  HudRows reportedHudRows;       // rows last reported as "hud" events

  OBJHANDLE handle() { return this; }
  // Height of the centre above the ground when resting on the touchdown
  // points: minus the lowest touchdown y.
  double CogElevation() const;
  double Mass() const { return emptyMass + propellantMass; }
};

// ------------------------------------------------------------ frame helpers

// Global position of the vessel's centre, m.
VECTOR3 GlobalPosition(const Vessel& v);
// Position of the vessel's centre relative to its body, global axes, m.
VECTOR3 RelativePosition(const Vessel& v);
// A point of the vessel's frame relative to its body, global axes, m.
VECTOR3 LocalToRelative(const Vessel& v, const VECTOR3& local);
// Velocity relative to its body, global axes, m/s.
VECTOR3 RelativeVelocity(const Vessel& v);
// A point of the vessel's frame in global coordinates.
VECTOR3 LocalToGlobal(const Vessel& v, const VECTOR3& local);
// A global point in the vessel's frame.
VECTOR3 GlobalToLocal(const Vessel& v, const VECTOR3& global);
// The centre of `other` in the frame of `frame`, m.
VECTOR3 PositionInFrame(const Vessel& frame, const Vessel& other);
// Height of the vessel's centre above the body's surface, m; for a landed
// vessel exactly its COG elevation.
double Altitude(const Vessel& v);

}  // namespace sim
