#include "app/site_map.h"

#include <algorithm>
#include <cmath>

#include "app/frames.h"
#include "app/text.h"
#include "app/vessel_lookup.h"
#include "app/vorkel_vessel.h"
#include "base/ascii_case.h"
#include "base/rotation.h"
#include "sim/objects.h"

namespace app {

const double kPlaceTolerance = 0.3;

namespace {

// The Vorkel's cargo slot, and the release positions it hands over for its
// rock cargo in turn; a released unit comes to rest 2.1 m to the left of the
// position handed over (below the slot's release point).
const double kSlotZ = 1.65;
const double kReleaseX[6] = {2.0, 2.0, 0.5, 0.5, 3.5, 3.5};
const double kReleaseZ[6] = {3.3, 4.8, 3.3, 4.8, 3.3, 4.8};
const double kRestShiftX = -2.1;
const unsigned kSlotMeshIndex = 24;  // where the slot's unit mesh is loaded

SiteKind KindOf(const sim::Vessel& v) {
  if (StartsWithNoCase(v.className, "UCGO\\Cargos\\")) return SiteKind::Cargo;
  if (v.className == "UMmu") return SiteKind::Crew;
  if (IsVorkelVessel(v)) return SiteKind::Ship;
  return SiteKind::Other;
}

// The ship whose site the map shows: the focus vessel itself, unless it is a
// crew member or a cargo unit; those are shown on the site of the nearest
// Vorkel.
VesselRef SiteShip(sim::World& world, const VesselRef& focus) {
  SiteKind kind = KindOf(*focus.record);
  if (kind != SiteKind::Cargo && kind != SiteKind::Crew) return focus;
  VesselRef site = focus;
  double best = -1;
  for (const VesselRef& v : ListVessels(world)) {
    if (KindOf(*v.record) != SiteKind::Ship) continue;
    double d = Length(sim::PositionInFrame(*focus.record, *v.record));
    if (best < 0 || d < best) {
      best = d;
      site = v;
    }
  }
  return site;
}

// Direction of `v`'s +z axis in the site ship's frame, as an angle from up.
double AheadInFrame(const sim::Vessel& site, const sim::Vessel& v) {
  VECTOR3 g{v.rot.m13, v.rot.m23, v.rot.m33};   // v's +z in global axes
  VECTOR3 ahead = TransposeTimes(site.rot, g);  // the same in the site ship's axes
  return std::atan2(ahead.x, ahead.z);
}

void AddPlaces(SiteMap& map) {
  for (int i = 0; i < 6; ++i) {
    map.placeX.push_back(kReleaseX[i] + kRestShiftX);
    map.placeZ.push_back(kReleaseZ[i]);
  }
}

// The pose of a ship docked to the site ship, drawn docked: its port
// `portB` at the site ship's port `portA`, the two approach directions
// opposed. Angles as SiteVessel::ahead: from +z, positive towards +x.
void DockedPose(const sim::Vessel& site, int portA, const sim::Vessel& other, int portB,
                SiteVessel& out) {
  if (portA < 0 || portB < 0 || static_cast<size_t>(portA) >= site.docks.size() ||
      static_cast<size_t>(portB) >= other.docks.size())
    return;
  const HostDock& a = *site.docks[static_cast<size_t>(portA)];
  const HostDock& b = *other.docks[static_cast<size_t>(portB)];
  double ahead = std::atan2(-a.dir.x, -a.dir.z) - std::atan2(b.dir.x, b.dir.z);
  double s = std::sin(ahead), c = std::cos(ahead);
  // b's port point, turned by `ahead`, lands on a's port point.
  double x = a.pos.x - (b.pos.x * c + b.pos.z * s);
  double z = a.pos.z - (-b.pos.x * s + b.pos.z * c);
  out.offBy = std::hypot(out.x - x, out.z - z);
  out.x = x;
  out.z = z;
  out.ahead = ahead;
  out.distance = std::hypot(x, z);
  out.docked = true;
}

}  // namespace

AirlockBox AirlockOf(const sim::Vessel& v) {
  AirlockBox box;
  for (const auto& a : v.attachments) {
    if (a->toParent || a->id != "UMmu") continue;
    box.known = true;
    box.xMin = a->pos.x;
    box.xMax = a->pos.y;
    box.yMin = a->pos.z;
    box.yMax = a->dir.x;
    box.zMin = a->dir.y;
    box.zMax = a->dir.z;
    box.doorOpen = a->rot.x != 0;
    break;
  }
  return box;
}

bool InsideAirlockBox(const AirlockBox& box, const VECTOR3& local) {
  return box.known && box.xMin < local.x && local.x < box.xMax && box.yMin < local.y &&
         local.y < box.yMax && box.zMin < local.z && local.z < box.zMax;
}

SiteMap BuildSiteMap(sim::World& world) {
  SiteMap map;
  VesselRef focus;
  if (!FocusRef(world, focus)) return map;
  VesselRef site = SiteShip(world, focus);
  map.valid = true;
  map.time = world.SimTime();
  map.focus = focus.name;
  map.site = site.name;
  if (site.record->landed) {
    double deg = site.record->hdg * 180 / kPi;
    map.headingDeg = std::fmod(std::fmod(deg, 360) + 360, 360);
  }
  map.airlock = AirlockOf(*site.record);
  if (IsVorkelVessel(*site.record)) {
    map.hasSlot = true;
    map.slotZ = kSlotZ;
    auto mesh = site.record->meshes.find(kSlotMeshIndex);
    if (mesh != site.record->meshes.end()) map.slotContent = mesh->second.name;
  }
  // Creation order first, so that of units stacked on one place the newer
  // comes later; sorted by distance after that, a stable sort.
  for (const VesselRef& v : ListVessels(world)) {
    SiteVessel s;
    s.name = v.name;
    s.className = v.record->className;
    s.kind = KindOf(*v.record);
    VECTOR3 p = sim::PositionInFrame(*site.record, *v.record);
    s.x = p.x;
    s.z = p.z;
    s.ahead = AheadInFrame(*site.record, *v.record);
    s.size = v.record->size;
    s.distance = Length(p);
    s.focus = v.record == focus.record;
    s.site = v.record == site.record;
    for (size_t i = 0; i < site.record->docks.size() && !s.site; ++i) {
      const auto& d = *site.record->docks[i];
      if (d.docked == v.record && s.kind == SiteKind::Ship)
        DockedPose(*site.record, static_cast<int>(i), *v.record, d.dockedPort, s);
    }
    map.vessels.push_back(s);
    for (size_t i = 0; i < v.record->docks.size(); ++i) {
      const auto& d = *v.record->docks[i];
      if (d.docked && v.name < d.docked->name)  // each link once
        map.docks.push_back({v.name, d.docked->name, static_cast<int>(i), d.dockedPort});
    }
  }
  if (map.hasSlot) AddPlaces(map);
  std::stable_sort(map.vessels.begin(), map.vessels.end(),
                   [](const SiteVessel& a, const SiteVessel& b) {
                     if (a.site != b.site) return a.site;
                     return a.distance < b.distance;
                   });
  return map;
}

}  // namespace app
