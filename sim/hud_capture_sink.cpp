// The HUD device context outside Windows: the host's sink behind TextOutA.
#include "sim/hud_capture.h"

#if !defined(_WIN32)

#include <string>

namespace sim {

namespace {

void RecordText(void* sink, int x, int y, const char* text, int length) {
  auto* texts = static_cast<std::vector<HudText>*>(sink);
  std::string s;
  if (text && length > 0) {
    // Up to the first terminator within `length`, as a C string would draw.
    int n = 0;
    while (n < length && text[n]) ++n;
    s.assign(text, n);
  }
  texts->push_back(HudText{x, y, s});
}

}  // namespace

HudCapture::HudCapture() : dc_{&RecordText, &texts_} {}

HudCapture::~HudCapture() = default;

HDC HudCapture::dc() {
  return dc_.textOut ? &dc_ : nullptr;
}

std::vector<HudText> HudCapture::Finish() {
  dc_.textOut = nullptr;
  std::vector<HudText> out;
  out.swap(texts_);
  return out;
}

}  // namespace sim

#endif
