// Surface coordinates on the reference body: the frame of a vessel resting on
// the ground, and the coordinates of a point above the surface.
#pragma once

#include "host/api.h"
#include "sim/objects.h"

namespace sim {

// Unit vectors of the local horizon at (lng, lat), in the body's frame.
struct Horizon {
  VECTOR3 up;     // away from the centre
  VECTOR3 north;  // towards +latitude
  VECTOR3 east;   // towards +longitude
};
Horizon HorizonAt(double lng, double lat);

// Longitude and latitude, rad, of the direction of a point relative to the
// body's centre (global axes); in the body's frame lng = atan2(z, x) and
// lat = asin(y / r).
void SurfaceCoordinates(const Body& body, const VECTOR3& rel, double& lng, double& lat);

// Heading, rad in [0, 2 pi), of a vessel with axes `rot` at (lng, lat): the
// angle from north towards east of its forward axis on the horizon.
double HeadingOf(const Body& body, const MATRIX3& rot, double lng, double lat);

// Rests the vessel on the surface at (lng, lat) facing `hdg`: its position
// (COG elevation above the surface), upright axes, and no motion.
void SetLanded(Vessel& v, double lng, double lat, double hdg);

// Recomputes a landed vessel's position and axes from its surface
// coordinates, after its touchdown points or surface coordinates changed.
void UpdateLandedPose(Vessel& v);

// Lands a free vessel where it is: surface coordinates from its position,
// heading from its orientation.
void LandWhereItIs(Vessel& v);

// Makes the vessel free, keeping its position and orientation, with the given
// global velocity.
void SetFree(Vessel& v, const VECTOR3& vel);

}  // namespace sim
