#include "vessel/kept_lines.h"

#include <cstdio>
#include <cstring>

namespace {

// Writes one kept line. The host writes a line as its item, a blank and the
// value, and reads it back without the blanks around it; splitting the line
// at its first blank therefore gives back exactly the line that was read. A
// line without a blank is all item.
void WriteKeptLine(FILEHANDLE scn, const char* line) {
  const char* blank = std::strchr(line, ' ');
  if (!blank) {
    oapiWriteScenario_string(scn, line, "");
    return;
  }
  char item[KeptLines::kTextSize];
  std::snprintf(item, sizeof item, "%.*s", static_cast<int>(blank - line), line);
  oapiWriteScenario_string(scn, item, blank + 1);
}

}  // namespace

void KeptLines::Clear() {
  std::memset(text, 0, sizeof text);
  used = 0;
  count = 0;
  lost = 0;
}

bool KeptLines::Keep(const char* line) {
  if (!line) return false;
  const size_t length = std::strlen(line);
  if (length >= static_cast<size_t>(kTextSize - used)) {
    ++lost;
    return false;
  }
  std::memcpy(text + used, line, length + 1);
  used += static_cast<int>(length) + 1;
  ++count;
  return true;
}

const char* KeptLines::Line(int index) const {
  if (index < 0 || index >= count) return nullptr;
  const char* line = text;
  for (int i = 0; i < index; ++i) line += std::strlen(line) + 1;
  return line;
}

void KeptLines::WriteTo(FILEHANDLE scn, const char* kind) const {
  const char* line = text;
  for (int i = 0; i < count; ++i) {
    WriteKeptLine(scn, line);
    line += std::strlen(line) + 1;
  }
  if (lost > 0) {
    char note[128];
    std::snprintf(note, sizeof note, "%d %s line(s) of the loaded block lost: no room to keep them",
                  lost, kind);
    oapiWriteScenario_string(scn, ";", note);
  }
}
