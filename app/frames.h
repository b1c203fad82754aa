// Frame arithmetic of vorkel-sim on top of the host's frame calls.
#pragma once

#include "host/api.h"

namespace app {

// Position of object `target` in the frame of vessel `frame`, m.
VECTOR3 PositionInFrame(const VESSEL& frame, OBJHANDLE target);

double Length(const VECTOR3& v);

// Bearing of a point of a vessel's frame seen from its centre, in degrees
// 0 to 360: 0 straight ahead (+z), 90 to the right (+x), ignoring height.
double BearingDeg(const VECTOR3& local);

}  // namespace app
