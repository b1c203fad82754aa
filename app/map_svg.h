// A top-down map of the vessels around the focus vessel, as SVG: the focus
// vessel's frame seen from above (+x to the right, +z up the page), names as
// labels, a scale bar.
#pragma once

#include <string>

#include "sim/world.h"

namespace app {

std::string MapSvg(sim::World& world);

bool WriteMapSvg(sim::World& world, const std::string& path, std::string& error);

// Text made safe for SVG/XML character data and attribute values.
std::string XmlEscape(const std::string& text);

}  // namespace app
