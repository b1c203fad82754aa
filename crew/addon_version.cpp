/*
 * Reads the crew add-on's version from the start of its version file and keeps it in the module
 * state, where 0 stands for nothing kept yet.
 */
#include "crew/addon_version.h"

#include <cmath>
#include <cstdio>

#include "base/number_reading.h"
#include "base/world_files.h"
#include "crew/module_state.h"

namespace {
const char kVersionFile[] = "meshes\\UMmu\\ver.dtf";
const int kVersionChars = 13;      // only the first 13 characters of the first line count
const double kVersionLimit = 1e6;  // keeps any readable number inside float range

}  // namespace

double ReadDecimalNumber(const char* text) {
  return ScanNumber(text, nullptr, NumberForms::kDecimalDigits);
}

float ReadAddonVersion() {
  CrewModuleState& state = CrewState();
  if (state.cachedVersion != 0) return state.cachedVersion;
  FILE* file = OpenWorldFile(kVersionFile, "rt");
  if (!file) return -1;
  char line[kVersionChars + 1] = {0};
  if (!std::fgets(line, sizeof line, file)) line[0] = '\0';
  std::fclose(file);
  double value = ReadDecimalNumber(line);
  // NaN has to go first: it compares false with both limits, so it would pass them and, being
  // unequal to 0, be kept for good.
  if (std::isnan(value)) value = 0;
  if (value > kVersionLimit) value = kVersionLimit;
  if (value < -kVersionLimit) value = -kVersionLimit;
  state.cachedVersion = static_cast<float>(value);
  return state.cachedVersion;
}
