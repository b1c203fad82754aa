// State shared by every ship of the module in one process on the cargo side:
// what the last release-name search found. It lives here alone so that it is
// easy to see and to reset between tests.
#pragma once

#include "base/vessel_list_moment.h"
#include "cargo/cargo_manager.h"

const int kReleaseNameTries = 399;  // CARG01 .. CARG399
// Room for a release name: the prefix, up to three digits, the terminator.
const int kReleaseNameSize = kCargoPrefixSize + 4;

// What the last release-name search found. While the memo
// holds, the names below `start` stay taken, so the search goes on from there
// instead of asking again for every name from 01. It holds within the moment
// it was made in (base/vessel_list_moment.h) while the count and the last
// handle are unchanged: within a moment the list only grows, at its end. In a
// later moment a deleted vessel's handle may have gone to a vessel made
// since, which the count and the last handle cannot tell from the one
// before, so the search starts from 01. The names of the prefix are written
// out once: a search after a change is then only the lookups, and the host
// never reads a name the module has just written (which costs the processor
// a stall per lookup).
struct ReleaseNameMemo {
  char prefix[kCargoPrefixSize];  // the prefix of `names`; "" before the first search
  char names[kReleaseNameTries][kReleaseNameSize];  // prefix01 .. prefix399
  VesselListMoment moment;                          // when the memo was made
  DWORD count;                                      // vessel count then
  OBJHANDLE last;  // last vessel of the list then; null for an empty list
  int start;       // first number not known to be taken; beyond the tries: all taken
  bool valid;
};

struct CargoModuleState {
  ReleaseNameMemo releaseNames;  // the release-name search's shortcut
};

// The one instance, zero at load.
CargoModuleState& CargoState();

// Puts all module-wide cargo state back to its load-time value (all zero).
void ResetCargoModuleState();
