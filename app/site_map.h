// What a map of the site shows, in metres of the site ship's frame seen from
// above (+x right, +z ahead): the ship, its airlock box, its cargo slot and
// what is in it, the six places where its rock cargo is set down, every
// vessel around by kind, and the dock links. Shared by the SVG map and the
// play screen.
#pragma once

#include <string>
#include <vector>

#include "sim/world.h"

namespace app {

enum class SiteKind { Ship, Cargo, Crew, Other };

struct SiteVessel {
  std::string name, className;
  SiteKind kind = SiteKind::Other;
  double x = 0, z = 0;  // in the site frame, m
  double ahead = 0;     // direction of its own +z in the site frame, rad, 0 = up, + = right
  double size = 1;      // mean radius, m
  double distance = 0;  // from the site ship, m
  bool focus = false;   // the focus vessel
  bool site = false;    // the site ship itself
  // Docked to the site ship: drawn where its port meets the site ship's
  // (x, z and ahead give that pose); `offBy` is how far its centre truly
  // stands from there, m (the host docks ports without moving the vessels).
  bool docked = false;
  double offBy = 0;
};

struct DockLink {
  std::string a, b;
  int portA = 0, portB = 0;
};

// An airlock box, announced by a ship's "UMmu" attachment point: position
// (xMin, xMax, yMin), direction (yMax, zMin, zMax), rotation x the door.
struct AirlockBox {
  bool known = false;
  double xMin = 0, xMax = 0, yMin = 0, yMax = 0, zMin = 0, zMax = 0;
  bool doorOpen = false;
};

struct SiteMap {
  bool valid = false;      // false when nothing has the focus
  double time = 0;         // simulation time, s
  std::string focus;       // the focus vessel's name
  std::string site;        // the ship whose frame the map uses
  double headingDeg = -1;  // the site ship's compass heading while landed, else < 0
  AirlockBox airlock;
  bool hasSlot = false;  // a Vorkel: one cargo slot
  double slotX = 0, slotZ = 0;
  std::string slotContent;             // the mesh of the unit in the slot, empty when none
  std::vector<double> placeX, placeZ;  // where released rock cargo comes to rest
  // The place (0 to 5) where the next unit goes, when whoever builds the map
  // knows it (play works it out over a session); -1 unknown. A map of one
  // moment cannot know it: the Vorkel keeps its counter to itself.
  int nextPlace = -1;
  std::vector<SiteVessel> vessels;  // the site ship first, then by distance
  std::vector<DockLink> docks;
};

// The map around the focus vessel: its frame when it is a ship of its own,
// else the frame of the Vorkel nearest to it (a crew member or a cargo unit
// is shown on the site of its ship).
SiteMap BuildSiteMap(sim::World& world);

// The airlock box that a vessel announces, if any.
AirlockBox AirlockOf(const sim::Vessel& v);

// Whether a point of the ship's frame lies inside the box, every bound
// strict, as the ship's arrivals scan tests a crew vessel's centre.
bool InsideAirlockBox(const AirlockBox& box, const VECTOR3& local);

// How far a unit may stand from a place and still count as standing on it, m.
extern const double kPlaceTolerance;

}  // namespace app
