// The HUD surface: the focus vessel draws its HUD at every step while the HUD
// is on, into a device context whose sink records each text and position.
//
// HUD off stops the draws: the module's callback is not called, so its
// message times stand still, and every vessel keeps the texts of its last
// draw (no "hud" events until the HUD is drawn again). A vessel that loses
// the focus keeps its last draw the same way.
#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>

#include "sim/hud_capture.h"
#include "sim/world_impl.h"

namespace sim {

namespace {

#if !defined(_WIN32)
// Room a new draw string gets at once, so that a longer text seldom needs
// more later.
const size_t kDrawTextRoom = 128;

// Texts of the draw under way. The buffer and its strings are kept from
// draw to draw, so a HUD that draws the same texts allocates nothing.
struct DrawBuffer {
  std::vector<HudText>* texts;
  size_t count;  // texts drawn so far
};

void RecordText(void* sink, int x, int y, const char* text, int length) {
  auto* draw = static_cast<DrawBuffer*>(sink);
  std::vector<HudText>& texts = *draw->texts;
  if (draw->count == texts.size()) {
    texts.push_back(HudText{0, 0, std::string()});
    texts.back().text.reserve(kDrawTextRoom);
  }
  HudText& t = texts[draw->count++];
  t.x = x;
  t.y = y;
  // Up to the first terminator within `length`, as a C string would draw.
  int n = 0;
  if (text)
    while (n < length && text[n]) ++n;
  t.text.assign(text ? text : "", static_cast<size_t>(n));
}

#endif

bool SameTexts(const std::vector<HudText>& a, const std::vector<HudText>& b, size_t n) {
  if (a.size() != n) return false;
  for (size_t i = 0; i < n; ++i)
    if (a[i].x != b[i].x || a[i].y != b[i].y || a[i].text != b[i].text) return false;
  return true;
}

}  // namespace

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
#if defined(_WIN32)
  // The system's own device context: the texts are read back from it.
  HudCapture capture;
  v->iface->clbkDrawHUD(1, &hps, capture.dc());
  std::vector<HudText> texts = capture.Finish();
  if (!v->alive || SameTexts(v->hudTexts, texts, texts.size())) return;
  v->hudTexts = texts;
  v->hudChanged = true;
#else
  DrawBuffer draw{&hudDraw, 0};
  HostDeviceContext dc{&RecordText, &draw};
  v->iface->clbkDrawHUD(1, &hps, &dc);
  if (!v->alive || SameTexts(v->hudTexts, hudDraw, draw.count)) return;
  // The new draw takes the vessel's place; the old texts' strings stay in
  // the buffer for the next draw.
  hudDraw.swap(v->hudTexts);
  if (v->hudTexts.size() > draw.count) {
    // Surplus entries go back to the buffer's end rather than being freed.
    for (size_t i = draw.count; i < v->hudTexts.size(); ++i)
      hudDraw.push_back(std::move(v->hudTexts[i]));
    v->hudTexts.resize(draw.count);
  }
  v->hudChanged = true;
#endif
}

namespace {

// Room a new HUD string gets at once, so that a longer text seldom needs
// more later.
const size_t kHudTextRoom = 128;

// The rows of a vessel's last draw into `out`, whose strings are reused.
void Rows(const Vessel& v, int rowHeight, HudRows& out) {
  std::vector<std::pair<int, std::string>>& rows = out.rows;
  size_t& count = out.count;
  count = 0;
  for (const HudText& t : v.hudTexts) {
    int row = rowHeight > 0 ? t.y / rowHeight : 0;
    size_t i = 0;
    while (i < count && rows[i].first < row) ++i;
    if (i < count && rows[i].first == row) {
      rows[i].second += t.text;
      continue;
    }
    if (count == rows.size()) {
      rows.emplace_back();
      rows.back().second.reserve(kHudTextRoom);
    }
    // Keep the order: rows after `i` move up one place.
    for (size_t k = count; k > i; --k) std::swap(rows[k], rows[k - 1]);
    rows[i].first = row;
    rows[i].second.assign(t.text);
    ++count;
  }
}

}  // namespace

// A "hud" event for each row whose text differs between `before` and `now`
// (both ascending by row); a row missing on one side reads as blank, and a
// row gone blank is reported with no text.
void World::Impl::ReportRowChanges(const Vessel& v, const HudRows& before, const HudRows& now) {
  static const std::string kBlank;
  size_t r = 0, i = 0;
  while (r < before.count || i < now.count) {
    bool inNow = i < now.count && (r == before.count || now.rows[i].first <= before.rows[r].first);
    int row = inNow ? now.rows[i].first : before.rows[r].first;
    bool inBefore = r < before.count && before.rows[r].first == row;
    const std::string& oldText = inBefore ? before.rows[r].second : kBlank;
    const std::string& newText = inNow ? now.rows[i].second : kBlank;
    if (oldText != newText) {
      if (Event* e = Emit(EventKind::Hud, v.name)) {
        e->number = row;
        e->text.assign(newText);
      }
    }
    if (inBefore) ++r;
    if (inNow) ++i;
  }
}

// The report at the end of a step, in this order: HUD rows that changed (a
// row that went blank is reported with no text), empty masses that changed,
// the debug line if it changed, the focus if it moved.
void World::Impl::Report() {
  int rowHeight = config.hudHeight / 60;
  // Only a vessel that drew something new can have new rows.
  for (Vessel* v : live) {
    if (!v->hudChanged) continue;
    v->hudChanged = false;
    Rows(*v, rowHeight, hudRows);
    ReportRowChanges(*v, v->reportedHudRows, hudRows);
    // The new rows become the reported ones; the old ones' strings are the
    // buffer of the next vessel's rows.
    std::swap(v->reportedHudRows, hudRows);
  }
  for (Vessel* v : live) {
    if (v->emptyMass == v->reportedEmptyMass) continue;
    v->reportedEmptyMass = v->emptyMass;
    if (Event* e = Emit(EventKind::Mass, v->name)) e->mass = v->emptyMass;
  }
  debug[OAPI_DEBUG_STRING_SIZE - 1] = 0;
  if (reportedDebug != debug) {
    reportedDebug = debug;
    if (Event* e = Emit(EventKind::Debug, "")) e->text.assign(reportedDebug);
  }
  if (focus != reportedFocus) {
    reportedFocus = focus;
    if (focus) Emit(EventKind::Focus, focus->name);
  }
}

}  // namespace sim
