/*
 * Keeps a set of the kind words to show: Parse fills it from a list, Set changes one entry, and
 * Shows looks a line's kind up in it. A status rewrite is looked up under "status" alone, so it
 * can be hidden while other hud lines stay.
 */
#include "app/event_filter.h"

#include <sstream>

#include "app/event_text.h"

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

// Starts again from all kinds, so earlier Set calls are lost; after an error, the items before the
// bad one stay applied. "hud,-status" clears the set at hud, adds hud and status, then drops
// status, which leaves hud alone.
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
  // Still true only when the list was empty. An empty item between two commas is refused in the
  // loop as an unknown kind.
  if (first) {
    error = "--events needs kinds (" + std::string(KnownKinds()) + ")";
    return false;
  }
  return true;
}

bool EventFilter::Shows(const std::string& kind, bool statusUpdate) const {
  return ShowsKind(statusUpdate ? "status" : kind);
}

bool EventFilter::Shows(const sim::Event& event) const {
  return Shows(EventKindWord(event.kind), IsStatusUpdate(event));
}

}  // namespace app
