/*
 * Turns a site map into one SVG text, drawn in the site ship's frame with +z up the page. The
 * half-width of the frame is worked out first, since the scale of everything else follows from it.
 * Drawing steps then append to one string, so the order of the calls is the order of painting.
 * Along the way they note the boxes they occupy and queue their labels, which are placed only near
 * the end, when the recorded marks are known. The public functions at the bottom wrap this for a
 * ready map, a world or an output path.
 */
#include "app/map_svg.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "app/state_json.h"
#include "app/text.h"

namespace app {

// A const at namespace scope is private to its file by default; the extern declaration in the
// header gives these two external linkage, which is why they stand outside the unnamed namespace.
const double kLabelFontPx = 12;
const double kLabelCharPx = 7.3;  // monospace advance at 12 px, rounded up

namespace {

constexpr double kWidth = 980, kHeight = 700;
// The map square covers 20 to 650 px across and 50 to 680 px down, so the legend starts at 680 px
// and has 300 px up to the right edge.
constexpr double kMapLeft = 20, kMapTop = 50, kMapSize = 630;  // square map area, pixels
constexpr double kLegendX = kMapLeft + kMapSize + 30;
const double kMinHalfWidth = 8;  // m: the least half-width shown
const double kSiteRadius = 15;   // m: vessels farther off become arrows at the edge
const double kLabelHeight = 14;
const double kStackedWithin = 0.3;  // m: units closer than this share one square

const char* const kInk = "#1d2630";
const char* const kGrid = "#dde3ea";
const char* const kGridMajor = "#b9c3ce";
const char* const kShipFill = "#9cc3e6";
const char* const kShipLine = "#1f5d99";
const char* const kCargoFill = "#e39b2d";
const char* const kCrewFill = "#2fa84f";
const char* const kOtherFill = "#9a8fb5";
const char* const kFocusRing = "#d6336c";
const char* const kAirlock = "#2fa84f";
const char* const kPlace = "#a66a00";
const char* const kDock = "#7b3fbf";

std::string Num(double v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.1f", v);
  return buffer;
}

// Three decimals for the values that tools calculate with. At a scale of 39.375 px per metre, one
// decimal would give 39.4, which is already 0.2 px off at 8 m from the centre.
std::string Num3(double v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.3f", v);
  return buffer;
}

struct Box {
  double x0, y0, x1, y1;
  // Shared area in square pixels; boxes that only touch give 0. Both sides must be tested, because
  // two negative extents would multiply to a positive area.
  double Overlap(const Box& o) const {
    double w = std::min(x1, o.x1) - std::max(x0, o.x0);
    double h = std::min(y1, o.y1) - std::max(y0, o.y0);
    return w > 0 && h > 0 ? w * h : 0;
  }
};

// Metres of the site frame to pixels of the map area.
struct Projection {
  double cx, cy, scale;  // centre pixels, pixels per metre
  double X(double x) const { return cx + x * scale; }
  // Minus, because SVG's y grows down the page while +z points up it.
  double Y(double z) const { return cy - z * scale; }
};

// A round step (1, 2 or 5 times a power of ten) of at least `raw`.
double RoundStep(double raw) {
  // `raw` must be above 0 for the logarithm. For 0.667 the power is 0.1; 0.1, 0.2 and 0.5 are too
  // small, so the result is 1. The small tolerance keeps a value that rounding left just above a
  // round step from jumping to the next one.
  double power = std::pow(10.0, std::floor(std::log10(raw)));
  for (double f : {1.0, 2.0, 5.0, 10.0})
    if (f * power >= raw - 1e-9) return f * power;
  return 10 * power;
}

// A vessel marked as part of the site is never far, whatever its distance. Vessels and FarArrows
// split the list by this one test, so each vessel is drawn by exactly one of them.
bool Far(const SiteVessel& v) {
  return !v.site && v.distance > kSiteRadius;
}

// Half-width of the frame: everything of the site, with a margin.
double HalfWidth(const SiteMap& m) {
  double half = kMinHalfWidth;
  // The frame is square, so only the larger of the two coordinates counts. A point 10 m out asks
  // for 10 * 1.15 + 1 = 12.5 m.
  auto grow = [&half](double x, double z) {
    half = std::max(half, std::max(std::fabs(x), std::fabs(z)) * 1.15 + 1);
  };
  if (m.airlock.known) {
    grow(m.airlock.xMin, m.airlock.zMin);
    grow(m.airlock.xMax, m.airlock.zMax);
  }
  for (size_t i = 0; i < m.placeX.size(); ++i) grow(m.placeX[i], m.placeZ[i]);
  for (const SiteVessel& v : m.vessels) {
    // Far vessels would stretch the frame and shrink the site, so they have no say in the scale.
    if (Far(v)) continue;
    // A ship counts with its full size on both axes, so that its outline fits at any heading.
    double reach = v.kind == SiteKind::Ship ? v.size : 0;
    grow(std::fabs(v.x) + reach, std::fabs(v.z) + reach);
  }
  return half;
}

// Good for one drawing: Render appends to members that are never cleared, so a second call would
// repeat the content. The map is held by reference and must outlive the object.
class SvgMap {
 public:
  explicit SvgMap(const SiteMap& m) : m_(m) {
    half_ = HalfWidth(m);
    // Needs half_ to be set already. The centre is at pixel (335, 365), and a half-width of 12.5 m
    // gives 315 / 12.5 = 25.2 px per metre.
    p_ = {kMapLeft + kMapSize / 2, kMapTop + kMapSize / 2, kMapSize / 2 / half_};
  }

  std::string Render() {
    Header();
    Grid();
    // Without a valid map the header, the empty grid and the legend are still written, so the
    // result stays a complete SVG document.
    if (m_.valid) {
      Airlocks();
      // Before the vessels, so that the link lines lie under the marks. Their labels are also
      // queued first and so get the first choice of free places.
      DockLinks();
      Vessels();
      Places();  // rings over the units that stand on them
      Slot();
      out_ += headings_;  // above the units: a unit before the nose hides no heading
      FarArrows();
      // After every step that records an obstacle or queues a label; anything added later would be
      // missed by the placement.
      Labels();
    }
    Legend();
    out_ += "</svg>\n";
    return out_;
  }

 private:
  // Filled by position in braces, so the order of the fields matters. The text is kept unescaped,
  // because its width is reckoned from its characters; escaping happens when it is written.
  struct PendingLabel {
    std::string text;
    double x, y, gap;              // anchor and the clearance around it
    bool leader = false;           // always a line to its mark (units sit close together)
    const char* colour = nullptr;  // the text's fill; null: the ink colour
  };

  void Header() {
    out_ += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    out_ += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Num(kWidth) + "\" height=\"" +
            Num(kHeight) + "\" viewBox=\"0 0 " + Num(kWidth) + " " + Num(kHeight) +
            "\" font-family=\"DejaVu Sans Mono, monospace\" font-size=\"" + Num(kLabelFontPx) +
            "\" data-px-per-m=\"" + Num3(p_.scale) + "\" data-origin-x=\"" + Num3(p_.cx) +
            "\" data-origin-y=\"" + Num3(p_.cy) + "\">\n";
    out_ += "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
    // Text writes its string as it is, so names from the map are escaped here. A negative heading
    // means there is none to show.
    std::string title =
        "t = " + Num(m_.time) + " s   site " + XmlEscape(m_.valid ? m_.site : "(no focus)");
    if (m_.valid) title += "   focus " + XmlEscape(m_.focus);
    if (m_.headingDeg >= 0) title += "   heading " + Num(m_.headingDeg) + " deg";
    Text(kMapLeft, 30, title, "font-size=\"15\" font-weight=\"bold\"");
  }

  // Text in the ink colour unless `extra` gives a fill of its own.
  void Text(double x, double y, const std::string& text, const std::string& extra = "") {
    // XML forbids the same attribute twice in one element, so the ink colour is added only when
    // `extra` has no fill. The search includes the equals sign and quote, so fill-opacity does not
    // count as a fill, and a label's text cannot match because its quotes are escaped.
    std::string fill = extra.find("fill=\"") == std::string::npos
                           ? std::string(" fill=\"") + kInk + "\""
                           : std::string();
    out_ += "<text x=\"" + Num(x) + "\" y=\"" + Num(y) + "\"" + fill + " " + extra + ">" + text +
            "</text>\n";
  }

  void Line(double x0, double y0, double x1, double y1, const char* colour, double width,
            const std::string& extra = "") {
    out_ += "<line x1=\"" + Num(x0) + "\" y1=\"" + Num(y0) + "\" x2=\"" + Num(x1) + "\" y2=\"" +
            Num(y1) + "\" stroke=\"" + colour + "\" stroke-width=\"" + Num(width) + "\" " + extra +
            "/>\n";
  }

  void Grid() {
    // Also read by Legend, so Grid has to run first. A half-width of 8 m gives steps of 1 m; 12.5
    // m gives 12.5 / 12 = 1.04, rounded up to 2 m.
    step_ = RoundStep(half_ / 12);
    out_ += "<g class=\"grid\">\n";
    out_ += "<rect x=\"" + Num(kMapLeft) + "\" y=\"" + Num(kMapTop) + "\" width=\"" +
            Num(kMapSize) + "\" height=\"" + Num(kMapSize) + "\" fill=\"#f7f9fb\" stroke=\"" +
            kGridMajor + "\"/>\n";
    // Counting from the centre outward keeps a line on each axis of the site ship. With 12.5 m and
    // a step of 2 m, i runs from -6 to 6.
    int n = static_cast<int>(std::floor(half_ / step_));
    for (int i = -n; i <= n; ++i) {
      bool major = i % 5 == 0;
      const char* colour = major ? kGridMajor : kGrid;
      double x = p_.X(i * step_), y = p_.Y(i * step_);
      Line(x, kMapTop, x, kMapTop + kMapSize, colour, i == 0 ? 1.2 : 0.6);
      Line(kMapLeft, y, kMapLeft + kMapSize, y, colour, i == 0 ? 1.2 : 0.6);
      // The axes themselves are drawn thicker but carry no number. The x values stand along the
      // bottom edge, the z values along the left one.
      if (major && i != 0) {
        const char* small = "font-size=\"10\" fill-opacity=\"0.6\"";
        Text(x + 2, kMapTop + kMapSize - 4, FormatNumber(i * step_), small);
        Text(kMapLeft + 3, y - 2, FormatNumber(i * step_), small);
      }
    }
    out_ += "</g>\n";
  }

  void Airlocks() {
    const AirlockBox& a = m_.airlock;
    if (!a.known) return;
    // An SVG rectangle starts at its top left corner, which is the least x but the greatest z.
    double x = p_.X(a.xMin), y = p_.Y(a.zMax);
    out_ += "<rect class=\"airlock\" x=\"" + Num(x) + "\" y=\"" + Num(y) + "\" width=\"" +
            Num((a.xMax - a.xMin) * p_.scale) + "\" height=\"" + Num((a.zMax - a.zMin) * p_.scale) +
            "\" fill=\"" + kAirlock + "\" fill-opacity=\"0.08\" stroke=\"" + kAirlock +
            "\" stroke-width=\"2\" stroke-dasharray=\"8 4\"/>\n";
    double tx = x, ty = p_.Y(a.zMin) + 14;  // below the box
    std::string text = std::string("airlock box, door ") + (a.doorOpen ? "open" : "closed");
    Text(tx, ty, text, "fill=\"" + std::string(kAirlock) + "\"");
    // This text is written at once instead of being queued, so its box is recorded by hand: 11 px
    // above the baseline and 3 below, together the label height of 14.
    Obstacle({tx, ty - 11, tx + static_cast<double>(text.size()) * kLabelCharPx, ty + 3});
  }

  void Places() {
    // placeX and placeZ are read in step and must have the same length. The data-index counts from
    // 0, the printed number from 1.
    for (size_t i = 0; i < m_.placeX.size(); ++i) {
      double x = p_.X(m_.placeX[i]), y = p_.Y(m_.placeZ[i]);
      // 0.6 m to scale, but at least 7 px so that the ring stays visible on a wide map.
      double r = std::max(7.0, 0.6 * p_.scale);
      bool next = static_cast<int>(i) == m_.nextPlace;
      out_ += "<circle class=\"place" + std::string(next ? " next" : "") + "\" data-index=\"" +
              std::to_string(i) + "\" cx=\"" + Num(x) + "\" cy=\"" + Num(y) + "\" r=\"" + Num(r) +
              "\" fill=\"none\" stroke=\"" + kPlace + "\" stroke-width=\"" + (next ? "3" : "1.2") +
              "\" stroke-dasharray=\"" + (next ? "none" : "3 2") + "\"/>\n";
      Text(x + r * 0.7, y + r + 10, std::to_string(i + 1),
           "font-size=\"10\" fill=\"" + std::string(kPlace) + "\"");
    }
  }

  // Returns the first vessel of that name, as a pointer into the map's own list, or null when
  // there is none.
  const SiteVessel* Find(const std::string& name) const {
    for (const SiteVessel& v : m_.vessels)
      if (v.name == name) return &v;
    return nullptr;
  }

  // Where a vessel is marked: at its place, or at its arrow on the edge.
  void MarkOf(const SiteVessel& v, double& x, double& y) const {
    if (!Far(v)) {
      x = p_.X(v.x);
      y = p_.Y(v.z);
      return;
    }
    double len = std::hypot(v.x, v.z);
    // Stretches the direction until its larger part reaches 92 % of the half-width, which puts the
    // marks on a square, not a circle. For a vessel at (300, 400) and a half-width of 8 m, t is
    // 7.36 / 0.8 = 9.2 and the mark lands at (5.52, 7.36). The 8 % left over is about 25 px, room
    // for the arrow's tip.
    double t = (half_ * 0.92) / std::max(std::fabs(v.x / len), std::fabs(v.z / len));
    x = p_.X(v.x / len * t);
    y = p_.Y(v.z / len * t);
  }

  void DockLinks() {
    for (const DockLink& d : m_.docks) {
      const SiteVessel* a = Find(d.a);
      const SiteVessel* b = Find(d.b);
      // A link is dropped when either end is not in the list, or when both ends are far and the
      // line would only join two arrows.
      if (!a || !b || (Far(*a) && Far(*b))) continue;
      double x0, y0, x1, y1;  // a far end stops at its arrow on the edge
      MarkOf(*a, x0, y0);
      MarkOf(*b, x1, y1);
      Line(x0, y0, x1, y1, kDock, 3, "class=\"dock\" stroke-dasharray=\"10 5\"");
      std::string text = "docked " + std::to_string(d.portA) + "-" + std::to_string(d.portB);
      // Placed as the vessels' labels are, clear of every mark and label.
      pending_.push_back({text, (x0 + x1) / 2, (y0 + y1) / 2, 4, false, kDock});
    }
  }

  // A point of a vessel's own frame (across, ahead), in map pixels.
  std::string Pt(const SiteVessel& v, double across, double ahead) const {
    // The angle is in radians and turns from +z toward +x: at 0 `ahead` runs along +z, at a
    // quarter turn along +x, while `across` then runs along -z.
    double s = std::sin(v.ahead), c = std::cos(v.ahead);
    double x = v.x + across * c + ahead * s;
    double z = v.z - across * s + ahead * c;
    return Num(p_.X(x)) + "," + Num(p_.Y(z));
  }

  void Ship(const SiteVessel& v) {
    // A hull of 1.2 by 0.6 mean radii: an outline to show place and heading,
    // not the true shape, which the host does not know.
    double l = v.size * 0.6, w = v.size * 0.3;
    // Five points from the nose around the right side to the stern and back up the left. A size of
    // 10 m gives l = 6 and w = 3, a hull 12 m long and 6 m wide.
    std::string hull = Pt(v, 0, l) + " " + Pt(v, w, l * 0.55) + " " + Pt(v, w, -l) + " " +
                       Pt(v, -w, -l) + " " + Pt(v, -w, l * 0.55);
    out_ += "<polygon points=\"" + hull + "\" fill=\"" + kShipFill +
            "\" fill-opacity=\"0.75\" stroke=\"" + (v.focus ? kFocusRing : kShipLine) +
            "\" stroke-width=\"" + (v.focus ? "3" : "2") + "\"/>\n";
    // Heading: an arrow from the nose, 2 m long, drawn after the units.
    headings_ += "<g class=\"heading\" data-name=\"" + XmlEscape(v.name) + "\">\n";
    headings_ += "<polyline points=\"" + Pt(v, 0, l) + " " + Pt(v, 0, l + 2) + "\" stroke=\"" +
                 kShipLine + "\" stroke-width=\"2.5\" fill=\"none\"/>\n";
    // The arrowhead spans 1.8 to 2.6 m from the nose, so it covers the end of the 2 m shaft and
    // leaves no gap.
    headings_ += "<polygon points=\"" + Pt(v, 0, l + 2.6) + " " + Pt(v, 0.5, l + 1.8) + " " +
                 Pt(v, -0.5, l + 1.8) + "\" fill=\"" + kShipLine + "\"/>\n</g>\n";
  }

  // The mark of one vessel by its kind; returns its radius in pixels.
  double Mark(const SiteVessel& v, double x, double y) {
    // Sizes follow the scale but never fall below 5 px, so that units can still be seen on a wide
    // map.
    double r = std::max(5.0, 0.4 * p_.scale);
    switch (v.kind) {
      case SiteKind::Ship:
        Ship(v);
        out_ += "<circle cx=\"" + Num(x) + "\" cy=\"" + Num(y) + "\" r=\"3\" fill=\"" + kShipLine +
                "\"/>\n";
        // Just the centre dot with a margin, not the hull. Recording the whole hull as an obstacle
        // would push the labels of units near or on it far away.
        return 4;
      case SiteKind::Cargo:
        out_ += "<rect x=\"" + Num(x - r) + "\" y=\"" + Num(y - r) + "\" width=\"" + Num(2 * r) +
                "\" height=\"" + Num(2 * r) + "\" fill=\"" + kCargoFill +
                "\" fill-opacity=\"0.85\" stroke=\"#7a4a00\" stroke-width=\"1.2\"/>\n";
        return r;
      case SiteKind::Crew:
        r = std::max(5.0, 0.35 * p_.scale);
        out_ += "<circle cx=\"" + Num(x) + "\" cy=\"" + Num(y) + "\" r=\"" + Num(r) + "\" fill=\"" +
                kCrewFill + "\" stroke=\"#145a26\" stroke-width=\"1.5\"/>\n";
        return r;
      case SiteKind::Other:
        out_ += "<polygon points=\"" + Num(x) + "," + Num(y - r) + " " + Num(x + r) + "," + Num(y) +
                " " + Num(x) + "," + Num(y + r) + " " + Num(x - r) + "," + Num(y) + "\" fill=\"" +
                kOtherFill + "\"/>\n";
        return r;
    }
    return r;
  }

  // The label of a vessel. Units stacked on one spot share one label that
  // names them all, bottom first, so that it is plain which square it names;
  // a docked ship says so, and how far it truly stands when the host has
  // not moved it to its port.
  std::string LabelOf(const SiteVessel& v, bool& shown) const {
    shown = true;
    if (v.docked) {
      std::string text = v.name + " docked";
      // Offsets below 1 m are left out; 1.4 m reads as "1 m off".
      if (v.offBy >= 1) text += ", " + FormatNumber(std::round(v.offBy)) + " m off";
      return text;
    }
    if (v.kind != SiteKind::Cargo) return v.name;
    std::vector<std::string> stack;
    for (const SiteVessel& o : m_.vessels) {
      // Walks the list in its order, `v` included. For A, B and C on one spot, A collects all
      // three and reads "stack: A, B, C on top", while B and C meet A first and stay silent.
      if (o.kind != SiteKind::Cargo || Far(o) || std::hypot(o.x - v.x, o.z - v.z) > kStackedWithin)
        continue;
      // Compares addresses, so `v` must be the element of the map's list itself; a copy would
      // never match and its label would vanish.
      if (stack.empty() && &o != &v) {
        shown = false;  // the first of the stack carries the label
        return "";
      }
      stack.push_back(o.name);
    }
    if (stack.size() < 2) return v.name;
    std::string text = "stack: " + stack.front();
    for (size_t i = 1; i < stack.size(); ++i) text += ", " + stack[i];
    return text + " on top";
  }

  void Vessels() {
    // Indexed by the numeric value of SiteKind, so the names must stay in the order of its
    // enumerators.
    static const char* const kKindName[] = {"ship", "cargo", "crew", "other"};
    for (const SiteVessel& v : m_.vessels) {
      if (Far(v)) continue;
      out_ += "<g class=\"vessel " + std::string(kKindName[static_cast<int>(v.kind)]) +
              (v.focus ? " focus" : "") + "\" data-name=\"" + XmlEscape(v.name) + "\">\n";
      double x = p_.X(v.x), y = p_.Y(v.z);
      double r = Mark(v, x, y);
      // A ship in focus already shows it by the colour of its outline; the other kinds get a ring
      // 4 px outside their mark.
      if (v.focus && v.kind != SiteKind::Ship)
        out_ += "<circle cx=\"" + Num(x) + "\" cy=\"" + Num(y) + "\" r=\"" + Num(r + 4) +
                "\" fill=\"none\" stroke=\"" + kFocusRing + "\" stroke-width=\"2\"/>\n";
      out_ += "</g>\n";
      ObstacleAround(x, y, r + 1);
      bool shown = true;
      std::string label = LabelOf(v, shown);
      // A unit's label stands off with a line to its square, so that among
      // squares side by side it is plain which one it names.
      bool unit = v.kind == SiteKind::Cargo;
      if (shown) pending_.push_back({label, x, y, r + (unit ? 9 : 3), unit});
    }
  }

  void Slot() {
    if (!m_.hasSlot) return;
    double x = p_.X(m_.slotX), y = p_.Y(m_.slotZ), r = std::max(4.0, 0.5 * p_.scale);
    bool full = !m_.slotContent.empty();
    out_ += "<rect class=\"slot" + std::string(full ? " full" : "") + "\" x=\"" + Num(x - r) +
            "\" y=\"" + Num(y - r) + "\" width=\"" + Num(2 * r) + "\" height=\"" + Num(2 * r) +
            "\" fill=\"" + (full ? kCargoFill : "#ffffff") +
            "\" stroke=\"#7a4a00\" stroke-width=\"1.5\"/>\n";
    ObstacleAround(x, y, r);
    std::string what = full ? m_.slotContent : std::string("empty");
    // The content may be written as a path with either kind of slash; just the part after the last
    // one is shown.
    size_t slash = what.find_last_of("/\\");
    if (slash != std::string::npos) what = what.substr(slash + 1);
    pending_.push_back({"slot: " + what, x, y, r + 2});
  }

  // Vessels beyond the site: an arrow on the frame's edge toward each, with
  // name and distance.
  void FarArrows() {
    for (const SiteVessel& v : m_.vessels) {
      if (!Far(v)) continue;
      double len = std::hypot(v.x, v.z);
      double ux = v.x / len, uz = v.z / len;
      double x, y;
      // The same point that DockLinks uses, so a link to a far vessel ends at its arrow.
      MarkOf(v, x, y);
      double bx = x - ux * 18, by = y + uz * 18;
      out_ += "<g class=\"far\" data-name=\"" + XmlEscape(v.name) + "\">\n";
      Line(bx, by, x, y, kInk, 2);
      // In pixels the arrow points along (ux, -uz), since y grows downward; (-uz, -ux) is at right
      // angles to that.
      double nx = -uz, ny = -ux;  // across the arrow, in pixels
      out_ += "<polygon points=\"" + Num(x + ux * 6) + "," + Num(y - uz * 6) + " " +
              Num(x + nx * 5) + "," + Num(y + ny * 5) + " " + Num(x - nx * 5) + "," +
              Num(y - ny * 5) + "\" fill=\"" + kInk + "\"/>\n";
      out_ += "</g>\n";
      ObstacleAround(x, y, 6);
      pending_.push_back({v.name + " " + FormatNumber(std::round(v.distance)) + " m", x, y, 8});
    }
  }

  void Obstacle(const Box& b) { taken_.push_back(b); }
  void ObstacleAround(double x, double y, double r) {
    taken_.push_back({x - r, y - r, x + r, y + r});
  }

  // Each label at the first of the places around its mark that overlaps
  // nothing drawn or labelled so far; failing that, at the least crowded one,
  // farther out, with a leader line to its mark.
  void Labels() {
    // Labels are served in the order they were queued, and each one placed becomes an obstacle for
    // the next.
    for (const PendingLabel& l : pending_) {
      // Counting bytes gives the right width, because XmlEscape shows each byte as one character.
      double w = static_cast<double>(l.text.size()) * kLabelCharPx, h = kLabelHeight;
      Box best{};
      double bestOverlap = -1;
      bool leader = false;
      // -1 means that no place fitted yet, 0 that a free one was found, which ends the search.
      // Each ring is 14 px farther out, so a gap of 3 px becomes 17 in the second.
      for (int ring = 1; ring <= 4 && bestOverlap != 0; ++ring) {
        double g = l.gap + (ring - 1) * 14;
        // The eight places in order of preference: right, left, above, below, then upper right,
        // upper left, lower right and lower left.
        const double dx[] = {g, -g - w, -w / 2, -w / 2, g, -g - w, g, -g - w};
        const double dy[] = {-h / 2, -h / 2, -g - h, g, -g - h, -g - h, g, g};
        for (int k = 0; k < 8; ++k) {
          Box b{l.x + dx[k], l.y + dy[k], l.x + dx[k] + w, l.y + dy[k] + h};
          // Boxes that leave the map area are not considered, which keeps labels out of the legend
          // and the title.
          if (b.x0 < kMapLeft || b.x1 > kMapLeft + kMapSize || b.y0 < kMapTop ||
              b.y1 > kMapTop + kMapSize)
            continue;
          double overlap = 0;
          for (const Box& t : taken_) overlap += b.Overlap(t);
          // Strictly less, so that of equally crowded places the earlier and nearer one wins.
          if (bestOverlap < 0 || overlap < bestOverlap) {
            best = b;
            bestOverlap = overlap;
            leader = ring > 1;
          }
          if (overlap == 0) break;
        }
      }
      // Happens for a text wider than the map, for one: 87 characters take 635 px of the 630 there
      // are. Such a label is left out.
      if (bestOverlap < 0) continue;  // no room inside the map at all
      if (leader || l.leader) {
        // Clamping the mark's position to the box gives the nearest point of the box. For a mark
        // at (100, 100) and a box from 109 to 160 across and 93 to 107 down, the line ends at
        // (109, 100).
        double bx = std::clamp(l.x, best.x0, best.x1), by = std::clamp(l.y, best.y0, best.y1);
        Line(l.x, l.y, bx, by, "#6b7785", 0.8, "class=\"leader\"");
      }
      out_ += "<rect x=\"" + Num(best.x0 - 1) + "\" y=\"" + Num(best.y0) + "\" width=\"" +
              Num(best.x1 - best.x0 + 2) + "\" height=\"" + Num(h) +
              "\" fill=\"#ffffff\" fill-opacity=\"0.8\"/>\n";
      Text(best.x0, best.y1 - 3, XmlEscape(l.text),
           "class=\"label\" data-for=\"" + XmlEscape(l.text) + "\"" +
               (l.colour ? std::string(" fill=\"") + l.colour + "\"" : std::string()));
      taken_.push_back(best);
    }
  }

  void Legend() {
    const double x = kLegendX;
    out_ += "<g class=\"legend\">\n";
    Text(x, kMapTop + 12, "Legend", "font-weight=\"bold\"");
    double y = kMapTop + 34;
    // The symbol is built from y before the call, and the row moves y down only afterwards, so
    // each symbol and its text share one height.
    auto row = [&](const std::string& symbol, const std::string& text) {
      out_ += symbol;
      Text(x + 34, y + 4, text);
      y += 24;
    };
    row("<polygon points=\"" + Num(x + 12) + "," + Num(y - 9) + " " + Num(x + 18) + "," +
            Num(y - 3) + " " + Num(x + 18) + "," + Num(y + 9) + " " + Num(x + 6) + "," +
            Num(y + 9) + " " + Num(x + 6) + "," + Num(y - 3) + "\" fill=\"" + kShipFill +
            "\" stroke=\"" + kShipLine + "\" stroke-width=\"2\"/>\n",
        "ship, nose and heading arrow");
    row("<rect x=\"" + Num(x + 6) + "\" y=\"" + Num(y - 6) +
            "\" width=\"12\" height=\"12\" fill=\"" + kCargoFill + "\" stroke=\"#7a4a00\"/>\n",
        "cargo unit");
    row("<circle cx=\"" + Num(x + 12) + "\" cy=\"" + Num(y) + "\" r=\"6\" fill=\"" + kCrewFill +
            "\" stroke=\"#145a26\"/>\n",
        "crew member (UMmu)");
    row("<polygon points=\"" + Num(x + 12) + "," + Num(y - 6) + " " + Num(x + 18) + "," + Num(y) +
            " " + Num(x + 12) + "," + Num(y + 6) + " " + Num(x + 6) + "," + Num(y) + "\" fill=\"" +
            kOtherFill + "\"/>\n",
        "other vessel");
    row("<circle cx=\"" + Num(x + 12) + "\" cy=\"" + Num(y) + "\" r=\"8\" fill=\"none\" stroke=\"" +
            kFocusRing + "\" stroke-width=\"2\"/>\n",
        "focus vessel");
    row("<rect x=\"" + Num(x + 2) + "\" y=\"" + Num(y - 8) +
            "\" width=\"20\" height=\"16\" fill=\"" + kAirlock +
            "\" fill-opacity=\"0.08\" stroke=\"" + kAirlock +
            "\" stroke-width=\"2\" stroke-dasharray=\"5 3\"/>\n",
        "airlock box: walk in to board");
    row("<rect x=\"" + Num(x + 6) + "\" y=\"" + Num(y - 6) +
            "\" width=\"12\" height=\"12\" fill=\"#ffffff\" stroke=\"#7a4a00\" "
            "stroke-width=\"1.5\"/>\n",
        "cargo slot (filled: a unit aboard)");
    row("<circle cx=\"" + Num(x + 12) + "\" cy=\"" + Num(y) + "\" r=\"6\" fill=\"none\" stroke=\"" +
            kPlace + "\" stroke-dasharray=\"3 2\"/>\n",
        "release place 1-6 of rock cargo");
    // This row appears only when a next place exists; the rows after it move up otherwise.
    if (m_.nextPlace >= 0)
      row("<circle cx=\"" + Num(x + 12) + "\" cy=\"" + Num(y) +
              "\" r=\"6\" fill=\"none\" stroke=\"" + kPlace + "\" stroke-width=\"3\"/>\n",
          "next release place");
    row("<line x1=\"" + Num(x + 2) + "\" y1=\"" + Num(y) + "\" x2=\"" + Num(x + 22) + "\" y2=\"" +
            Num(y) + "\" stroke=\"" + kDock + "\" stroke-width=\"3\" stroke-dasharray=\"6 3\"/>\n",
        "dock link, ports");
    row("<line x1=\"" + Num(x + 2) + "\" y1=\"" + Num(y + 4) + "\" x2=\"" + Num(x + 16) +
            "\" y2=\"" + Num(y - 4) + "\" stroke=\"" + kInk + "\" stroke-width=\"2\"/>\n",
        "far vessel: arrow, distance");
    y += 10;
    Text(x, y,
         "grid " + FormatNumber(step_) + " m, lines every " + FormatNumber(5 * step_) +
             " m numbered");
    y += 20;
    Text(x, y, "up = ahead (+z) of " + XmlEscape(m_.valid ? m_.site : "the site") + ", right = +x");
    y += 30;
    // A half-width of 8 m gives 2.67, rounded up to a bar of 5 m or 197 px. Rounding up adds at
    // most a factor of 2.5, so the bar stays within 263 px and fits the legend column.
    double bar = RoundStep(half_ / 3);
    Line(x, y, x + bar * p_.scale, y, kInk, 3, "class=\"scale\"");
    Line(x, y - 5, x, y + 5, kInk, 2);
    Line(x + bar * p_.scale, y - 5, x + bar * p_.scale, y + 5, kInk, 2);
    Text(x, y + 20, FormatNumber(bar) + " m");
    out_ += "</g>\n";
  }

  const SiteMap& m_;
  Projection p_{};
  double half_ = kMinHalfWidth;
  double step_ = 1;
  std::string out_;
  std::string headings_;  // the ships' heading arrows, drawn over the units
  // In pixels: the marks recorded so far and the labels already placed.
  std::vector<Box> taken_;
  std::vector<PendingLabel> pending_;
};

}  // namespace

std::string XmlEscape(const std::string& text) {
  std::string out;
  for (char c : text) {
    // Plain char may be signed, and bytes from 0x80 up would then compare as negative and pass for
    // control characters.
    unsigned char u = static_cast<unsigned char>(c);
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&apos;";
        break;
      default:
        if (u < 0x20 && c != '\t') {
          out += '?';  // not allowed in XML 1.0
        } else if (u >= 0x80) {
          // The output is thus plain ASCII and valid under the declared UTF-8 whatever bytes come
          // in. The longest reference, for 255, takes 6 characters and the terminator.
          char ref[12];
          std::snprintf(ref, sizeof ref, "&#%u;", u);  // the byte as Latin-1
          out += ref;
        } else {
          out += c;
        }
    }
  }
  return out;
}

std::string MapSvg(const SiteMap& map) {
  // The temporary keeps only a reference to `map`, which outlives this expression; the text is
  // returned by value.
  return SvgMap(map).Render();
}

std::string MapSvg(sim::World& world) {
  return MapSvg(BuildSiteMap(world));
}

bool WriteMapSvg(sim::World& world, const std::string& path, std::string& error) {
  return WriteTextFile(path, MapSvg(world), error);
}

}  // namespace app
