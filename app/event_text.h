// The transcript's words for the world's typed events: each event becomes
// "<kind> <fields> [text]", the line that follows the time.
#pragma once

#include <string>

#include "sim/event_list.h"

namespace app {

// The kind's word, the first of the line ("key", "hud", ...).
const char* EventKindWord(sim::EventKind kind);

// The line of an event after its time, e.g. "key Miner1 7 taken",
// "hud Miner1 18 Rock cargo produced.", "dock Miner1 0 Miner2 0".
std::string EventText(const sim::Event& event);

// Whether the event is the status line's own rewrite, a hud event whose text
// begins "Status: " (it comes at every step of a long run).
bool IsStatusUpdate(const sim::Event& event);

// An empty mass in plain digits to the milligram, without trailing zeros
// (2020, 12075.25, 1234567): six significant digits would round a mass of
// ten tonnes and a fraction, and the last bits of a sum such as 2000 + 72.3
// are no news. A point in every locale.
std::string MassText(double kg);

}  // namespace app
