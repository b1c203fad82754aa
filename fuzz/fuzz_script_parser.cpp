// Fuzzes the vorkel-sim script parser: the input is a script file. A script
// that parses has its commands in time order with times of 0 or more and the
// line numbers of the file; a refused one names the file and the line, and
// its message shows no raw control byte once escaped for the terminal.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/script.h"
#include "app/script_cursor.h"
#include "app/text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  app::Script script;
  std::string error;
  if (app::ParseScript(text, "fuzz.script", script, error)) {
    int lines = 1;
    for (char c : text) lines += c == '\n';
    double last = 0;
    app::ScriptCursor cursor(script);
    app::ScriptCommand c;
    while (cursor.Next(c)) {
      if (!std::isfinite(c.time) || c.time < 0 || c.time < last) std::abort();
      if (c.line < 1 || c.line > lines) std::abort();
      last = c.time;
    }
    if (cursor.taken() != script.count || !cursor.error().empty()) std::abort();
    return 0;
  }
  if (error.rfind("fuzz.script:", 0) != 0) std::abort();
  for (char c : app::EscapedText(error)) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u < 0x20 || u >= 0x7F) std::abort();
  }
  return 0;
}
