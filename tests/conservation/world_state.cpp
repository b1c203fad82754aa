// The world state a scenario holds, one vessel a line.
#include "world_state.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <sstream>

#include "driver_world.h"
#include "sim/addons/crew_vessel.h"
#include "sim/class_file.h"
#include "sim/objects.h"
#include "vessel/vorkel.h"
#include "world_view.h"

namespace conservation {

namespace {

// The member a crew vessel stands for. One whose member's point the host
// has not made yet (it refused when the vessel was made) still holds her:
// she is what its saved line says and what a load gives back with the
// point, so she is shown from the vessel's own record until the point is
// there. A hand-over is shown by whom it holds, not here.
std::string MarkText(const VESSEL& v) {
  char text[80];
  DWORD n = v.AttachmentCount(true);
  ATTACHMENTHANDLE point = n >= 2 ? v.GetAttachmentHandle(true, n - 1) : nullptr;
  const char* id = point ? v.GetAttachmentId(point) : nullptr;
  if (id && std::strcmp(id, "U-Mm") == 0) {
    VECTOR3 pos, dir, rot;
    v.GetAttachmentParams(point, pos, dir, rot);
    std::snprintf(text, sizeof text, " member %g-%g-%g", pos.x, pos.y, pos.z);
    return text;
  }
  // Every vessel of the class is the host's built-in crew vessel.
  const auto& held = static_cast<const sim::addons::CrewVessel&>(v).member();
  std::snprintf(text, sizeof text, " member %d-%d-%d", held.age, held.pulse, held.weight);
  return text;
}

std::string KeptCrewValue(const char* line) {
  std::istringstream in(line ? line : "");
  std::string key, value;
  in >> key >> value;
  for (char& c : value)
    if (c == '_') c = ' ';
  return value;
}

// `merged`: kept crew lines shown as crew whether the manager works or not,
// for comparing a world with an add-on missing and one with it.
std::string ShipState(const Vorkel& ship, bool merged) {
  std::string line;
  char text[400];
  std::snprintf(text, sizeof text, " tank %g", ship.oreLevel);
  line += text;
  for (int i = 0; i < ship.crew.crewCount && i < kMaxCrew; ++i) {
    const CrewMember& m = ship.crew.roster[i];
    std::snprintf(text, sizeof text, " crew %s-%s-%d-%d-%g", m.roleCode, m.name, m.age, m.pulse,
                  m.weight);
    line += text;
  }
  // Kept lines of a manager that works are lines it refused; of one that
  // does not, the crew it would have.
  const char* kind = ship.crew.IsWorking() && !merged ? " kept " : " crew ";
  for (int i = 0; i < ship.keptCrewLines.Count(); ++i)
    line += kind + KeptCrewValue(ship.keptCrewLines.Line(i));
  for (const CargoSlot& slot : ship.cargo.slots) {
    if (!slot.occupied) continue;
    std::snprintf(text, sizeof text, " slot %s %d", slot.cargoName, static_cast<int>(slot.mass));
    line += text;
  }
  if (ship.cargo.active != 1)
    for (int i = 0; i < ship.keptCargoLines.Count(); ++i) {
      std::string kept = ship.keptCargoLines.Line(i);
      for (size_t at = kept.find("@@"); at != std::string::npos; at = kept.find("@@", at + 2)) {
        int slot = 0, door = 0, occupied = 0, mass = 0;
        char name[64] = {0};
        if (std::sscanf(kept.c_str() + at, "@@%d,%d,%d,%d,%63[^,]", &slot, &door, &occupied, &mass,
                        name) == 5 &&
            occupied == 1)
          line += std::string(" slot ") + name + " " + std::to_string(mass);
      }
    }
  return line;
}

}  // namespace

std::string WorldState(sim::World& world, bool shipMasses) {
  std::map<std::string, std::string> lines;
  for (sim::Vessel* v : world.Vessels()) {
    VESSEL* iface = oapiGetVesselInterface(v);
    if (!iface) continue;
    char text[400];
    bool ship = IsShipClass(v->className);
    std::snprintf(text, sizeof text, " empty %.6f", iface->GetEmptyMass());
    // A hand-over shows whom it holds, as the census reads it: one whose
    // member has gone (taken, or out on EVA) is an empty vessel left behind.
    bool handOver = v->className == "UMmu" && v->name.rfind("UMmuT", 0) == 0;
    std::string line =
        v->name + " " + v->className + ((ship && !shipMasses) || handOver ? "" : text);
    // Every vessel of the class is the module's Vorkel object.
    if (ship) line += ShipState(*static_cast<const Vorkel*>(iface), !shipMasses);
    if (handOver) {
      HandOverRecord record = TransferRecordMember();
      // One still waiting for its member's point holds her as well: a load
      // gives back the point.
      bool awaitsPoint = AwaitsMemberPoint(*iface, record);
      if (!record.member.empty() && (CarriesMember(*iface) || awaitsPoint) &&
          HoldsRecordMember(*iface, record))
        line += " holds " + record.member;
    } else if (v->className == "UMmu") {
      line += MarkText(*iface);
    }
    lines[v->name] = line;
  }
  std::string out;
  for (const auto& [name, line] : lines) out += line + "\n";
  return out;
}

std::string AsLoadedFromFile(const std::string& state) {
  std::istringstream in(state);
  std::string out, line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string name, className, key;
    double mass = 0;
    words >> name >> className >> key >> mass;
    sim::ClassFile cf;
    std::string error;
    if (className.rfind("UCGO\\Cargos\\", 0) == 0 && key == "empty" &&
        sim::ReadClassFile(className, cf, error) && cf.hasMass) {
      char text[400];
      std::snprintf(text, sizeof text, "%s %s empty %.6f", name.c_str(), className.c_str(),
                    cf.mass);
      std::string rest;
      std::getline(words, rest);
      line = text + rest;
    }
    out += line + "\n";
  }
  return out;
}

}  // namespace conservation
