#include "cargo/definition_file.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "cargo/text.h"
#include "base/world_files.h"

using namespace cargo_text;

namespace {

// Longest path of a definition file: folder, 98-character name, ".cfg".
const int kDefinitionPathSize = 160;

// DOS device names that Windows opens as devices in any folder and with any
// extension; a cargo name using one would not reach a definition file.
bool IsDeviceName(const char* component, int length) {
  int base = 0;
  while (base < length && component[base] != '.') ++base;
  while (base > 0 && component[base - 1] == ' ') --base;  // "CON .cfg" is CON too
  char upper[5] = {0};
  if (base < 3 || base > 4) return false;
  for (int i = 0; i < base; ++i)
    upper[i] = static_cast<char>(AsciiUpper(static_cast<unsigned char>(component[i])));
  if (base == 3) {
    return !strcmp(upper, "CON") || !strcmp(upper, "PRN") || !strcmp(upper, "AUX") ||
           !strcmp(upper, "NUL");
  }
  return (!strncmp(upper, "COM", 3) || !strncmp(upper, "LPT", 3)) && upper[3] >= '1' &&
         upper[3] <= '9';
}

// A name stays inside the cargo folder when it is relative, has no drive or
// alternate separator, no control byte, no "." or ".." component and no
// device component. The ',' would break the scenario line that keeps it.
bool StaysInCargoFolder(const char* name) {
  if (name[0] == '\\') return false;
  for (const char* p = name; *p; ++p) {
    unsigned char c = static_cast<unsigned char>(*p);
    if (c < 0x20 || c == ':' || c == '/' || c == ',') return false;
  }
  const char* component = name;
  for (;;) {
    int length = 0;
    while (component[length] && component[length] != '\\') ++length;
    if ((length == 1 && component[0] == '.') ||
        (length == 2 && component[0] == '.' && component[1] == '.')) {
      return false;
    }
    if (IsDeviceName(component, length)) return false;
    if (!component[length]) return true;
    component += length + 1;
  }
}

// Value of a key line: after the first '=', past spaces; null without '='.
const char* KeyValue(const char* line) {
  const char* eq = strchr(line, '=');
  if (!eq) return nullptr;
  ++eq;
  while (*eq == ' ') ++eq;
  return eq;
}

// Description: at most 49 characters, cut at ';', a control byte below 14
// (the line end among them) or a byte of 128 and above.
void ReadDescription(const char* value, CargoDefinition& def) {
  CopyCut(def.description, sizeof def.description, value, kDefinitionDescriptionMax);
  for (char* p = def.description; *p; ++p) {
    unsigned char c = static_cast<unsigned char>(*p);
    if (c == ';' || c < 14 || c >= 128) {
      *p = '\0';
      break;
    }
  }
}

// Mass: a decimal floating-point number as strtod reads it. A number beyond
// the range of a double ("1e309", "inf", "-1e400") is kept as the infinity it
// reads as, so that stowing refuses it as out of range like 10001 kg; were it
// dropped, the unit would come aboard at 0 kg, uncounted and unreleasable.
// Text that is no number, and "nan", is unreadable: the mass stays as it was.
void ReadMass(const char* value, CargoDefinition& def) {
  char* stop = nullptr;
  double mass = strtod(value, &stop);
  if (stop == value || std::isnan(mass)) return;
  def.mass = mass;
}

// One line of the file; keys are matched at the very start, case-sensitively,
// by their characters only ("Massive" is Mass).
void ReadDefinitionLine(const char* line, CargoDefinition& def) {
  if (line[0] == ';') return;
  static const char* const kKeys[] = {"MeshName", "ucForceName", "UcDescription", "Mass"};
  for (int k = 0; k < 4; ++k) {
    if (strncmp(line, kKeys[k], strlen(kKeys[k])) != 0) continue;
    const char* value = KeyValue(line);
    if (!value) return;
    switch (k) {
      case 0:
        CopyWord(def.meshName, sizeof def.meshName, value, kDefinitionLineMax);
        def.hasMesh = true;
        break;
      case 1:
        CopyWord(def.namePrefix, sizeof def.namePrefix, value, kDefinitionPrefixMax);
        break;
      case 2:
        ReadDescription(value, def);
        def.hasDescription = true;
        break;
      default:
        ReadMass(value, def);
        def.hasMass = true;
        break;
    }
    return;
  }
  // In the host's class-file syntax this declares the unit's grapple point.
  if (line[0] == 'P' && strstr(line, "UCGOCG")) def.hasGrappleMark = true;
}

}  // namespace

bool ResolveCargoName(const char* name, char* out) {
  out[0] = '\0';
  if (!name) return false;
  const char* found = FindNoCase(name, kCargoClassPrefix);
  const char* cargo = found ? found + strlen(kCargoClassPrefix) : name;
  CopyCut(out, kCargoNameMax + 1, cargo, kCargoNameMax);
  if (!strcmp(out, "none")) return false;
  return StaysInCargoFolder(out);
}

void StoredCargoName(const char* resolved, char* out, int size) {
  int length = static_cast<int>(strlen(resolved));
  if (EndsWithNoCase(resolved, ".cfg")) length -= 4;
  CopyCut(out, size, resolved, length);
}

DefinitionOutcome ReadCargoDefinition(const char* name, CargoDefinition& def) {
  def = CargoDefinition{};
  char resolved[kCargoNameMax + 1];
  if (!ResolveCargoName(name, resolved)) return DefinitionOutcome::Refused;
  char path[kDefinitionPathSize];
  const char* extension = FindNoCase(resolved, ".cfg") ? "" : ".cfg";
  snprintf(path, sizeof path, "%s%s%s", kCargoFolder, resolved, extension);
  FILE* file = OpenWorldFile(path, "r");
  if (!file) return DefinitionOutcome::Refused;
  char line[kDefinitionLineMax + 1];
  while (fgets(line, sizeof line, file)) ReadDefinitionLine(line, def);
  fclose(file);
  StoredCargoName(resolved, def.cargoName, sizeof def.cargoName);
  bool complete = def.hasMesh && def.hasDescription && def.hasMass && def.hasGrappleMark;
  return complete ? DefinitionOutcome::Complete : DefinitionOutcome::Incomplete;
}
