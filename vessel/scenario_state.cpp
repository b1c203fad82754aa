// The vessel's scenario block. Written: the host's standard lines, the crew
// lines, the cargo line, then the vessel's four keys. Read: each line goes to
// the cargo manager, then the crew manager, then the vessel's keys, and every
// line that no manager took also reaches the host's parser.
//
// A crew or cargo line that no manager could read is kept as read and
// written back where its manager's lines stand, so that a block loaded
// without an add-on (or with every airlock record in use) saves what it held.
// A line that a working manager read and refused is dropped: written back, it
// would come aboard at a later load as someone who was never aboard. The
// host's parser records a kept line but never writes it, so it is not written
// twice.
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "host/api.h"
#include "vessel/scenario_text.h"
#include "vessel/vorkel.h"

namespace {

const char kOreTankLevelKey[] = "OreTankLevel";
const char kAutospawnKey[] = "Autospawn";
const char kSpawnTimeKey[] = "SpawnTime";
const char kRefillRateKey[] = "RefillRate";

// How the cargo manager knows its lines: a cargo line holds the cargo mark
// anywhere. The crew manager knows its crew lines (CrewManager::IsCrewLine).
const char kCargoLineMark[] = "UCGO @@";

template <int N>
constexpr int KeyLength(const char (&)[N]) {
  return N - 1;
}

// The value rounded to single precision. Values beyond the single-precision
// range are held at its largest value, so that the written number still reads
// back as a finite number (the conversion itself would be undefined).
double RoundedToSingle(double value) {
  if (value > FLT_MAX) return FLT_MAX;
  if (value < -FLT_MAX) return -FLT_MAX;
  return static_cast<double>(static_cast<float>(value));
}

int32_t ClampedToInt32(int64_t value) {
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(value);
}

}  // namespace

void Vorkel::clbkSaveState(FILEHANDLE scn) {
  VESSEL2::clbkSaveState(scn);
  crew.SaveToScenario(scn);
  keptCrewLines.WriteTo(scn, "crew");
  crew.SaveScanPhase(scn);
  cargo.SaveToScenario(scn);
  keptCargoLines.WriteTo(scn, "cargo");
  oapiWriteScenario_float(scn, kOreTankLevelKey, RoundedToSingle(oreLevel));
  oapiWriteScenario_int(scn, kAutospawnKey, autospawn);
  oapiWriteScenario_float(scn, kSpawnTimeKey, static_cast<double>(spawnTime));
  oapiWriteScenario_float(scn, kRefillRateKey, RoundedToSingle(refillRate));
}

void Vorkel::clbkLoadStateEx(FILEHANDLE scn, void* status) {
  // The block replaces whatever an earlier block left.
  keptCrewLines.Clear();
  keptCargoLines.Clear();
  char* line = nullptr;
  while (oapiReadScenario_nextline(scn, line)) {
    if (cargo.ParseScenarioLine(line) == 1) continue;
    if (crew.ParseScenarioLine(line) == 1) continue;
    KeepManagerLine(line);
    ReadOwnKey(line);
    ParseScenarioLineEx(line, status);
  }
}

// A line holding the cargo mark is the cargo manager's first, since it sees
// every line first; so a line that is both is kept once, as a cargo line. A
// ready cargo manager takes every such line, so only lines it could not read
// reach here. A working crew manager gets every crew line and refuses some
// (beyond the seats, malformed): those are not kept.
void Vorkel::KeepManagerLine(const char* line) {
  if (std::strstr(line, kCargoLineMark)) {
    keptCargoLines.Keep(line);
  } else if (!crew.IsWorking() && CrewManager::IsCrewLine(line)) {
    keptCrewLines.Keep(line);
  }
}

// A key counts when the line begins with it, whatever follows; the number
// after it is read into a temporary and only a readable one replaces the member.
void Vorkel::ReadOwnKey(const char* line) {
  double number = 0;
  int64_t integer = 0;
  if (StartsWithNoCase(line, kOreTankLevelKey)) {
    if (ReadFiniteNumber(line + KeyLength(kOreTankLevelKey), number)) oreLevel = number;
  } else if (StartsWithNoCase(line, kSpawnTimeKey)) {
    if (ReadLeadingInteger(line + KeyLength(kSpawnTimeKey), integer)) {
      spawnTime = ClampedToInt32(integer);
    }
  } else if (StartsWithNoCase(line, kAutospawnKey)) {
    // The flag keeps the low 8 bits of the number read.
    if (ReadLeadingInteger(line + KeyLength(kAutospawnKey), integer)) {
      autospawn = static_cast<uint8_t>(static_cast<uint64_t>(integer) & 0xFFu);
    }
  } else if (StartsWithNoCase(line, kRefillRateKey)) {
    if (ReadFiniteNumber(line + KeyLength(kRefillRateKey), number)) refillRate = number;
  }
}
