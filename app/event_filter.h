// Which kinds of transcript line are shown (`run --events KINDS`, and the
// play screen's event panel). "status" is
// the part of "hud" that is the status line's own rewrite at every step
// ("Status: Autospawn ... Rock tanks at 40%"), by far the commonest line of a
// long run and rarely the one a reader looks for.
#pragma once

#include <set>
#include <string>

#include "sim/event_list.h"

namespace app {

class EventFilter {
 public:
  EventFilter();  // shows everything

  // KINDS: comma-separated kinds, "all", or "-KIND" to leave one out, read
  // left to right; a list that begins with a kind shows only what it names
  // ("hud,expect"), one that begins with "-KIND" starts from all ("-status").
  // False with `error` for an unknown kind.
  bool Parse(const std::string& kinds, std::string& error);

  // A line of `kind` ("key", "expect", ...); `statusUpdate` for a hud line
  // that is the status line's rewrite.
  bool Shows(const std::string& kind, bool statusUpdate = false) const;
  bool Shows(const sim::Event& event) const;

  void Set(const std::string& kind, bool shown);
  bool ShowsKind(const std::string& kind) const { return shown_.count(kind) > 0; }

  // The kinds that Parse knows, for messages.
  static const char* KnownKinds();

 private:
  std::set<std::string> shown_;
};

}  // namespace app
