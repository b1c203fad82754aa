/*
 * Reads the simulated world for the checks: which vessels are live, what their names and classes
 * make them, and which member a crew vessel carries. A member is identified by three integers,
 * age, pulse and weight, taken from the position of the vessel's last attachment point and
 * compared with those decoded from the transfer file. The parsers for kept lines recover names
 * from raw text a ship holds, and the geometry helpers start from global positions. Nothing is
 * cached, so each call reads the world or the file afresh.
 */
#include "world_view.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>

#include "driver_world.h"
#include "sim/addons/crew_vessel.h"
#include "vessel/vorkel.h"

namespace conservation {

const char kCargoClassPrefix[] = "UCGO\\Cargos\\";

namespace {

const char kTransferFile[] = "config/UMmutmpT.cfg";

// The value after a line's first word.
std::string ValueOf(const char* line) {
  std::string text = line ? line : "";
  size_t key = text.find_first_not_of(" \t");
  // A failed search hands npos on to the next one, so a null, blank or one-word line ends in the
  // empty result.
  size_t gap = key == std::string::npos ? key : text.find_first_of(" \t", key);
  size_t value = gap == std::string::npos ? gap : text.find_first_not_of(" \t", gap);
  if (value == std::string::npos) return "";
  size_t end = text.find_first_of(" \t\r\n", value);
  return text.substr(value, end == std::string::npos ? end : end - value);
}

}  // namespace

// The strings are copies, but handle and interface pointer are borrowed: a snapshot must not be
// used once a vessel in it has been deleted.
std::vector<Seen> LiveVessels() {
  std::vector<Seen> all;
  DWORD n = oapiGetVesselCount();
  for (DWORD i = 0; i < n; ++i) {
    OBJHANDLE h = oapiGetVesselByIndex(static_cast<int>(i));
    VESSEL* v = h ? oapiGetVesselInterface(h) : nullptr;
    if (!v) continue;
    const char* cls = v->GetClassNameA();
    all.push_back({h, v, v->GetName(), cls ? cls : ""});
  }
  return all;
}

bool StartsWith(const std::string& text, const char* prefix) {
  return text.compare(0, std::strlen(prefix), prefix) == 0;
}

std::string MemberFrom(const std::string& text) {
  // "UMmu_Capt-Ann_Lee" loses its first five characters, then everything up to the first dash, and
  // ends as "Ann Lee". Text of five characters or fewer gives an empty name.
  std::string rest = text.size() > 5 ? text.substr(5) : "";
  size_t dash = rest.find('-');
  if (dash != std::string::npos) rest = rest.substr(dash + 1);
  for (char& c : rest)
    if (c == '_') c = ' ';
  return rest;
}

HandOverRecord TransferRecordMember() {
  std::ifstream in(kTransferFile, std::ios::binary);
  unsigned char record[104];
  // A missing or short file gives the default record, whose empty member WorldState takes as
  // nobody held.
  if (!in.read(reinterpret_cast<char*>(record), sizeof record)) return {};
  // Little-endian 32-bit integers: age at 80, pulse at 84, weight at 92.
  auto at = [&record](int offset) {
    // Built byte by byte, so the result does not depend on the machine's byte order.
    uint32_t u = 0;
    for (int i = 0; i < 4; ++i) u |= static_cast<uint32_t>(record[offset + i]) << (8 * i);
    return static_cast<int>(static_cast<int32_t>(u));
  };
  // Ends the name inside the record even when the file has no terminator there; the integers lie
  // further on and are untouched.
  record[39] = '\0';
  return {MemberFrom(reinterpret_cast<char*>(record)), at(80), at(84), at(92)};
}

bool HoldsRecordMember(const VESSEL& v, const HandOverRecord& record) {
  int mark[3];
  // True here does not prove there is a point, so WorldState also asks CarriesMember or
  // AwaitsMemberPoint.
  if (!MemberMark(v, mark)) return true;
  return mark[0] == record.age && mark[1] == record.pulse && mark[2] == record.weight;
}

bool MemberMark(const VESSEL& v, int mark[3]) {
  DWORD n = v.AttachmentCount(true);
  if (n < 2) return false;
  ATTACHMENTHANDLE point = v.GetAttachmentHandle(true, n - 1);
  const char* id = v.GetAttachmentId(point);
  if (!id || std::strcmp(id, "U-Mm") != 0) return false;
  VECTOR3 pos, dir, rot;
  v.GetAttachmentParams(point, pos, dir, rot);
  // The casts drop any fraction. On a false return, `mark` is left unwritten.
  mark[0] = static_cast<int>(pos.x);
  mark[1] = static_cast<int>(pos.y);
  mark[2] = static_cast<int>(pos.z);
  return true;
}

bool AwaitsMemberPoint(const VESSEL& v, const HandOverRecord& record) {
  // The cast is unchecked: the caller must know by class that `v` is the host's crew vessel.
  const auto& crewVessel = static_cast<const sim::addons::CrewVessel&>(v);
  const auto& own = crewVessel.member();
  return !CarriesMember(v) && crewVessel.CarriesHandedOverMember() && own.age == record.age &&
         own.pulse == record.pulse && own.weight == record.weight;
}

bool CarriesMember(const VESSEL& v) {
  int mark[3];
  return MemberMark(v, mark);
}

Vorkel* AsShip(const Seen& s) {
  return IsShipClass(s.className) ? static_cast<Vorkel*>(s.v) : nullptr;
}

bool IsCrewVessel(const Seen& s) {
  return s.className == "UMmu" && StartsWith(s.name, "UMmu_");
}

bool IsTransferVessel(const Seen& s) {
  return s.className == "UMmu" && StartsWith(s.name, "UMmuT");
}

std::vector<std::string> KeptCrewNames(const KeptLines& kept) {
  std::vector<std::string> names;
  for (int i = 0; i < kept.Count(); ++i) {
    std::string value = ValueOf(kept.Line(i));
    size_t first = value.find('-');
    if (first == std::string::npos) continue;
    size_t second = value.find('-', first + 1);
    // In "Capt-Ann_Lee-34-70-62" the dashes are at 4 and 12, so seven characters from 5 are taken:
    // "Ann_Lee". A value without a dash is skipped, so there can be fewer names than lines.
    std::string name = value.substr(
        first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
    for (char& c : name)
      if (c == '_') c = ' ';
    names.push_back(name);
  }
  return names;
}

std::vector<std::string> KeptCargoNames(const KeptLines& kept) {
  std::vector<std::string> names;
  for (int i = 0; i < kept.Count(); ++i) {
    std::string line = kept.Line(i) ? kept.Line(i) : "";
    // "@@slot,door,occupied,mass,name," one entry a slot; empty slots end at the mass.
    for (size_t at = line.find("@@"); at != std::string::npos; at = line.find("@@", at + 2)) {
      std::vector<std::string> fields;
      size_t from = at + 2;
      for (int f = 0; f < 5; ++f) {
        size_t comma = line.find(',', from);
        if (comma == std::string::npos) break;
        fields.push_back(line.substr(from, comma - from));
        from = comma + 1;
        // Without this stop an empty slot's fifth field would run on into the next entry up to its
        // first comma.
        if (f == 3 && fields[2] != "1") break;
      }
      if (fields.size() == 5 && fields[2] == "1") names.push_back(fields[4]);
    }
  }
  return names;
}

VECTOR3 OffsetIn(OBJHANDLE ship, OBJHANDLE v) {
  VESSEL* s = oapiGetVesselInterface(ship);
  VECTOR3 shipGlobal, otherGlobal, a, b;
  oapiGetGlobalPos(ship, &shipGlobal);
  oapiGetGlobalPos(v, &otherGlobal);
  // Both points go through the same transform and are subtracted, which leaves the offset along
  // the ship's own axes. `ship` must have a live interface.
  s->Global2Local(shipGlobal, a);
  s->Global2Local(otherGlobal, b);
  return _V(b.x - a.x, b.y - a.y, b.z - a.z);
}

bool InsideBox(const VECTOR3& d) {
  const Box& b = kAirlockBox;
  // The comparisons are strict, so a point exactly on a face is outside.
  return b.xMin < d.x && d.x < b.xMax && b.yMin < d.y && d.y < b.yMax && b.zMin < d.z &&
         d.z < b.zMax;
}

double Distance(OBJHANDLE a, OBJHANDLE b) {
  VECTOR3 pa, pb;
  oapiGetGlobalPos(a, &pa);
  oapiGetGlobalPos(b, &pb);
  return std::sqrt((pa.x - pb.x) * (pa.x - pb.x) + (pa.y - pb.y) * (pa.y - pb.y) +
                   (pa.z - pb.z) * (pa.z - pb.z));
}

}  // namespace conservation
