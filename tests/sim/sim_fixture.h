// Small helpers of the host's tests: generic class files written by the test
// and vessels made from them through the oapi calls.
#pragma once

#include <cmath>
#include <string>

#include "host/api.h"
#include "sim/objects.h"
#include "support/temp_world.h"
#include "support/vector_checks.h"

namespace sim_test {

// A generic class "Box": one mesh, 100 kg, size 2, a parent point "GRAB"
// and a child point "HOLD", one docking port; touchdown points 0.5 m below.
inline void WriteBoxClass(vorkel_test::TempWorld& tw, const std::string& cls = "Box") {
  tw.WriteFile("config\\vessels\\" + cls + ".cfg",
               "; a plain box\n"
               "MeshName = BoxMesh\n"
               "Mass = 100\n"
               "Size = 2\n"
               "TouchdownPoints = 0 -0.5 1  -1 -0.5 -1  1 -0.5 -1\n"
               "BEGIN_ATTACHMENT\n"
               "P 0 -0.5 0  0 -1 0  0 0 1  GRAB\n"
               "C 0 1 0  0 1 0  1 0 0  HOLD\n"
               "END_ATTACHMENT\n"
               "BEGIN_DOCKLIST\n"
               "0 0 2  0 0 1  0 1 0\n"
               "END_DOCKLIST\n");
  tw.WriteFile("Meshes\\BoxMesh.msh", "VORKEL-MESH 1\nGROUPS 3\n");
}

using vorkel_test::HandlesReused;

inline VESSELSTATUS2 LandedStatus(double lngDeg, double latDeg, double hdgDeg) {
  VESSELSTATUS2 s{};
  s.version = 2;
  s.status = 1;
  s.port = -1;
  const double deg = vorkel_test::kRadiansPerDegree;
  s.surf_lng = lngDeg * deg;
  s.surf_lat = latDeg * deg;
  s.surf_hdg = hdgDeg * deg;
  return s;
}

// Free flight at `rpos` (relative to the body, global axes) with `rvel`.
inline VESSELSTATUS2 FreeStatus(const VECTOR3& rpos, const VECTOR3& rvel,
                                const VECTOR3& arot = {0, 0, 0}) {
  VESSELSTATUS2 s{};
  s.version = 2;
  s.status = 0;
  s.port = -1;
  s.rpos = rpos;
  s.rvel = rvel;
  s.arot = arot;
  return s;
}

inline OBJHANDLE Make(const char* name, const char* cls, const VESSELSTATUS2& s) {
  return oapiCreateVesselEx(name, cls, &s);
}

inline VESSEL* Iface(OBJHANDLE h) {
  return oapiGetVesselInterface(h);
}

inline double Dist(const VECTOR3& a, const VECTOR3& b) {
  return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) +
                   (a.z - b.z) * (a.z - b.z));
}

}  // namespace sim_test
