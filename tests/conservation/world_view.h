// How the checks read the world: the live vessels through the host's own
// calls, and what the names, classes and points of crew vessels, units and
// ships say.
#pragma once

#include <string>
#include <vector>

#include "host/api.h"

class Vorkel;
class KeptLines;

namespace conservation {

extern const char kCargoClassPrefix[];  // "UCGO\Cargos\"

struct Seen {
  OBJHANDLE handle;
  VESSEL* v;
  std::string name, className;
};

std::vector<Seen> LiveVessels();

bool StartsWith(const std::string& text, const char* prefix);

// A member's name from "UMmu" + one character + [role "-"] + name, '_' as blanks.
std::string MemberFrom(const std::string& text);

// The member named in the 104-byte hand-over record of the transfer file
// (empty when there is none), and her age, pulse and weight.
struct HandOverRecord {
  std::string member;
  int age = 0, pulse = 0, weight = 0;
};
HandOverRecord TransferRecordMember();
// A hand-over holds the member of the record only when the record fits its
// member's point, as a receiver reads it; one without the point yet (its
// point still to come) holds whoever the file names.
bool HoldsRecordMember(const VESSEL& v, const HandOverRecord& record);

// A crew vessel can be taken only when it carries its member as every
// receiver reads her: at least two points towards a parent, the last "U-Mm".
// One the host kept without them (both the point and its deletion refused)
// waits for its point; until then no ship is expected to take it.
bool CarriesMember(const VESSEL& v);
// The (age, pulse, weight) of that point; false without it.
bool MemberMark(const VESSEL& v, int mark[3]);
// A hand-over still waiting for its member's point (the host refused it when
// the vessel was made): the crew add-on's vessel still keeps the record the
// file holds, and its own member is the record's. It holds her all the same,
// and the next hand-over waits for it. A vessel that keeps no record (a
// look-alike) waits for nobody, however alike two members' figures are.
bool AwaitsMemberPoint(const VESSEL& v, const HandOverRecord& record);

// Every vessel of the module's classes is its Vorkel object.
Vorkel* AsShip(const Seen& s);
bool IsCrewVessel(const Seen& s);      // class "UMmu", name "UMmu_..."
bool IsTransferVessel(const Seen& s);  // class "UMmu", name "UMmuT..."

// Names in the crew lines a ship keeps to write back ("Capt-Ann_Lee-34-70-62").
std::vector<std::string> KeptCrewNames(const KeptLines& kept);
// Cargo names of the occupied entries of the cargo lines a ship keeps.
std::vector<std::string> KeptCargoNames(const KeptLines& kept);

// Where vessel `v` stands in ship `ship`'s frame, relative to its centre.
VECTOR3 OffsetIn(OBJHANDLE ship, OBJHANDLE v);
bool InsideBox(const VECTOR3& d);
double Distance(OBJHANDLE a, OBJHANDLE b);

}  // namespace conservation
