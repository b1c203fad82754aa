// A map of the site as SVG, seen from above in the site ship's frame (+x to
// the right, +z ahead, up the page): the ship's outline and heading, its
// airlock box, cargo slot and the six places of its rock cargo (the next one
// marked), every vessel by kind in its own shape and colour with a label
// that overlaps no other, dock links, a metre grid, a scale and a legend.
// Vessels far from the site are arrows at the frame's edge, so that the
// site keeps its scale.
//
// For tests and tools, the root element carries data-px-per-m and
// data-origin-x/-y (the site ship's centre in pixels); vessel groups have
// class "vessel <kind>" and data-name, labels class "label" and data-for.
#pragma once

#include <string>

#include "app/site_map.h"
#include "sim/world.h"

namespace app {

std::string MapSvg(sim::World& world);
std::string MapSvg(const SiteMap& map);

bool WriteMapSvg(sim::World& world, const std::string& path, std::string& error);

// Text made safe for SVG/XML character data and attribute values.
std::string XmlEscape(const std::string& text);

// The label font: monospace at this size, this many pixels a character.
extern const double kLabelFontPx, kLabelCharPx;

}  // namespace app
