// The cargo aboard in the ship's scenario block: "UCGO " and one entry per
// declared slot, "@@slot,door,occupied,mass," and for an occupied slot the
// cargo name and ",". A unit is rebuilt from its definition file on loading.
#include <climits>
#include <cstdio>
#include <cstring>

#include "cargo/cargo_manager.h"
#include "cargo/definition_file.h"
#include "cargo/text.h"

namespace {

const char kCargoTag[] = "UCGO";
const char kCargoLineMark[] = "UCGO @@";
// A new line starts once the collected text is longer than this.
const size_t kLineBreakLength = 70;
// 70 characters plus one entry of the longest name a slot can hold.
const int kLineSize = 400;

// Appends one slot's entry; false when it does not fit (never for the
// fields a slot can hold).
bool AppendEntry(char* line, int size, int slot, const CargoSlot& s) {
  size_t used = strlen(line);
  long mass = cargo_text::TruncateClamped(s.mass, INT_MIN, INT_MAX);
  int n = s.occupied ? snprintf(line + used, size - used, "@@%i,%i,%i,%li,%s,", slot,
                                static_cast<int>(s.doorOpen), 1, mass, s.cargoName)
                     : snprintf(line + used, size - used, "@@%i,%i,%i,%li,", slot,
                                static_cast<int>(s.doorOpen), 0, mass);
  if (n < 0 || used + n >= static_cast<size_t>(size)) {
    line[used] = '\0';
    return false;
  }
  return true;
}

}  // namespace

void CargoManager::SaveToScenario(FILEHANDLE scn) {
  if (!IsReady() || !scn) return;
  char line[kLineSize] = "";
  for (int slot = 0; slot < kCargoSlotCount; ++slot) {
    CargoSlot& s = slots[slot];
    if (!s.declared) continue;
    if (!s.occupied) s.mass = 0;
    if (!AppendEntry(line, sizeof line, slot, s)) continue;
    if (strlen(line) > kLineBreakLength) {
      oapiWriteScenario_string(scn, kCargoTag, line);
      line[0] = '\0';
    }
  }
  if (line[0]) oapiWriteScenario_string(scn, kCargoTag, line);
}

int CargoManager::ParseScenarioLine(char* line) {
  if (!IsReady() || !line) return 0;
  char* at = strstr(line, kCargoLineMark);
  if (!at) return 0;
  while (at) at = RestoreEntry(at);
  return 1;  // a cargo line, however much of it could be restored
}

// Restores the next entry at or after `from`; the place to go on from, or
// null when the line ends here. A faulty entry ends the line; entries before
// it stay restored.
char* CargoManager::RestoreEntry(char* from) {
  char* at = strstr(from, "@@");
  if (!at) return nullptr;
  const char* end = nullptr;
  long slot = ReadClampedLong(at + 2, -1, kCargoSlotCount, &end);
  if (slot < 0 || slot >= kCargoSlotCount) return nullptr;
  CargoSlot& s = slots[slot];
  if (s.occupied) return nullptr;  // a second entry must not replace the unit aboard
  char* comma = strchr(at + 2, ',');
  if (!comma) return nullptr;
  long door = ReadClampedLong(comma + 1, -1, 2);
  if (door != 0 && door != 1) return nullptr;
  s.doorOpen = static_cast<int32_t>(door);
  comma = strchr(comma + 1, ',');
  if (!comma) return nullptr;
  long occupied = ReadClampedLong(comma + 1, -1, 2);
  if (occupied != 0 && occupied != 1) return nullptr;
  if (occupied == 0) return comma + 1;
  comma = strchr(comma + 1, ',');
  if (!comma) return nullptr;
  long mass = ReadClampedLong(comma + 1, -1, static_cast<long>(kCargoUnitMassMax) + 1);
  if (mass < 0 || mass > kCargoUnitMassMax) return nullptr;
  char* name = strchr(comma + 1, ',');
  if (!name) return nullptr;
  ++name;
  char* nameEnd = strchr(name, ',');
  if (!nameEnd) return nullptr;
  *nameEnd = '\0';
  if (strlen(name) > static_cast<size_t>(kCargoNameMax)) return nullptr;
  if (StowCargo(name, static_cast<int>(slot)) != kCargoDone) return nullptr;
  if (s.mass != static_cast<double>(mass)) {  // the saved mass holds over the definition's
    s.mass = static_cast<double>(mass);
    RecountCargo();
  }
  return nameEnd + 1;
}
