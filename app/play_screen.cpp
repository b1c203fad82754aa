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
#include "app/key_help.h"
#include "app/play_input.h"
#include "app/scenario_description.h"
#include "app/state_panel.h"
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

// Colour pairs; each means something: a warning, the focus, the airlock
// door open or closed. Without colours the screen uses bold and reverse.
enum ColourPair : short { kWarning = 1, kFocus = 2, kDoorOpen = 3, kDoorClosed = 4 };

void Colour(short pair, bool on) {
  if (!has_colors()) return;
  if (on)
    attron(COLOR_PAIR(pair));
  else
    attroff(COLOR_PAIR(pair));
}

struct Layout {
  int hudTop, hudLines;      // HUD area
  int debugRow;              // debug line
  int panelTop, panelLines;  // state panel
  int listTop, listLines;    // vessel list and events, left
  int mapLeft, mapWidth;     // map, right, beside the list (0 wide: no map)
  int listEnd;               // first row below the list, the events and the map
  int messageRow;            // the latest notice, red when it warns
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
  l.messageRow = LINES - 2;
  l.listEnd = l.messageRow;
  l.listLines = std::max(0, l.listEnd - l.listTop);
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
  // A narrow terminal keeps its room for the focus.
  std::string line = std::string(COLS >= 100 ? "vorkel-sim play  " : "") + "t " +
                     Format("%.1f", world.SimTime()) + " s  warp x" + Format("%g", view.warp) +
                     (view.paused ? "  PAUSED" : "") + "  focus ";
  if (focus)
    line += focus->name + " (" + focus->record->className + ", " +
            (focus->record->landed ? "landed" : "flight") + ")";
  else
    line += "(none)";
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

void DrawList(const Layout& l, const std::vector<Neighbour>& near, const PlayView& view,
              const VesselRef* focusRef) {
  int width = (l.mapWidth > 0 ? l.mapLeft : COLS) - 1;
  Columns c = FitColumns(width);
  int row = l.listTop;
  std::string header = Cell("vessel", c.name) + (c.cls ? Cell("class", c.cls) : "") +
                       "  dist m  brg" + (c.dock ? "  docked to" : "");
  Put(row++, 0, header, width);
  for (const Neighbour& n : near) {
    if (row >= l.listEnd) return;
    char numbers[32];
    // Rounded before the wrap, so that 359.7 degrees reads 0, not 360.
    long bearing = std::lround(BearingDeg(n.local)) % 360;
    std::snprintf(numbers, sizeof numbers, "%8.1f  %3ld", n.distance, bearing);
    std::string name = n.ref.name;
    if (!c.dock && !n.docked.empty()) name = "=" + name;  // no room for the column: a mark
    std::string line = Cell(name, c.name) + (c.cls ? Cell(n.ref.record->className, c.cls) : "") +
                       numbers + (c.dock && !n.docked.empty() ? "  =" + n.docked : "");
    bool focus = focusRef && n.ref.record == focusRef->record;
    if (focus) {
      Colour(kFocus, true);
      attron(A_BOLD);
    }
    Put(row++, 0, line, width);
    if (focus) {
      attroff(A_BOLD);
      Colour(kFocus, false);
    }
  }
  if (row + 1 >= l.listEnd) return;
  bool status = view.filter.ShowsKind("status");
  Put(row++, 0,
      status ? "events (F3 hides status updates):" : "events (status updates hidden; F3 shows):",
      width);
  std::vector<const PlayEvent*> shown;
  for (const PlayEvent& e : view.events)
    if (view.filter.Shows(e.kind, e.status)) shown.push_back(&e);
  size_t room = static_cast<size_t>(l.listEnd - row);
  size_t first = shown.size() > room ? shown.size() - room : 0;
  for (size_t i = first; i < shown.size() && row < l.listEnd; ++i)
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
  Colour(box.doorOpen ? kDoorOpen : kDoorClosed, true);
  Put(r1 + 1 < g.top + g.rows ? r1 + 1 : r1, std::max(c0, g.left),
      box.doorOpen ? "airlock open" : "airlock closed", std::min(16, g.left + g.cols - c0));
  Colour(box.doorOpen ? kDoorOpen : kDoorClosed, false);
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
    if (it->focus) {
      Colour(kFocus, true);
      attron(A_BOLD);
    }
    Put(r, c, std::string(1, MarkOf(*it)), 1);
    if (it->focus) {
      attroff(A_BOLD);
      Colour(kFocus, false);
    }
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

// The focus picker: every vessel, the chosen one in inverse video.
void DrawPicker(const PlayView& view) {
  static const std::string kTitle = " focus: Up/Down, Enter picks, Esc closes ";
  int width = static_cast<int>(kTitle.size()) + 4;
  for (const std::string& n : view.pickNames)
    width = std::max(width, static_cast<int>(EscapedText(n).size()) + 6);
  width = std::min(COLS - 2, width);
  int rows = std::min(LINES - 4, static_cast<int>(view.pickNames.size()));
  if (rows <= 0 || width < 10) return;
  int top = 2, left = (COLS - width) / 2;
  int first = std::clamp(view.pickIndex - rows + 1, 0, std::max(0, view.pickIndex));
  std::string bar = "+" + std::string(static_cast<size_t>(width - 2), '-') + "+";
  std::string blank = "|" + std::string(static_cast<size_t>(width - 2), ' ') + "|";
  Put(top, left, bar, width);
  Put(top, left + 2, kTitle, width - 4);
  for (int i = 0; i < rows; ++i) {
    int index = first + i;
    if (index >= static_cast<int>(view.pickNames.size())) break;
    Put(top + 1 + i, left, blank, width);
    if (index == view.pickIndex) attron(A_REVERSE);
    Put(top + 1 + i, left + 2, Cell(view.pickNames[static_cast<size_t>(index)], width - 5),
        width - 4);
    if (index == view.pickIndex) attroff(A_REVERSE);
  }
  Put(top + 1 + rows, left, bar, width);
}

}  // namespace

void InitPlayColours() {
  if (!has_colors()) return;
  start_color();
  use_default_colors();
  init_pair(kWarning, COLOR_RED, -1);
  init_pair(kFocus, COLOR_YELLOW, -1);
  init_pair(kDoorOpen, COLOR_GREEN, -1);
  init_pair(kDoorClosed, COLOR_RED, -1);
}

void DrawPlayScreen(sim::World& world, PlayView& view) {
  erase();
  std::vector<std::string> panel = PanelLines(view, world.SimTime(), COLS);
  Layout l = MakeLayout(kPanelLines);
  VesselRef focus;
  bool hasFocus = FocusRef(world, focus);
  const VesselRef* f = hasFocus ? &focus : nullptr;
  DrawStatus(world, view, f);
  DrawHud(world, l, f);
  DrawDebug(world, l);
  DrawPanel(l, panel);
  std::vector<Neighbour> near = Neighbours(world, f, view.site);
  DrawList(l, near, view, f);
  DrawMap(l, view.site);
  if (!view.notice.empty()) {
    // A line of its own, so that a refusal is read whole at any width.
    if (view.noticeWarns) {
      Colour(kWarning, true);
      attron(A_BOLD);
    }
    Put(l.messageRow, 0, (view.noticeWarns ? "! " : "> ") + view.notice, COLS);
    attroff(A_BOLD);
    Colour(kWarning, false);
  }
  if (view.promptOpen) {
    // The command line: what was typed, and the cursor after it.
    std::string typed = ":" + view.prompt;
    int room = COLS - 1;
    if (static_cast<int>(typed.size()) > room) typed = typed.substr(typed.size() - room);
    Put(l.helpRow, 0, typed, COLS);
    attron(A_REVERSE);
    Put(l.helpRow, static_cast<int>(EscapedText(typed).size()), " ", 1);
    attroff(A_REVERSE);
  } else {
    attron(A_REVERSE);
    Put(l.helpRow, 0, PlayHelpLine(COLS), COLS);
    attroff(A_REVERSE);
  }
  if (view.helpOpen) DrawHelpOverlay(view);
  if (view.pickOpen) DrawPicker(view);
  refresh();
}

}  // namespace app
