// The class-file call of a vessel's set-up: a module reads its own keys from
// the class file the host built the vessel from.
#include <climits>
#include <string>

#include "host/api.h"
#include "sim/class_file.h"
#include "sim/number_text.h"

bool oapiReadItem_int(HostConfig* cfg, const char* item, int& value) {
  if (!cfg || !cfg->file || !item) return false;
  const std::string* text = sim::FindClassItem(*cfg->file, item);
  if (!text) return false;
  // As a simulator scans an integer: the number the value begins with
  // ("3 seats" is 3); a value beyond the int range is none.
  const char* end = nullptr;
  bool beyond = false;
  int64_t read = sim::ScanInteger(text->c_str(), 10, &end, &beyond);
  if (end == text->c_str() || beyond || read < INT_MIN || read > INT_MAX) return false;
  value = static_cast<int>(read);
  return true;
}
