// What every ship of this crew client takes for a hand-over: a crew vessel
// named "UMmuT" + the receiver's name that still carries a member. A name
// alone is no hand-over (any vessel may be called "UMmuTruck"), and one whose
// member has left it, or whose receiver is gone, can no longer be completed
// the usual way. The one transfer file names the member of the hand-over
// under way, so a new one waits only for a hand-over really in progress.
#pragma once

#include "crew/exchange_record.h"
#include "host/api.h"

// The ship a hand-over vessel's name is meant for, when a vessel of that name
// is in the simulation; null when there is none.
OBJHANDLE HandOverReceiver(const char* transferVesselName);

// True when `h`, with interface `v`, still carries the member of a hand-over:
// named as one, of the crew class, carrying the member's point (or being
// given it by the ship that made it), not taken aboard in this step and not
// emptied (its member went out on EVA and the host kept the vessel).
bool CarriesHandedOverMember(OBJHANDLE h, const VESSEL& v);

// True while some vessel of the simulation is a hand-over in progress: one
// that carries its member and is meant for a ship that exists.
bool HandOverInProgress();

// True when `record`, read from the transfer file, can be the member that
// hand-over vessel `v` carries: it names somebody, and its age, pulse and
// weight are those of the vessel's member point. A file left by another
// hand-over, or by another run in the same folder, names someone else.
bool RecordFitsHandOver(const CrewExchangeRecord& record, const VESSEL& v);

// True when `h` is a vessel that the ship of some airlock record emptied: its
// member went out on EVA while the host kept it, so it carries nobody.
bool IsEmptiedHandOver(OBJHANDLE h);

// True when `h`, with interface `v`, is named as a hand-over and of the crew
// class but carries nobody: it has no member's point and no ship still gives
// it one. An emptied hand-over comes back so from a saved scenario, where no
// ship remembers it; one still waiting for its point is not of them.
bool IsHandOverCarryingNobody(OBJHANDLE h, const VESSEL& v);
