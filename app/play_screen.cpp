#include "app/play_screen.h"

#include <curses.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <vector>

#include "app/frames.h"
#include "app/hud_rows.h"
#include "app/play_input.h"
#include "app/vessel_lookup.h"
#include "sim/objects.h"

namespace app {

namespace {

const int kHudRows = 60;  // the HUD is 60 rows of text high
const int kGutter = 3;    // columns left of the HUD for the row numbers

struct Layout {
  int hudTop, hudLines;    // HUD area
  int debugRow;            // debug line
  int listTop, listLines;  // vessel list and events, left
  int mapLeft, mapWidth;   // map, right, beside the list
  int helpRow;
};

Layout MakeLayout() {
  Layout l;
  l.hudTop = 1;
  l.hudLines = std::max(4, LINES / 2 - 2);
  l.debugRow = l.hudTop + l.hudLines;
  l.listTop = l.debugRow + 1;
  l.helpRow = LINES - 1;
  l.listLines = std::max(0, l.helpRow - l.listTop);
  l.mapWidth = std::min(COLS / 2, 2 * l.listLines + 2);
  l.mapLeft = COLS - l.mapWidth;
  return l;
}

void Put(int row, int col, const std::string& text, int width) {
  if (row < 0 || row >= LINES || width <= 0) return;
  mvaddnstr(row, col, text.c_str(), width);
}

std::string Format(const char* format, double a, double b = 0) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, a, b);
  return buffer;
}

void DrawStatus(sim::World& world, const PlayView& view, const VesselRef* focus) {
  std::string line = "vorkel-sim play  t " + Format("%.1f", world.SimTime()) + " s  warp x" +
                     Format("%g", view.warp) + (view.paused ? "  PAUSED" : "") + "  focus ";
  if (focus)
    line += focus->name + " (" + focus->record->className + ", " +
            (focus->record->landed ? "landed" : "flight") + ")";
  else
    line += "(none)";
  if (!view.notice.empty()) line += "  | " + view.notice;
  attron(A_REVERSE);
  Put(0, 0, line + std::string(std::max(0, COLS - static_cast<int>(line.size())), ' '), COLS);
  attroff(A_REVERSE);
}

// HUD rows at their height scaled to the area; a row that would land on the
// line of the one above goes one line lower, so that none hides another.
void DrawHud(sim::World& world, const Layout& l, const VesselRef* focus) {
  if (!focus) return;
  int previous = l.hudTop - 1;
  int hudWidth = std::max(1, world.config().hudWidth);
  std::vector<sim::HudText> texts = world.HudTexts(*focus->record);
  std::map<int, std::vector<sim::HudText>> rows;
  for (const sim::HudText& t : texts) rows[HudRowOf(t.y, world.HudRowHeight())].push_back(t);
  for (const auto& row : rows) {
    int line = std::max(l.hudTop + row.first * l.hudLines / kHudRows, previous + 1);
    if (line >= l.hudTop + l.hudLines) break;
    previous = line;
    for (const sim::HudText& t : row.second) {
      int col = kGutter + t.x * (COLS - kGutter) / hudWidth;
      Put(line, col, t.text, COLS - col);
    }
    Put(line, 0, Format("%2.0f", row.first), 2);
  }
  if (!world.HudOn()) Put(l.hudTop, COLS / 2 - 4, "HUD off", 7);
}

void DrawDebug(sim::World& world, const Layout& l) {
  attron(A_BOLD);
  Put(l.debugRow, 0, std::string("debug: ") + world.DebugLine(), COLS);
  attroff(A_BOLD);
}

struct Neighbour {
  VesselRef ref;
  VECTOR3 local;  // in the focus vessel's frame
  double distance;
  bool isFocus;
};

std::vector<Neighbour> Neighbours(sim::World& world, const VesselRef* focus) {
  std::vector<Neighbour> list;
  if (!focus) return list;
  for (const VesselRef& v : ListVessels(world)) {
    VECTOR3 local = PositionInFrame(*focus->iface, v.handle);
    list.push_back({v, local, Length(local), v.record == focus->record});
  }
  std::stable_sort(list.begin(), list.end(),
                   [](const Neighbour& a, const Neighbour& b) { return a.distance < b.distance; });
  return list;
}

void DrawList(const Layout& l, const std::vector<Neighbour>& near, const PlayView& view) {
  int width = l.mapLeft - 1;
  int row = l.listTop;
  Put(row++, 0, "vessel           class                    dist m  brg", width);
  for (const Neighbour& n : near) {
    if (row >= l.helpRow) return;
    char line[160];
    // Rounded before the wrap, so that 359.7 degrees reads 0, not 360.
    long bearing = std::lround(BearingDeg(n.local)) % 360;
    std::snprintf(line, sizeof line, "%-16.16s %-22.22s %8.1f  %3ld", n.ref.name.c_str(),
                  n.ref.record->className.c_str(), n.distance, bearing);
    Put(row++, 0, line, width);
  }
  if (row + 1 >= l.helpRow) return;
  Put(row++, 0, "events:", width);
  size_t room = static_cast<size_t>(l.helpRow - row);
  size_t first = view.events.size() > room ? view.events.size() - room : 0;
  for (size_t i = first; i < view.events.size() && row < l.helpRow; ++i)
    Put(row++, 0, view.events[i], width);
}

// The map: the focus vessel's x/z plane, +z (ahead) up; each vessel the first
// letter of its name, the focus vessel '@'. Two columns to a row keep the
// scale square on common terminal fonts.
void DrawMap(const Layout& l, const std::vector<Neighbour>& near) {
  int rows = l.listLines - 1, cols = l.mapWidth - 2;
  if (rows < 3 || cols < 6 || near.empty()) return;
  double half = 10;  // m, the least half-width shown
  for (const Neighbour& n : near)
    half = std::max(half, std::max(std::fabs(n.local.x), std::fabs(n.local.z)) * 1.1);
  int top = l.listTop + 1, left = l.mapLeft + 1;
  Put(l.listTop, l.mapLeft, "map +-" + Format("%.0f", half) + " m, ahead up", l.mapWidth);
  for (int r = 0; r < rows; ++r) Put(top + r, left - 1, "|", 1);
  for (const Neighbour& n : near) {
    int col = left + static_cast<int>(std::lround((n.local.x / half + 1) * (cols - 1) / 2));
    int row = top + static_cast<int>(std::lround((1 - n.local.z / half) * (rows - 1) / 2));
    char mark = n.isFocus ? '@' : (n.ref.name.empty() ? '?' : n.ref.name[0]);
    Put(row, col, std::string(1, mark), 1);
  }
}

}  // namespace

void DrawPlayScreen(sim::World& world, const PlayView& view) {
  erase();
  Layout l = MakeLayout();
  VesselRef focus;
  bool hasFocus = FocusRef(world, focus);
  const VesselRef* f = hasFocus ? &focus : nullptr;
  DrawStatus(world, view, f);
  DrawHud(world, l, f);
  DrawDebug(world, l);
  std::vector<Neighbour> near = Neighbours(world, f);
  DrawList(l, near, view);
  DrawMap(l, near);
  attron(A_REVERSE);
  Put(l.helpRow, 0, PlayHelpLine(), COLS);
  attroff(A_REVERSE);
  refresh();
}

}  // namespace app
