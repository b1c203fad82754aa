#include "cargo/definition_file.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/number_reading.h"
#include "base/world_files.h"
#include "cargo/text.h"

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
// alternate separator, no control byte, no empty, "." or ".." component and
// no device component. The ',' would break the scenario line that keeps it;
// an empty component is no class name the host makes a released unit of.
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
    if (length == 0) return false;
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

// Mass: a floating-point number as strtod reads it in the "C" locale. A number beyond
// the range of a double ("1e309", "inf", "-1e400") is kept as the infinity it
// reads as, so that stowing refuses it as out of range like 10001 kg; were it
// dropped, the unit would come aboard at 0 kg, uncounted and unreleasable.
// Text that is no number, and "nan", is unreadable: the mass stays as it was.
void ReadMass(const char* value, CargoDefinition& def) {
  const char* stop = nullptr;
  double mass = ScanNumber(value, &stop);
  if (stop == value || std::isnan(mass)) return;
  def.mass = mass;
}

// The name prefix is the start of every released unit's vessel name, so it
// must be one the host takes in a name: no blank or control byte, no ':'
// (a saved block begins "name:class"), no DEL and no leading ';' (a comment
// in the host's files). A prefix that is none is dropped: the units are then
// named CARG01 and on, and a unit can always be set down.
bool IsNamePrefix(const char* prefix) {
  if (prefix[0] == ';') return false;
  for (const char* p = prefix; *p; ++p) {
    unsigned char c = static_cast<unsigned char>(*p);
    if (c <= ' ' || c == ':' || c == 0x7f) return false;
  }
  return true;
}

const char kGrappleId[] = "UCGOCG";

// What separates the words of a list line for the host: space, tab and the
// line end. Other blanks (\v, \f) are part of a word there.
bool IsWordGap(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}
const char* SkipWordGaps(const char* p) {
  while (IsWordGap(*p)) ++p;
  return p;
}

// The grapple mark is the line that the host reads as the loose unit's
// point towards a parent with the id "UCGOCG": "P", nine numbers, then that
// id as a word of its own (a ';' starts a comment, as in every class file),
// at the start of a line in the attachment list. A definition that the host
// could not make a grapple point from is incomplete, so no unit comes aboard
// that could never be grappled again once set down.
bool IsGrapplePointLine(const char* line) {
  if (line[0] != 'P' || !IsWordGap(line[1])) return false;
  const char* p = line + 1;
  for (int i = 0; i < 9; ++i) {
    p = SkipWordGaps(p);
    // A number is a whole word: nothing the host would read as part of it.
    if (IsBlank(static_cast<unsigned char>(*p))) return false;
    const char* end = nullptr;
    double value = ScanNumber(p, &end);
    if (end == p || !std::isfinite(value) || !IsWordGap(*end)) return false;
    p = end;
  }
  p = SkipWordGaps(p);
  const size_t n = sizeof kGrappleId - 1;
  return strncmp(p, kGrappleId, n) == 0 && (p[n] == '\0' || p[n] == ';' || IsWordGap(p[n]));
}

// True when `line` is `marker` alone (letter case ignored), blanks around
// it and a comment after it allowed: how the host finds its lists.
bool IsListMarker(const char* line, const char* marker) {
  line = SkipWordGaps(line);
  if (!StartsWithNoCase(line, marker)) return false;
  for (line += strlen(marker); *line && *line != ';'; ++line)
    if (!IsWordGap(*line)) return false;
  return true;
}

// Where the reading stands: among the keys, or in one of the host's lists.
enum class DefinitionPart { Keys, Attachments, Docks };

// Follows the host's lists; true when the line was a list marker.
bool FollowList(const char* line, DefinitionPart& part) {
  if (part == DefinitionPart::Keys) {
    if (IsListMarker(line, "BEGIN_ATTACHMENT")) part = DefinitionPart::Attachments;
    if (IsListMarker(line, "BEGIN_DOCKLIST")) part = DefinitionPart::Docks;
    return part != DefinitionPart::Keys;
  }
  const char* end = part == DefinitionPart::Attachments ? "END_ATTACHMENT" : "END_DOCKLIST";
  if (!IsListMarker(line, end)) return false;
  part = DefinitionPart::Keys;
  return true;
}

// One line of the file; keys are matched at the very start, case-sensitively,
// by their characters only ("Massive" is Mass). `lineStart` is false for the
// rest of a line longer than kDefinitionLineMax, which the host reads as part
// of that line.
void ReadDefinitionLine(const char* line, bool lineStart, DefinitionPart& part,
                        CargoDefinition& def) {
  if (lineStart && FollowList(line, part)) return;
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
        if (!IsNamePrefix(def.namePrefix)) def.namePrefix[0] = '\0';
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
  if (lineStart && part == DefinitionPart::Attachments && IsGrapplePointLine(line))
    def.hasGrappleMark = true;
}

// Reads the file's lines into `def`; false when the file goes on beyond
// kDefinitionFileMaxBytes.
bool ReadDefinitionLines(FILE* file, CargoDefinition& def) {
  char line[kDefinitionLineMax + 1];
  DefinitionPart part = DefinitionPart::Keys;
  bool lineStart = true;
  // The last byte a full chunk can hold: left as preset, or the terminator,
  // the read stopped at the line's end; a byte other than the line end there
  // means the line goes on in the next chunk (a NUL byte in the file counts
  // as the line's end, as it ends the C string).
  const int last = kDefinitionLineMax - 1;
  for (line[last] = '\n'; fgets(line, sizeof line, file); line[last] = '\n') {
    if (ftell(file) > kDefinitionFileMaxBytes) return false;
    ReadDefinitionLine(line, lineStart, part, def);
    lineStart = line[last] == '\n' || line[last] == '\0';
  }
  return true;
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
  bool whole = ReadDefinitionLines(file, def);
  fclose(file);
  if (!whole) {
    def = CargoDefinition{};
    return DefinitionOutcome::Refused;
  }
  StoredCargoName(resolved, def.cargoName, sizeof def.cargoName);
  bool complete = def.hasMesh && def.hasDescription && def.hasMass && def.hasGrappleMark;
  return complete ? DefinitionOutcome::Complete : DefinitionOutcome::Incomplete;
}
