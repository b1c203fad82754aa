// The HUD surface: the focus vessel draws its HUD at every step while the HUD
// is on, into a device context whose sink records each text and position.
//
// HUD off stops the draws: the module's callback is not called, so its
// message times stand still, and every vessel keeps the texts of its last
// draw (no "hud" events until the HUD is drawn again). A vessel that loses
// the focus keeps its last draw the same way.
#include <cstdio>
#include <string>

#include "sim/hud_capture.h"
#include "sim/world_impl.h"

namespace sim {

void World::Impl::DrawHud() {
  if (!hudOn || !focus || !focus->alive || !focus->iface) return;
  HUDPAINTSPEC hps;
  hps.W = config.hudWidth;
  hps.H = config.hudHeight;
  hps.CX = hps.W / 2;
  hps.CY = hps.H / 2;
  hps.Scale = hps.H / 40.0;  // a 40 degree field of view
  hps.Markersize = hps.H / 50;
  Vessel* v = focus;
  HudCapture capture;
  v->iface->clbkDrawHUD(1, &hps, capture.dc());
  std::vector<HudText> texts = capture.Finish();
  if (v->alive) v->hudTexts = texts;
}

namespace {

// Row -> text of a vessel's last draw; texts on one row joined in draw order.
std::map<int, std::string> Rows(const Vessel& v, int rowHeight) {
  std::map<int, std::string> rows;
  for (const HudText& t : v.hudTexts) rows[rowHeight > 0 ? t.y / rowHeight : 0] += t.text;
  return rows;
}

// The empty mass in plain digits to the milligram, without trailing zeros
// (2020, 12075.25, 1234567): six significant digits would round a mass of
// ten tonnes and a fraction, and the last bits of a sum such as 2000 + 72.3
// are no news.
std::string MassText(double m) {
  char buf[512];
  std::snprintf(buf, sizeof buf, "%.6f", m);
  std::string s = buf;
  if (s.find('.') != std::string::npos) {
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
  }
  return s;
}

}  // namespace

// The report at the end of a step, in this order: HUD rows that changed (a
// row that went blank is reported with no text), empty masses that changed,
// the debug line if it changed, the focus if it moved.
void World::Impl::Report() {
  int rowHeight = config.hudHeight / 60;
  for (Vessel* v : live) {
    std::map<int, std::string> now = Rows(*v, rowHeight);
    std::map<int, std::string>& before = v->reportedHudRows;
    std::map<int, std::string> all = now;
    for (auto& r : before) all.emplace(r.first, std::string());
    for (auto& r : all) {
      auto was = before.find(r.first);
      auto is = now.find(r.first);
      std::string oldText = was == before.end() ? std::string() : was->second;
      std::string newText = is == now.end() ? std::string() : is->second;
      if (oldText == newText) continue;
      std::string line = "hud " + v->name + " " + std::to_string(r.first);
      if (!newText.empty()) line += " " + newText;
      Emit(line);
    }
    before = now;
  }
  for (Vessel* v : live) {
    if (v->emptyMass == v->reportedEmptyMass) continue;
    v->reportedEmptyMass = v->emptyMass;
    Emit("mass " + v->name + " " + MassText(v->emptyMass));
  }
  debug[OAPI_DEBUG_STRING_SIZE - 1] = 0;
  if (reportedDebug != debug) {
    reportedDebug = debug;
    Emit(reportedDebug.empty() ? std::string("debug") : "debug " + reportedDebug);
  }
  if (focus != reportedFocus) {
    reportedFocus = focus;
    if (focus) Emit("focus " + focus->name);
  }
}

}  // namespace sim
