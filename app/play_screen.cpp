#include "app/play_screen.h"

#include <curses.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <vector>

#include "app/frames.h"
#include "app/help_overlay.h"
#include "app/hud_rows.h"
#include "app/play_input.h"
#include "app/scenario_description.h"
#include "app/text.h"
#include "app/vessel_lookup.h"
#include "sim/objects.h"

namespace app {

namespace {

const int kHudRows = 60;      // the HUD is 60 rows of text high
const int kGutter = 3;        // columns left of the HUD for the row numbers
const int kMapMinCols = 100;  // narrower terminals give the map's room to the list
const double kMapLeast = 10;  // m, the least half-width of the map
const double kMapMost = 30;   // m: farther vessels are arrows at the edge

struct Layout {
  int hudTop, hudLines;      // HUD area
  int debugRow;              // debug line
  int panelTop, panelLines;  // state panel
  int listTop, listLines;    // vessel list and events, left
  int mapLeft, mapWidth;     // map, right, beside the list (0 wide: no map)
  int helpRow;
};

Layout MakeLayout(int panelLines) {
  Layout l;
  l.hudTop = 1;
  l.hudLines = std::max(4, LINES / 3);
  l.debugRow = l.hudTop + l.hudLines;
  l.panelTop = l.debugRow + 1;
  l.panelLines = panelLines;
  l.listTop = l.panelTop + panelLines;
  l.helpRow = LINES - 1;
  l.listLines = std::max(0, l.helpRow - l.listTop);
  l.mapWidth = COLS >= kMapMinCols ? std::min(COLS / 2, 2 * l.listLines + 2) : 0;
  l.mapLeft = COLS - l.mapWidth;
  return l;
}

// Every text of the screen goes through here. Names and HUD texts come from
// scenario files and the module: bytes outside printable ASCII are shown as
// \xNN, never handed to the terminal (ESC would start a sequence, and curses
// passes bytes from 0x80 through).
void Put(int row, int col, const std::string& text, int width) {
  if (row < 0 || row >= LINES || col < 0 || col >= COLS || width <= 0) return;
  mvaddnstr(row, col, EscapedText(text).c_str(), std::min(width, COLS - col));
}

std::string Format(const char* format, double a, double b = 0) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, a, b);
  return buffer;
}

void DrawStatus(sim::World& world, const PlayView& view, const VesselRef* focus) {
  // A narrow terminal keeps its room for the focus and the notice.
  std::string line = std::string(COLS >= 100 ? "vorkel-sim play  " : "") + "t " +
                     Format("%.1f", world.SimTime()) + " s  warp x" + Format("%g", view.warp) +
                     (view.paused ? "  PAUSED" : "") + "  focus ";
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

// ------------------------------------------------------------- state panel

std::string SlotText(const ShipState& s) {
  if (s.declaredSlots == 0) return "slot: -";
  if (s.cargo.empty()) return "slot: empty";
  std::string text = "slot:";
  for (const CargoAboard& c : s.cargo) text += " " + c.name + " " + std::to_string(c.mass) + " kg";
  return text;
}

std::string CrewAboardText(const ShipState& s) {
  if (s.crew.empty()) return "crew: nobody aboard";
  std::string text = "crew:";
  for (size_t i = 0; i < s.crew.size(); ++i) text += (i ? "; " : " ") + CrewText(s.crew[i]);
  return text;
}

std::string AutospawnText(const ShipPanel& p) {
  const ShipState& s = p.state;
  if (!s.hasAutospawn) return "autospawn: -";
  std::string every = s.hasInterval ? "every " + std::to_string(s.interval) + " s" : "";
  if (!s.autospawn) return "autospawn off" + (every.empty() ? "" : " (" + every + " when on)");
  std::string text = "autospawn ON";
  if (p.nextSpawnKnown) text += ", next about t " + std::to_string(p.nextSpawn) + " s";
  return text + (every.empty() ? "" : ", " + every);
}

std::string DockedText(const SiteMap& site) {
  std::string text;
  for (const DockLink& d : site.docks) {
    if (d.a != site.site && d.b != site.site) continue;
    bool first = d.a == site.site;
    text += (text.empty() ? "" : ", ") + (first ? d.b : d.a) + " (port " +
            std::to_string(first ? d.portA : d.portB) + " to " +
            std::to_string(first ? d.portB : d.portA) + ")";
  }
  return "docked: " + (text.empty() ? std::string("none") : text);
}

// The panel's fields, flowed into lines of the screen's width.
std::vector<std::string> PanelLines(const PlayView& view, int width) {
  std::vector<std::string> fields;
  const SiteMap& site = view.site;
  if (!site.valid) return {"state: no focus vessel"};
  if (!site.hasSlot || !view.panel.known) {
    fields.push_back("site " + site.site + ": no Vorkel here");
  } else {
    const ShipState& s = view.panel.state;
    fields.push_back("state of " + site.site + ":");
    fields.push_back(s.hasTank ? "tank " + Format("%.0f", s.tank) + " %" : "tank -");
    fields.push_back(AutospawnText(view.panel));
    fields.push_back(SlotText(s));
    fields.push_back(CrewAboardText(s));
    fields.push_back(DockedText(site));
    if (site.nextPlace >= 0)
      fields.push_back("next release place " + std::to_string(site.nextPlace + 1) + " of 6");
    for (const std::string& name : view.panel.insideBox)
      fields.push_back("| " + name +
                       " is in the airlock box: one who has just gone out boards only after "
                       "walking out of the box and back in");
  }
  // Fields side by side while they fit; "| " starts a line of its own, and a
  // field wider than the screen is flowed over several.
  std::vector<std::string> lines;
  std::string current;
  for (const std::string& f : fields) {
    bool breakBefore = f.compare(0, 2, "| ") == 0;
    std::string text = breakBefore ? f.substr(2) : f;
    if (!current.empty() &&
        (breakBefore || static_cast<int>(current.size() + 2 + text.size()) > width)) {
      lines.push_back(current);
      current.clear();
    }
    if (static_cast<int>(text.size()) > width) {
      std::vector<std::string> parts = WrapText({text}, static_cast<size_t>(std::max(width, 10)));
      lines.insert(lines.end(), parts.begin(), parts.end());
      continue;
    }
    current += (current.empty() ? "" : current.back() == ':' ? " " : "  ") + text;
  }
  if (!current.empty()) lines.push_back(current);
  return lines;
}

void DrawPanel(const Layout& l, const std::vector<std::string>& lines) {
  for (int i = 0; i < l.panelLines && i < static_cast<int>(lines.size()); ++i)
    Put(l.panelTop + i, 0, lines[i], COLS);
}

// ------------------------------------------------------------ vessel list

struct Neighbour {
  VesselRef ref;
  VECTOR3 local;  // in the focus vessel's frame
  double distance;
  std::string docked;  // the vessels it is docked to
};

std::vector<Neighbour> Neighbours(sim::World& world, const VesselRef* focus, const SiteMap& site) {
  std::vector<Neighbour> list;
  if (!focus) return list;
  for (const VesselRef& v : ListVessels(world)) {
    VECTOR3 local = sim::PositionInFrame(*focus->record, *v.record);
    std::string docked;
    for (const DockLink& d : site.docks) {
      if (d.a == v.name) docked += (docked.empty() ? "" : ",") + d.b;
      if (d.b == v.name) docked += (docked.empty() ? "" : ",") + d.a;
    }
    list.push_back({v, local, Length(local), docked});
  }
  std::stable_sort(list.begin(), list.end(),
                   [](const Neighbour& a, const Neighbour& b) { return a.distance < b.distance; });
  return list;
}

// Column widths for the room there is: name, distance and bearing always,
// the dock mark next, the class only where it fits.
struct Columns {
  int name = 16, dock = 0, cls = 0;
};

Columns FitColumns(int width) {
  Columns c;
  const int fixed = 8 + 2 + 3 + 1;  // " dist m" "  brg"
  c.name = std::clamp(width - fixed - 1, 6, 16);
  int left = width - (c.name + 1 + fixed);
  if (left >= 12) {
    c.dock = 11;
    left -= 12;
  }
  if (left >= 10) c.cls = std::min(22, left - 1);
  return c;
}

// Escaped before it is cut and padded, so that a name with unprintable bytes
// keeps the columns in line (Put's own escaping leaves it as it is).
std::string Cell(const std::string& text, int width) {
  std::string cell = EscapedText(text).substr(0, static_cast<size_t>(width));
  cell.resize(static_cast<size_t>(width), ' ');
  return cell + " ";
}

void DrawList(const Layout& l, const std::vector<Neighbour>& near, const PlayView& view) {
  int width = (l.mapWidth > 0 ? l.mapLeft : COLS) - 1;
  Columns c = FitColumns(width);
  int row = l.listTop;
  std::string header = Cell("vessel", c.name) + (c.cls ? Cell("class", c.cls) : "") +
                       "  dist m  brg" + (c.dock ? "  docked to" : "");
  Put(row++, 0, header, width);
  for (const Neighbour& n : near) {
    if (row >= l.helpRow) return;
    char numbers[32];
    // Rounded before the wrap, so that 359.7 degrees reads 0, not 360.
    long bearing = std::lround(BearingDeg(n.local)) % 360;
    std::snprintf(numbers, sizeof numbers, "%8.1f  %3ld", n.distance, bearing);
    std::string name = n.ref.name;
    if (!c.dock && !n.docked.empty()) name = "=" + name;  // no room for the column: a mark
    std::string line = Cell(name, c.name) + (c.cls ? Cell(n.ref.record->className, c.cls) : "") +
                       numbers + (c.dock && !n.docked.empty() ? "  =" + n.docked : "");
    Put(row++, 0, line, width);
  }
  if (row + 1 >= l.helpRow) return;
  bool status = view.filter.ShowsKind("status");
  Put(row++, 0,
      status ? "events (F3 hides status updates):" : "events (status updates hidden; F3 shows):",
      width);
  std::vector<const PlayEvent*> shown;
  for (const PlayEvent& e : view.events)
    if (view.filter.Shows(e.kind, e.status)) shown.push_back(&e);
  size_t room = static_cast<size_t>(l.helpRow - row);
  size_t first = shown.size() > room ? shown.size() - room : 0;
  for (size_t i = first; i < shown.size() && row < l.helpRow; ++i)
    Put(row++, 0, shown[i]->time + " " + shown[i]->line, width);
}

// -------------------------------------------------------------------- map

// The site seen from above in the site ship's frame, +z (ahead) up: the
// airlock box as dots, the release places 1-6 (the next one bold), vessels
// by kind, the focus '@'. Two columns to a row keep the scale square on
// common terminal fonts.
struct MapGrid {
  int top, left, rows, cols;
  double half;
  // Cell of a site point; false when it lies outside the frame.
  bool Cell(double x, double z, int& row, int& col) const {
    col = left + static_cast<int>(std::lround((x / half + 1) * (cols - 1) / 2));
    row = top + static_cast<int>(std::lround((1 - z / half) * (rows - 1) / 2));
    return row >= top && row < top + rows && col >= left && col < left + cols;
  }
};

char MarkOf(const SiteVessel& v) {
  if (v.focus) return '@';
  switch (v.kind) {
    case SiteKind::Cargo:
      return 'o';
    case SiteKind::Crew:
      return 'u';
    case SiteKind::Ship:
      return v.name.empty() ? 'V' : v.name[0];
    default:
      return '?';
  }
}

void DrawAirlock(const MapGrid& g, const AirlockBox& box) {
  if (!box.known) return;
  int r0, c0, r1, c1;
  g.Cell(box.xMin, box.zMax, r0, c0);
  g.Cell(box.xMax, box.zMin, r1, c1);
  for (int r = std::max(r0, g.top); r <= std::min(r1, g.top + g.rows - 1); ++r)
    for (int c = std::max(c0, g.left); c <= std::min(c1, g.left + g.cols - 1); ++c)
      if (r == r0 || r == r1 || c == c0 || c == c1) Put(r, c, ".", 1);
  Put(r1 + 1 < g.top + g.rows ? r1 + 1 : r1, std::max(c0, g.left),
      box.doorOpen ? "airlock" : "airlock (closed)", std::min(16, g.left + g.cols - c0));
}

void DrawPlaces(const MapGrid& g, const SiteMap& site) {
  for (size_t i = 0; i < site.placeX.size(); ++i) {
    int r, c;
    if (!g.Cell(site.placeX[i], site.placeZ[i], r, c)) continue;
    bool next = static_cast<int>(i) == site.nextPlace;
    if (next) attron(A_REVERSE);
    Put(r, c, std::string(1, static_cast<char>('1' + i)), 1);
    if (next) attroff(A_REVERSE);
  }
}

// A vessel beyond the frame: an arrow on the edge towards it.
void DrawFarVessel(const MapGrid& g, const SiteVessel& v) {
  double k = g.half / std::max(std::fabs(v.x), std::fabs(v.z));
  int r, c;
  g.Cell(v.x * k * 0.999, v.z * k * 0.999, r, c);
  const char* arrow =
      std::fabs(v.x) > std::fabs(v.z) ? (v.x > 0 ? ">" : "<") : (v.z > 0 ? "^" : "v");
  Put(r, c, arrow, 1);
}

void DrawMap(const Layout& l, const SiteMap& site) {
  int rows = l.listLines - 3, cols = l.mapWidth - 2;
  if (l.mapWidth == 0 || rows < 5 || cols < 10 || !site.valid) return;
  double half = kMapLeast;
  for (const SiteVessel& v : site.vessels)
    if (v.distance <= kMapMost)
      half = std::max(half, std::max(std::fabs(v.x), std::fabs(v.z)) * 1.1);
  half = std::min(half, kMapMost * 1.1);
  MapGrid g{l.listTop + 1, l.mapLeft + 1, rows, cols, half};
  Put(l.listTop, l.mapLeft,
      "site of " + site.site + ", +-" + Format("%.0f", half) + " m, its nose up", l.mapWidth);
  for (int r = 0; r < rows; ++r) Put(g.top + r, g.left - 1, "|", 1);
  DrawAirlock(g, site.airlock);
  DrawPlaces(g, site);
  // Far first, the site ship last, so that the focus and the ship stay on top.
  for (auto it = site.vessels.rbegin(); it != site.vessels.rend(); ++it) {
    int r, c;
    if (!g.Cell(it->x, it->z, r, c)) {
      DrawFarVessel(g, *it);
      continue;
    }
    if (it->focus) attron(A_BOLD);
    Put(r, c, std::string(1, MarkOf(*it)), 1);
    if (it->focus) attroff(A_BOLD);
  }
  Put(g.top + rows, l.mapLeft, "@ focus  o cargo  u crew  > far  . airlock box", l.mapWidth);
  Put(g.top + rows + 1, l.mapLeft, "1-6 release places, the next in inverse", l.mapWidth);
}

// ---------------------------------------------------------------- overlay

void DrawHelpOverlay(PlayView& view) {
  int width = std::min(COLS - 2, 100);
  if (width < 24 || LINES < 8) return;
  std::vector<std::string> lines =
      HelpOverlayLines(view.scenarioName, view.description, static_cast<size_t>(width - 4));
  int height = std::min(LINES - 2, static_cast<int>(lines.size()) + 4);
  int top = 1, left = (COLS - width) / 2;
  int room = height - 3;  // border, title and footer
  int most = std::max(0, static_cast<int>(lines.size()) - room);
  view.helpScroll = std::clamp(view.helpScroll, 0, most);
  std::string bar = "+" + std::string(static_cast<size_t>(width - 2), '-') + "+";
  std::string blank = "|" + std::string(static_cast<size_t>(width - 2), ' ') + "|";
  Put(top, left, bar, width);
  Put(top, left + 2, " help ", 6);
  for (int i = 0; i < height - 2; ++i) Put(top + 1 + i, left, blank, width);
  for (int i = 0; i < room && view.helpScroll + i < static_cast<int>(lines.size()); ++i)
    Put(top + 1 + i, left + 2, lines[static_cast<size_t>(view.helpScroll + i)], width - 4);
  attron(A_REVERSE);
  Put(top + height - 2, left + 2,
      most > 0 ? " ? F1 Esc q: close   Up/Down PgUp/PgDn: scroll " : " ? F1 Esc q: close ",
      width - 4);
  attroff(A_REVERSE);
  Put(top + height - 1, left, bar, width);
}

}  // namespace

void DrawPlayScreen(sim::World& world, PlayView& view) {
  erase();
  std::vector<std::string> panel = PanelLines(view, COLS);
  Layout l = MakeLayout(static_cast<int>(std::min<size_t>(panel.size(), 6)));
  VesselRef focus;
  bool hasFocus = FocusRef(world, focus);
  const VesselRef* f = hasFocus ? &focus : nullptr;
  DrawStatus(world, view, f);
  DrawHud(world, l, f);
  DrawDebug(world, l);
  DrawPanel(l, panel);
  std::vector<Neighbour> near = Neighbours(world, f, view.site);
  DrawList(l, near, view);
  DrawMap(l, view.site);
  attron(A_REVERSE);
  Put(l.helpRow, 0, PlayHelpLine(), COLS);
  attroff(A_REVERSE);
  if (view.helpOpen) DrawHelpOverlay(view);
  refresh();
}

}  // namespace app
