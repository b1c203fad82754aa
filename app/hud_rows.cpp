/*
 * Sorts the drawn texts into rows by pixel height: with rows 18 pixels high, y = 40 falls on row
 * 2.
 */
#include "app/hud_rows.h"

namespace app {

int HudRowOf(int y, int rowHeight) {
  return rowHeight > 0 ? y / rowHeight : 0;
}

std::map<int, std::string> HudRows(const sim::World& world, const sim::Vessel& vessel) {
  std::map<int, std::string> rows;
  int rowHeight = world.HudRowHeight();
  for (const sim::HudText& t : world.HudTexts(vessel)) rows[HudRowOf(t.y, rowHeight)] += t.text;
  return rows;
}

}  // namespace app
