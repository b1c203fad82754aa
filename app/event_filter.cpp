#include "app/event_filter.h"

#include <sstream>

namespace app {

namespace {

const char* const kKinds[] = {"key",  "hud",    "status", "debug", "create", "delete", "focus",
                              "dock", "undock", "mass",   "save",  "map",    "expect"};

bool IsKnown(const std::string& kind) {
  for (const char* k : kKinds)
    if (kind == k) return true;
  return false;
}

}  // namespace

EventFilter::EventFilter() {
  for (const char* k : kKinds) shown_.insert(k);
}

const char* EventFilter::KnownKinds() {
  return "all, key, hud, status, debug, create, delete, focus, dock, undock, mass, save, map, "
         "expect";
}

void EventFilter::Set(const std::string& kind, bool shown) {
  if (shown)
    shown_.insert(kind);
  else
    shown_.erase(kind);
}

bool EventFilter::Parse(const std::string& kinds, std::string& error) {
  *this = EventFilter();
  std::istringstream in(kinds);
  std::string item;
  bool first = true;
  while (std::getline(in, item, ',')) {
    bool remove = !item.empty() && item[0] == '-';
    std::string kind = remove ? item.substr(1) : item;
    if (kind != "all" && !IsKnown(kind)) {
      error = "--events: unknown kind \"" + kind + "\" (" + KnownKinds() + ")";
      return false;
    }
    if (first && !remove && kind != "all") shown_.clear();
    first = false;
    if (kind == "all") {
      if (remove)
        shown_.clear();
      else
        *this = EventFilter();
    } else {
      Set(kind, !remove);
      if (kind == "hud" && !remove) Set("status", true);  // hud names every HUD line
    }
  }
  if (first) {
    error = "--events needs kinds (" + std::string(KnownKinds()) + ")";
    return false;
  }
  return true;
}

bool IsStatusUpdate(const std::string& line) {
  // "hud <vessel> <row> Status: ..."
  if (line.compare(0, 4, "hud ") != 0) return false;
  size_t vesselEnd = line.find(' ', 4);
  if (vesselEnd == std::string::npos) return false;
  size_t rowEnd = line.find(' ', vesselEnd + 1);
  return rowEnd != std::string::npos && line.compare(rowEnd + 1, 8, "Status: ") == 0;
}

bool EventFilter::Shows(const std::string& line) const {
  if (IsStatusUpdate(line)) return ShowsKind("status");
  return ShowsKind(line.substr(0, line.find(' ')));
}

}  // namespace app
