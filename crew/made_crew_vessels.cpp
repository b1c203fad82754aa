/*
 * Keeps a ring of the latest crew vessels made, with handle and name, and tells whether a vessel
 * was made after a given count. A caller takes MadeCrewVesselCount as its mark and later passes it
 * to IsMadeSince, which searches back from the newest entry.
 */
#include "crew/made_crew_vessels.h"

#include <cstring>

#include "crew/ascii_text.h"
#include "crew/module_state.h"

void NoteMadeCrewVessel(OBJHANDLE vessel, const char* name) {
  if (!vessel || !name) return;
  MadeCrewVesselLog& log = CrewState().madeCrewVessels;
  MadeCrewVessel& entry = log.entries[log.made % kMadeCrewVessels];
  entry.vessel = vessel;
  CopyText(entry.name, sizeof entry.name, name, sizeof entry.name - 1);
  ++log.made;
}

unsigned MadeCrewVesselCount() {
  return CrewState().madeCrewVessels.made;
}

bool IsMadeSince(unsigned mark, OBJHANDLE h) {
  const MadeCrewVesselLog& log = CrewState().madeCrewVessels;
  if (!h) return false;
  // Unsigned arithmetic: the count may have wrapped once since the mark.
  unsigned since = log.made - mark;
  // Older entries have been overwritten, so no more than the ring holds are searched.
  if (since > static_cast<unsigned>(kMadeCrewVessels)) since = kMadeCrewVessels;
  char name[kEnteredNameField + 1] = {0};
  bool nameRead = false;
  for (unsigned k = 1; k <= since; ++k) {
    const MadeCrewVessel& entry = log.entries[(log.made - k) % kMadeCrewVessels];
    if (entry.vessel != h) continue;
    if (!nameRead) {
      oapiGetObjectName(h, name, static_cast<int>(sizeof name));
      nameRead = true;
    }
    if (std::strcmp(name, entry.name) == 0) return true;
  }
  return false;
}
