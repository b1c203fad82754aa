// The HUD of a vessel's last draw, read by rows as the transcript counts
// them: row = y div (HUD height div 60).
#pragma once

#include <map>
#include <string>

#include "sim/world.h"

namespace app {

// Row number of a pixel height; every text is on row 0 when the HUD is
// less than 60 pixels high.
int HudRowOf(int y, int rowHeight);

// Text of each row that something was drawn on, in the last draw of the
// vessel. Several texts on one row are joined in the order they were drawn.
std::map<int, std::string> HudRows(const sim::World& world, const sim::Vessel& vessel);

}  // namespace app
