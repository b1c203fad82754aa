/*
 * Records how ships change over a run and draws the record as one SVG picture. Start takes the
 * opening state and the reading interval; after that OnEvent only sets flags and adds marks, and
 * Sample turns the flags and the ships' current state into points. Events of a step must therefore
 * arrive before the Sample that follows it, or a change in a slot is put down to the wrong cause.
 * Svg reads the stored series and changes nothing, but needs Start to have run, because it takes
 * the last point of each unit count.
 */
#include "app/timeline.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/map_svg.h"
#include "app/ship_state.h"
#include "app/text.h"
#include "app/vessel_lookup.h"
#include "app/vorkel_vessel.h"
#include "sim/objects.h"

namespace app {

namespace {

// Tank levels closer than this to the last one kept are no news: a refill
// of half a percent a second would otherwise keep a point every step.
const double kTankResolution = 0.25;  // percent
// Readings over a run between those that events call for: enough for the
// refill's slope at the picture's width.
const double kReadingsPerRun = 2000;

// Page and panels, pixels.
const double kWidth = 980, kHeight = 800;
const double kLeft = 70, kRight = 760;  // plot area; the legend is right of it
const int kMarkRows = 6;                // rows of event labels, so that close ones stay apart
const double kMarkRowPx = 13;
const double kMarksTop = 40, kMarksHeight = kMarkRows * kMarkRowPx + 8;
// The four panels start at 152, 310, 468 and 626 and the last ends at 746, which leaves 54 pixels
// of the page for its tick labels and the axis title. Changing a height or a gap here means
// checking that sum against kHeight.
const double kPanelTop = kMarksTop + kMarksHeight + 26, kPanelHeight = 120, kPanelGap = 38;
const double kMarkCharPx = 6.2;  // width of a character at 11 px, rounded up

const char* const kInk = "#1d2630";
const char* const kGrid = "#dde3ea";
const char* const kShipColours[] = {"#1f5d99", "#c0392b", "#2e8b57", "#8e44ad", "#b8860b"};
const char* const kMadeColour = "#8b5a2b";
const char* const kReleasedColour = "#e39b2d";
const char* const kGrappledColour = "#138d90";
const char* const kMarkColour = "#7b3fbf";
const char* const kFailColour = "#d6336c";

bool IsCargoClass(const std::string& className) {
  return StartsWithNoCase(className, "UCGO\\Cargos\\") ||
         StartsWithNoCase(className, "UCGO/Cargos/");
}

std::string Num(double v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.1f", v);
  return buffer;
}

// A round step for about `count` ticks over `span`: 1, 2 or 5 times a power of ten.
double TickStep(double span, int count) {
  // A span of zero or less has no logarithm to work from. Otherwise the raw step is rounded up, so
  // there may be fewer ticks than asked for: 100 over 4 gives 25, which becomes 50.
  if (span <= 0) return 1;
  double raw = span / count;
  double power = std::pow(10, std::floor(std::log10(raw)));
  for (double m : {1.0, 2.0, 5.0, 10.0})
    if (raw <= m * power) return m * power;
  return 10 * power;
}

// Ticks are reached by repeated addition, so a value may arrive as 0.30000000000000004; rounding
// to thousandths first makes it print as 0.3.
std::string TickText(double v) {
  return FormatNumber(std::round(v * 1000) / 1000);
}

// One panel: a value axis over the shared time axis.
struct Panel {
  // Both spans must be nonzero, since X and Y divide by them; Svg widens the ranges before it
  // builds a panel. Pixels grow downwards, so Y subtracts: with top 152, height 120 and values 0
  // to 100, the value 50 lies at 212.
  double top, height;
  double low, high;  // values at the bottom and the top
  double x0, x1;     // times at the left and the right
  double X(double t) const { return kLeft + (t - x0) / (x1 - x0) * (kRight - kLeft); }
  double Y(double v) const { return top + height - (v - low) / (high - low) * height; }
};

class SvgWriter {
 public:
  std::string out;
  void Line(double x0, double y0, double x1, double y1, const char* colour, double width,
            const char* extra = "") {
    out += "<line x1=\"" + Num(x0) + "\" y1=\"" + Num(y0) + "\" x2=\"" + Num(x1) + "\" y2=\"" +
           Num(y1) + "\" stroke=\"" + colour + "\" stroke-width=\"" + Num(width) + "\" " + extra +
           "/>\n";
  }
  // The text goes into the markup as it is, so callers pass names and labels through XmlEscape
  // first.
  void Text(double x, double y, const std::string& text, const char* extra = "") {
    out += "<text x=\"" + Num(x) + "\" y=\"" + Num(y) + "\" " + extra + ">" + text + "</text>\n";
  }
  // A step series: each value holds until the next point, the last until
  // `end`. `shift` moves it a few pixels up or down, so that series of equal
  // values (as many units made as released) stay visible side by side.
  void Steps(const Panel& p, const std::vector<Timeline::Point>& points, double end,
             const char* colour, const char* cls, double shift = 0) {
    if (points.empty()) return;
    std::string d;
    for (size_t i = 0; i < points.size(); ++i) {
      double x = p.X(points[i].time), y = p.Y(points[i].value) + shift;
      // Each later point is drawn as a horizontal run at the old value and then a vertical jump,
      // which gives steps, not slopes.
      d += i == 0 ? "M" + Num(x) + " " + Num(y) : " H" + Num(x) + " V" + Num(y);
    }
    d += " H" + Num(p.X(end));
    out += std::string("<path class=\"") + cls + "\" d=\"" + d + "\" fill=\"none\" stroke=\"" +
           colour + "\" stroke-width=\"2\"/>\n";
  }
};

// Only widens the range passed in, so the caller's starting values act as the least range shown.
void Range(const std::vector<Timeline::Point>& points, double& low, double& high) {
  for (const Timeline::Point& p : points) {
    low = std::min(low, p.value);
    high = std::max(high, p.value);
  }
}

}  // namespace

const std::vector<Timeline::Point>& Timeline::Series(const SeriesMap& map,
                                                     const std::string& ship) {
  // A ship without readings gets this shared empty series, so the reference returned stays valid
  // and the map gains no entry.
  static const std::vector<Point> kNone;
  auto it = map.find(ship);
  return it == map.end() ? kNone : it->second;
}

void Timeline::AddShip(const std::string& name) {
  // A ship's place in this list picks its colour and its shift in Svg, so it is fixed at first
  // sight and never reordered.
  if (std::find(ships_.begin(), ships_.end(), name) == ships_.end()) ships_.push_back(name);
}

void Timeline::Count(std::vector<Point>& series, double time) {
  double count = series.empty() ? 0 : series.back().value;
  series.push_back({time, count + 1});
}

void Timeline::Start(sim::World& world, double end) {
  start_ = end_ = world.SimTime();
  // A run of 4000 s is read every 2 s. An end at or before the start gives 0, so every call to
  // Sample reads.
  every_ = std::max(0.0, (end - start_) / kReadingsPerRun);
  // Forces the Sample below to read, whatever the interval.
  changed_ = true;
  made_ = released_ = grappled_ = {{start_, 0}};
  // Units already loose at the start must be known by name, or their later deletion would not be
  // recognised as a grapple.
  for (const VesselRef& v : ListVessels(world))
    if (IsCargoClass(v.record->className)) cargo_.insert(v.name);
  Sample(world);
}

void Timeline::Sample(sim::World& world) {
  double now = world.SimTime();
  end_ = now;
  // The tolerance keeps a reading that is due from slipping a whole step through rounding. The
  // unit flags cannot be stranded by this return, because the events that set them also set
  // changed_.
  if (!changed_ && now - lastRead_ < every_ - 1e-9) return;
  changed_ = false;
  lastRead_ = now;
  for (const VesselRef& v : ListVessels(world)) {
    if (!IsVorkelVessel(*v.record)) continue;
    ShipState s;
    if (!ReadShipState(world, v.name, s)) continue;
    AddShip(v.name);
    std::vector<Point>& tank = tank_[v.name];
    // The exact ends are kept even when the move is small: going from 99.9 to 100 is less than the
    // resolution, yet without the point the tank would never be drawn full.
    if (s.hasTank && (tank.empty() || std::fabs(tank.back().value - s.tank) >= kTankResolution ||
                      (s.tank != tank.back().value && (s.tank == 0 || s.tank == 100))))
      tank.push_back({now, s.tank});
    std::vector<Point>& mass = mass_[v.name];
    if (mass.empty() || mass.back().value != v.record->emptyMass)
      mass.push_back({now, v.record->emptyMass});
    std::vector<Point>& crew = crew_[v.name];
    double aboard = static_cast<double>(s.crew.size());
    // The first reading of a ship only sets the level, so crew already aboard at the start make no
    // mark. This must come before the push below, which replaces the value compared with.
    if (!crew.empty() && crew.back().value != aboard)
      marks_.push_back({now, v.name + (aboard > crew.back().value ? " crew in" : " crew out")});
    if (crew.empty() || crew.back().value != aboard) crew.push_back({now, aboard});
    int units = static_cast<int>(s.cargo.size());
    auto slot = slot_.find(v.name);
    // A fuller slot is a grapple if a loose unit vanished since the last reading, otherwise a unit
    // made aboard. An emptier slot is a release only if a loose unit also appeared. A ship seen
    // for the first time has no entry yet, so its opening cargo counts as neither.
    if (slot != slot_.end() && units > slot->second) Count(unitGone_ ? grappled_ : made_, now);
    if (slot != slot_.end() && units < slot->second && unitMade_) Count(released_, now);
    slot_[v.name] = units;
  }
  // Cleared only after the loop, since each ship's slot is judged by the same flags.
  unitGone_ = unitMade_ = false;
}

void Timeline::OnEvent(const sim::Event& e) {
  // What changes a ship's tank, crew or slot comes with one of these; HUD
  // and debug lines only tell of it.
  if (e.kind != sim::EventKind::Hud && e.kind != sim::EventKind::Debug &&
      e.kind != sim::EventKind::Focus)
    changed_ = true;
  switch (e.kind) {
    case sim::EventKind::Create:
      if (IsCargoClass(e.className)) {
        cargo_.insert(e.vessel);
        unitMade_ = true;
      }
      break;
    case sim::EventKind::Delete:
      // A deletion is matched by name against the units tracked so far; erase returns 0 for
      // anything else, which leaves the flag alone.
      if (cargo_.erase(e.vessel) > 0) unitGone_ = true;
      break;
    case sim::EventKind::Dock:
      marks_.push_back({e.time, "dock " + e.vessel + "-" + e.other});
      break;
    case sim::EventKind::Undock:
      marks_.push_back({e.time, "undock " + e.vessel});
      break;
    default:
      break;
  }
}

void Timeline::OnLine(double time, const std::string& kind, const std::string& line) {
  if (kind == "save") marks_.push_back({time, "save"});
  // Expect lines that do not begin with these 13 characters leave no mark. Svg compares the label
  // with the same text to choose the failure colour, so the two must stay equal.
  if (kind == "expect" && line.compare(0, 13, "expect FAILED") == 0)
    marks_.push_back({time, "expect FAILED"});
}

std::string Timeline::Svg() const {
  SvgWriter w;
  // The axis spans at least one second, so a run that ends where it started does not divide by
  // zero in Panel::X. The series themselves still stop at end_.
  double x0 = start_, x1 = std::max(end_, start_ + 1);
  w.out = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"980\" height=\"800\" viewBox=\"0 0 " +
          Num(kWidth) + " " + Num(kHeight) + "\" font-family=\"sans-serif\" font-size=\"12\" " +
          "data-start=\"" + FormatNumber(x0) + "\" data-end=\"" + FormatNumber(x1) + "\">\n";
  w.out += "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
  w.Text(kLeft, 24, "Timeline, t = " + FormatNumber(x0) + " to " + FormatNumber(end_) + " s",
         "font-size=\"16\" font-weight=\"bold\"");

  // Events strip: a dotted line through the panels for each, its label in
  // the first row where it overlaps no earlier label (the row with the most
  // room when none is free).
  Panel time{kMarksTop, kMarksHeight, 0, 1, x0, x1};
  w.Text(8, kMarksTop + 10, "events", "font-weight=\"bold\"");
  double rowEnd[kMarkRows];
  // Far left of the page, so every row starts out free and the first label takes row 0.
  for (double& e : rowEnd) e = -1e9;
  const double bottom = kPanelTop + 4 * (kPanelHeight + kPanelGap) - kPanelGap;
  for (const Mark& m : marks_) {
    const char* colour = m.label == "expect FAILED" ? kFailColour : kMarkColour;
    double x = time.X(m.time);
    int row = 0;
    for (int r = 0; r < kMarkRows; ++r) {
      if (rowEnd[r] < x) {
        row = r;
        break;
      }
      // Remembers the row that ends furthest left among those tried, used when no row is free.
      if (rowEnd[r] < rowEnd[row]) row = r;
    }
    double y = kMarksTop + 10 + row * kMarkRowPx;
    // The label "save" takes 4 * 6.2 + 6 = 30.8 pixels, so a mark closer than that to its right
    // goes to another row.
    rowEnd[row] = x + static_cast<double>(m.label.size()) * kMarkCharPx + 6;
    w.Line(x, y + 2, x, bottom, colour, 1, "stroke-dasharray=\"2 3\" opacity=\"0.7\"");
    w.Text(x + 2, y, XmlEscape(m.label),
           (std::string("class=\"mark\" fill=\"") + colour + "\" font-size=\"11\"").c_str());
  }

  struct PanelLook {
    const char* title;
    const char* unit;
    const SeriesMap* perShip;  // or null: the unit counts
  };
  const PanelLook looks[] = {{"rock tank", "%", &tank_},
                             {"empty mass", "kg", &mass_},
                             {"crew aboard", "", &crew_},
                             {"cargo units", "", nullptr}};
  for (int k = 0; k < 4; ++k) {
    const PanelLook& look = looks[k];
    double top = kPanelTop + k * (kPanelHeight + kPanelGap);
    double low = 0, high = 1;
    if (k == 0) high = 100;
    if (k == 1) {
      low = 1e300, high = -1e300;
      for (const auto& s : mass_) Range(s.second, low, high);
      // With no mass recorded the limits are still crossed, and a plain 0 to 1 stands in.
      if (low > high) low = 0, high = 1;
      // The padding also keeps a constant mass from giving a zero span: 1000 kg alone is drawn
      // over 990 to 1010, while 1000 to 1500 becomes 950 to 1550.
      double pad = std::max(10.0, (high - low) * 0.1);
      low -= pad, high += pad;
    }
    if (k == 2)
      for (const auto& s : crew_) Range(s.second, low, high);
    if (k == 3)
      for (const auto* s : {&made_, &released_, &grappled_}) Range(*s, low, high);
    // The extra half keeps the highest line off the frame; with nothing counted the panel shows 0
    // to 1.5.
    if (k >= 2) high = std::max(high, 1.0) + 0.5;
    Panel p{top, kPanelHeight, low, high, x0, x1};
    w.out += "<g class=\"panel\" data-title=\"" + std::string(look.title) + "\">\n";
    w.out += "<rect x=\"" + Num(kLeft) + "\" y=\"" + Num(top) + "\" width=\"" +
             Num(kRight - kLeft) + "\" height=\"" + Num(kPanelHeight) +
             "\" fill=\"#fafbfc\" stroke=\"#b9c3ce\"/>\n";
    double vstep = TickStep(high - low, 4);
    // Crew and units are whole numbers. For 0 to 1.5 the step would be 0.5, and is raised to 1.
    if (k >= 2) vstep = std::max(1.0, vstep);
    // Starts at the first multiple of the step inside the range: 950 to 1550 with step 200 gives
    // 1000, 1200 and 1400. The 1e-9 saves a last tick that repeated addition has pushed just past
    // the top.
    for (double v = std::ceil(low / vstep) * vstep; v <= high + 1e-9; v += vstep) {
      w.Line(kLeft, p.Y(v), kRight, p.Y(v), kGrid, 1);
      w.Text(kLeft - 6, p.Y(v) + 4, TickText(v), "text-anchor=\"end\"");
    }
    w.Text(kLeft, top - 6,
           std::string(look.title) + (look.unit[0] ? std::string(", ") + look.unit : ""),
           "font-weight=\"bold\"");
    double tstep = TickStep(x1 - x0, 10);
    for (double t = std::ceil(x0 / tstep) * tstep; t <= x1 + 1e-9; t += tstep) {
      w.Line(p.X(t), top + kPanelHeight, p.X(t), top + kPanelHeight + 4, kInk, 1);
      w.Text(p.X(t), top + kPanelHeight + 15, TickText(t),
             "text-anchor=\"middle\" font-size=\"10\"");
    }
    double legendY = top + 14;
    if (look.perShip) {
      for (size_t i = 0; i < ships_.size(); ++i) {
        const char* colour = kShipColours[i % 5];
        // Spreads the lines evenly about their true height: two ships are moved by -1 and +1
        // pixels, three by -2, 0 and +2. From the sixth ship on, the colours repeat.
        double shift = 2.0 * static_cast<double>(i) - static_cast<double>(ships_.size() - 1);
        w.Steps(p, Series(*look.perShip, ships_[i]), end_, colour, "series", shift);
        w.Line(kRight + 14, legendY - 4, kRight + 34, legendY - 4, colour, 3);
        w.Text(kRight + 40, legendY, XmlEscape(ships_[i]));
        legendY += 16;
      }
    } else {
      const std::pair<const std::vector<Point>*, const char*> units[] = {
          {&made_, "made"}, {&released_, "released"}, {&grappled_, "grappled"}};
      const char* colours[] = {kMadeColour, kReleasedColour, kGrappledColour};
      for (int i = 0; i < 3; ++i) {
        w.Steps(p, *units[i].first, end_, colours[i], "series", 2.0 * (i - 1));
        w.Line(kRight + 14, legendY - 4, kRight + 34, legendY - 4, colours[i], 3);
        // The legend shows the final total, which is the last point of a running count; Start's
        // opening zero means there is one even when nothing happened.
        w.Text(kRight + 40, legendY,
               std::string(units[i].second) + " " + TickText(units[i].first->back().value));
        legendY += 16;
      }
    }
    w.out += "</g>\n";
  }
  w.Text((kLeft + kRight) / 2, kHeight - 8, "simulation time, s", "text-anchor=\"middle\"");
  w.out += "</svg>\n";
  return w.out;
}

}  // namespace app
