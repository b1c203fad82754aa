// The scenario-file calls of a vessel's block: reading its lines, writing
// key-value lines.
#include <cstdio>
#include <string>

#include "host/api.h"
#include "sim/number_text.h"
#include "sim/world_impl.h"

namespace {

HostScenario* Open(FILEHANDLE scn, bool writing) {
  sim::World::Impl* w = sim::CurrentWorld();
  if (!w || !scn || !w->scenarios.count(scn) || scn->writing != writing) return nullptr;
  return scn;
}

// One "  <item> <value>" line. Line breaks inside the texts become blanks:
// a value must not end the block or forge a line of its own.
void WriteLine(FILEHANDLE scn, const char* item, const std::string& value) {
  HostScenario* s = Open(scn, true);
  if (!s || !s->out) return;
  std::string line = std::string("  ") + (item ? item : "");
  if (!value.empty()) line += " " + value;
  for (char& c : line)
    if (c == '\n' || c == '\r') c = ' ';
  *s->out += line + "\n";
}

}  // namespace

bool oapiReadScenario_nextline(FILEHANDLE scn, char*& line) {
  HostScenario* s = Open(scn, false);
  if (!s || s->next >= s->lines.size()) return false;
  s->current = s->lines[s->next];
  s->currentLine = s->lineNumbers[s->next];
  ++s->next;
  line = &s->current[0];
  return true;
}

void oapiWriteScenario_string(FILEHANDLE scn, const char* item, const char* string) {
  WriteLine(scn, item, string ? string : "");
}

void oapiWriteScenario_int(FILEHANDLE scn, const char* item, int i) {
  WriteLine(scn, item, std::to_string(i));
}

// The fewest digits that read back to the same double: a single-precision
// value comes back exactly, 120 is written "120" and 0.5 "0.5".
void oapiWriteScenario_float(FILEHANDLE scn, const char* item, double d) {
  WriteLine(scn, item, sim::FormatNumber(d));
}
