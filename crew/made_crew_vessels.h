// The crew vessels this module made lately, for every ship of it: a ship that
// looks into its box for the first time after a load counts those standing
// there as not yet outside, as they stood there when the scenario was saved;
// one made since (a member sent out by a key before the first step, into the
// overlapping box of another ship) did not, and is not counted by the look.
#pragma once

#include "crew/airlock.h"
#include "host/api.h"

// Crew vessels remembered; when more were made since a ship's load, the
// older ones are counted by its look, as if they had stood there.
const int kMadeCrewVessels = 64;

struct MadeCrewVessel {
  OBJHANDLE vessel;              // null for none
  char name[kEnteredNameField];  // its name when made: a handle given again names another
};

struct MadeCrewVesselLog {
  MadeCrewVessel entries[kMadeCrewVessels];  // entry n % kMadeCrewVessels holds the n-th made
  unsigned made;                             // crew vessels made since the module was loaded
};

// Notes a crew vessel the module has just made under `name`.
void NoteMadeCrewVessel(OBJHANDLE vessel, const char* name);
// How many the module has made so far: the mark a ship keeps at its load.
unsigned MadeCrewVesselCount();
// True when `h` is a crew vessel the module made after the count was `mark`.
bool IsMadeSince(unsigned mark, OBJHANDLE h);
