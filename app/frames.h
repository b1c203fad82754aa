// Small frame arithmetic of vorkel-sim's views. Positions in a vessel's frame
// come from the host (sim::PositionInFrame of sim/objects.h).
#pragma once

#include "host/api.h"

namespace app {

double Length(const VECTOR3& v);

// Bearing of a point of a vessel's frame seen from its centre, in degrees
// 0 to 360: 0 straight ahead (+z), 90 to the right (+x), ignoring height.
double BearingDeg(const VECTOR3& local);

}  // namespace app
