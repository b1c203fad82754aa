/*
 * Builds the play screen's state panel as a list of lines. PanelLines collects short text fields
 * from the view, packs them side by side into lines of the screen's width, and hands the result to
 * FixedHeight, which cuts or pads it to the fixed count. The helpers each make one field from the
 * ship's state and keep nothing between calls.
 */
#include "app/state_panel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/scenario_description.h"

namespace app {

namespace {

std::string Format(const char* format, double a) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, a);
  return buffer;
}

// Exactly kPanelLines lines: the last one kept ends in "..." when more
// would follow.
std::vector<std::string> FixedHeight(std::vector<std::string> lines, int width) {
  if (lines.size() > static_cast<size_t>(kPanelLines)) {
    lines.resize(kPanelLines);
    std::string& last = lines.back();
    // Three columns are kept for the dots: at width 20 the line is cut to 17 characters and ends
    // at 20. The floor of 4 keeps the subtraction from going below 1 on a very narrow screen.
    size_t room = static_cast<size_t>(std::max(width, 4)) - 3;
    if (last.size() > room) last.resize(room);
    last += "...";
  }
  lines.resize(kPanelLines);
  return lines;
}

std::string SlotText(const ShipPanel& p, double now) {
  const ShipState& s = p.state;
  if (s.declaredSlots == 0) return "slot: -";
  if (s.cargo.empty()) return "slot: empty";
  std::string text = "slot:";
  for (const CargoAboard& c : s.cargo) text += " " + c.name + " " + std::to_string(c.mass) + " kg";
  // A negative setDownAt means that no set-down is pending, so only the cargo is listed.
  if (p.setDownAt >= 0) {
    double left = p.setDownAt - now;
    // Seconds are rounded up, so 2.2 s left reads 3. Taking 1e-9 off first keeps rounding noise
    // such as 3.0000000001 from reading 4.
    text += left > 0 ? ", set down in " + Format("%.0f", std::ceil(left - 1e-9)) + " s"
                     : ", set down now";
    if (p.slotPlace > 0) text += " at place " + std::to_string(p.slotPlace);
  }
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
    // A link may name this site at either end. The other end is the one shown, with this site's
    // port first: for a link from A port 0 to B port 1, B's panel reads "A (port 1 to 0)".
    if (d.a != site.site && d.b != site.site) continue;
    bool first = d.a == site.site;
    text += (text.empty() ? "" : ", ") + (first ? d.b : d.a) + " (port " +
            std::to_string(first ? d.portA : d.portB) + " to " +
            std::to_string(first ? d.portB : d.portA) + ")";
  }
  return "docked: " + (text.empty() ? std::string("none") : text);
}

}  // namespace

// The panel's fields, flowed into lines of the screen's width.
std::vector<std::string> PanelLines(const PlayView& view, double now, int width) {
  std::vector<std::string> fields;
  const SiteMap& site = view.site;
  if (!site.valid) return FixedHeight({"state: no focus vessel"}, width);
  if (!site.hasSlot || !view.panel.known) {
    fields.push_back("site " + site.site + ": no Vorkel here");
  } else {
    const ShipState& s = view.panel.state;
    fields.push_back("state of " + site.site + ":");
    fields.push_back(s.hasTank ? "tank " + Format("%.0f", s.tank) + " %" : "tank -");
    fields.push_back(AutospawnText(view.panel));
    fields.push_back(SlotText(view.panel, now));
    fields.push_back(CrewAboardText(s));
    fields.push_back(DockedText(site));
    if (view.panel.nextPlace > 0)
      fields.push_back("next unit to place " + std::to_string(view.panel.nextPlace) + " of 6");
    for (const std::string& name : view.panel.insideBox)
      fields.push_back("| " + name +
                       " is in the airlock box: one just gone out boards after walking out of "
                       "it and back in");
  }
  // Fields side by side while they fit; "| " starts a line of its own, and a
  // field wider than the screen is flowed over several.
  std::vector<std::string> lines;
  std::string current;
  for (const std::string& f : fields) {
    bool breakBefore = f.compare(0, 2, "| ") == 0;
    std::string text = breakBefore ? f.substr(2) : f;
    // The 2 is the wider of the two separators. At width 40, a line of 20 characters takes a field
    // of 18 but not one of 19.
    if (!current.empty() &&
        (breakBefore || static_cast<int>(current.size() + 2 + text.size()) > width)) {
      lines.push_back(current);
      current.clear();
    }
    // A field this wide has already pushed out any line in progress through the test above, so its
    // wrapped parts land in the right order. The next field then starts a new line instead of
    // joining the last part.
    if (static_cast<int>(text.size()) > width) {
      std::vector<std::string> parts = WrapText({text}, static_cast<size_t>(std::max(width, 10)));
      lines.insert(lines.end(), parts.begin(), parts.end());
      continue;
    }
    current += (current.empty() ? "" : current.back() == ':' ? " " : "  ") + text;
  }
  if (!current.empty()) lines.push_back(current);
  return FixedHeight(lines, width);
}

}  // namespace app
