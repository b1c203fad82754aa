#include "app/map_svg.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "app/frames.h"
#include "app/state_json.h"
#include "app/text.h"
#include "app/vessel_lookup.h"

namespace app {

namespace {

const double kCanvas = 600;       // pixels, square
const double kMargin = 60;        // pixels kept free at each edge
const double kMinHalfWidth = 10;  // m: the least half-width of the map

struct MapPoint {
  std::string name;
  VECTOR3 local;  // in the focus vessel's frame, m
  bool isFocus;
};

// A round length (1, 2 or 5 times a power of ten) near a fifth of `span`.
double ScaleBarLength(double span) {
  double raw = span / 5;
  double power = std::pow(10.0, std::floor(std::log10(raw)));
  for (double f : {1.0, 2.0, 5.0, 10.0})
    if (f * power >= raw) return f * power;
  return 10 * power;
}

std::string Num(double v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.1f", v);
  return buffer;
}

}  // namespace

std::string XmlEscape(const std::string& text) {
  std::string out;
  for (char c : text) {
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

std::string MapSvg(sim::World& world) {
  VesselRef focus;
  bool hasFocus = FocusRef(world, focus);
  std::vector<MapPoint> points;
  double half = kMinHalfWidth;
  for (const VesselRef& v : ListVessels(world)) {
    if (!hasFocus) break;
    MapPoint p{v.name, PositionInFrame(*focus.iface, v.handle), v.record == focus.record};
    half = std::max(half, std::max(std::fabs(p.local.x), std::fabs(p.local.z)) * 1.1);
    points.push_back(p);
  }
  double scale = (kCanvas / 2 - kMargin) / half;  // pixels per metre
  double c = kCanvas / 2;
  std::string svg;
  svg += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Num(kCanvas) + "\" height=\"" +
         Num(kCanvas) + "\" viewBox=\"0 0 " + Num(kCanvas) + " " + Num(kCanvas) + "\">\n";
  svg += "<rect width=\"100%\" height=\"100%\" fill=\"#101418\"/>\n";
  svg += "<g font-family=\"monospace\" font-size=\"12\" fill=\"#d0d8e0\">\n";
  svg += "<text x=\"10\" y=\"20\">t = " + Num(world.SimTime()) + " s, focus " +
         XmlEscape(hasFocus ? focus.name : "(none)") + ", +z (ahead) up, +x right</text>\n";
  double bar = ScaleBarLength(2 * half);
  svg += "<line x1=\"10\" y1=\"" + Num(kCanvas - 20) + "\" x2=\"" + Num(10 + bar * scale) +
         "\" y2=\"" + Num(kCanvas - 20) + "\" stroke=\"#d0d8e0\" stroke-width=\"2\"/>\n";
  svg += "<text x=\"10\" y=\"" + Num(kCanvas - 28) + "\">" + FormatNumber(bar) + " m</text>\n";
  for (const MapPoint& p : points) {
    double x = c + p.local.x * scale;
    double y = c - p.local.z * scale;
    const char* colour = p.isFocus ? "#ffb020" : "#40c0ff";
    svg += "<circle cx=\"" + Num(x) + "\" cy=\"" + Num(y) + "\" r=\"" + (p.isFocus ? "6" : "4") +
           "\" fill=\"" + colour + "\"/>\n";
    svg += "<text x=\"" + Num(x + 8) + "\" y=\"" + Num(y - 6) + "\">" + XmlEscape(p.name) +
           "</text>\n";
  }
  svg += "</g>\n</svg>\n";
  return svg;
}

bool WriteMapSvg(sim::World& world, const std::string& path, std::string& error) {
  return WriteTextFile(path, MapSvg(world), error);
}

}  // namespace app
