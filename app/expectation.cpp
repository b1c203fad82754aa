/*
 * Sends one scripted expectation to the check for its kind. A check reads the world, compares, and
 * writes `found` only when it fails. The checks that name a vessel look it up first, and a missing
 * one fails them, except that NoVessel passes on it.
 */
#include "app/expectation.h"

#include <sys/stat.h>

#include <cmath>

#include "app/frames.h"
#include "app/hud_rows.h"
#include "app/text.h"
#include "app/vessel_lookup.h"
#include "app/world_path.h"
#include "sim/objects.h"

namespace app {

namespace {

// Mass expectations hold within a gram: the masses are sums of kilograms.
const double kMassTolerance = 0.001;

// Returns false every time, so that a check can set the message and fail in one return statement.
bool NoVessel(const std::string& name, std::string& found) {
  found = "no vessel " + name;
  return false;
}

bool CheckHud(sim::World& world, const ScriptCommand& e, std::string& found) {
  VesselRef v;
  if (!FindVesselRef(world, e.name, v)) return NoVessel(e.name, found);
  std::map<int, std::string> rows = HudRows(world, *v.record);
  auto row = rows.find(e.row);
  // A row whose joined text is empty counts as not drawn: NoHud passes on it, and Hud fails
  // whatever text it expected.
  bool drawn = row != rows.end() && !row->second.empty();
  if (e.expect == ExpectKind::NoHud) {
    if (!drawn) return true;
    found = "row " + std::to_string(e.row) + " shows \"" + row->second + "\"";
    return false;
  }
  if (drawn && row->second == e.expected) return true;
  found = drawn ? "row " + std::to_string(e.row) + " shows \"" + row->second + "\""
                : "row " + std::to_string(e.row) + " is empty";
  return false;
}

bool CheckDebug(sim::World& world, const ScriptCommand& e, std::string& found) {
  std::string line = world.DebugLine();
  if (line == e.expected) return true;
  found = "debug line \"" + line + "\"";
  return false;
}

bool CheckVessel(sim::World& world, const ScriptCommand& e, std::string& found) {
  VesselRef v;
  bool exists = FindVesselRef(world, e.name, v);
  if (e.expect == ExpectKind::NoVessel) {
    if (!exists) return true;
    found = "vessel " + e.name + " exists";
    return false;
  }
  if (!exists) return NoVessel(e.name, found);
  // Without a class name the expectation asks only that the vessel exists; with one, the names
  // must be equal, letter case included.
  if (e.className.empty()) return true;
  const std::string& className = v.record->className;
  if (className == e.className) return true;
  found = "class \"" + className + "\"";
  return false;
}

bool CheckMass(sim::World& world, const ScriptCommand& e, std::string& found) {
  VesselRef v;
  if (!FindVesselRef(world, e.name, v)) return NoVessel(e.name, found);
  double mass = v.record->emptyMass;
  // With 2072.3 expected, 2072.3004 passes and 2072.302 fails.
  if (std::fabs(mass - e.value) <= kMassTolerance) return true;
  found = "empty mass " + FormatNumber(mass);
  return false;
}

bool CheckAt(sim::World& world, const ScriptCommand& e, std::string& found) {
  VesselRef v, ref;
  if (!FindVesselRef(world, e.name, v)) return NoVessel(e.name, found);
  if (!FindVesselRef(world, e.other, ref)) return NoVessel(e.other, found);
  // The vessel's position is taken in the frame of the other vessel, and e.value is the greatest
  // distance allowed from the expected point, in metres. Expected 0 0 10 and found 3 4 10 is a
  // miss of 5: it passes with 5 and fails with 4.
  VECTOR3 at = sim::PositionInFrame(*ref.record, *v.record);
  VECTOR3 off{at.x - e.pos.x, at.y - e.pos.y, at.z - e.pos.z};
  double miss = Length(off);
  if (miss <= e.value) return true;
  found = "at " + FormatNumber(at.x) + " " + FormatNumber(at.y) + " " + FormatNumber(at.z) + " (" +
          FormatNumber(miss) + " m off)";
  return false;
}

bool CheckFile(const ScriptCommand& e, std::string& found) {
  struct stat info;
  // Any failure of stat counts as a missing file, and a directory of that name counts as existing.
  // The flag tells which of the two is expected.
  bool exists = stat(WorldFilePath(e.name).c_str(), &info) == 0;
  if (exists == e.flag) return true;
  found = exists ? "the file exists" : "the file is missing";
  return false;
}

}  // namespace

bool CheckExpectation(sim::World& world, const ScriptCommand& e, std::string& found) {
  // Cleared first, so that a met expectation leaves no message from an earlier check.
  found.clear();
  switch (e.expect) {
    case ExpectKind::Hud:
    case ExpectKind::NoHud:
      return CheckHud(world, e, found);
    case ExpectKind::Debug:
      return CheckDebug(world, e, found);
    case ExpectKind::Vessel:
    case ExpectKind::NoVessel:
      return CheckVessel(world, e, found);
    case ExpectKind::Mass:
      return CheckMass(world, e, found);
    case ExpectKind::At:
      return CheckAt(world, e, found);
    case ExpectKind::File:
      return CheckFile(e, found);
  }
  // Reached only by a value outside the cases above; the expectation then fails with an empty
  // `found`.
  return false;
}

}  // namespace app
