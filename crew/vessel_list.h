// What the airlock record's looks over the vessel list share: which vessels
// count as crew vessels, and where one stands against the ship's box.
#pragma once

#include "crew/airlock.h"
#include "host/api.h"

// A vessel of the crew add-on's class ("UMmu"...) at `index` of the vessel
// list, other than the own ship `own`; null otherwise. `handle` gets its handle.
VESSEL* AnyCrewClassVesselAt(DWORD index, OBJHANDLE own, OBJHANDLE* handle);
// The same, and not taken in this step.
VESSEL* CrewClassVesselAt(DWORD index, OBJHANDLE own, OBJHANDLE* handle);
// The same, and only with at least two points towards a parent, as every
// crew vessel that carries a member has.
VESSEL* CrewVesselAt(DWORD index, OBJHANDLE own, OBJHANDLE* handle);

// The own ship's centre in its own frame: asked for once per look.
VECTOR3 ShipPoint(const VESSEL& ship, OBJHANDLE own);
// Where `h` stands in the own ship's frame, relative to `shipPoint`.
VECTOR3 OffsetFromShip(const VESSEL& ship, const VECTOR3& shipPoint, OBJHANDLE h);
// True when the offset `d` lies inside the record's box, bounds excluded.
bool IsInsideBox(const AirlockRecord& r, const VECTOR3& d);
