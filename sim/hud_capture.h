// The device context that the host hands to a vessel's HUD callback, and the
// record of what was drawn into it: each text with the pixel position at
// which it was drawn, in draw order.
//
// On Windows it is a real device context of the system, a metafile context,
// so that the module's TextOutA is the system's own call: the metafile keeps
// every text record (8-bit text in the locale's code page) with its point,
// and the capture reads them back when the drawing ends. Elsewhere it is the
// host's sink behind its own TextOutA. Both record the same: the text up to its first
// terminator within the length drawn, at the point given to TextOutA.
#pragma once

#include <vector>

#include "host/platform.h"
#include "sim/world.h"

namespace sim {

class HudCapture {
 public:
  HudCapture();  // a fresh context; dc() is null when none could be made
  ~HudCapture();
  HudCapture(const HudCapture&) = delete;
  HudCapture& operator=(const HudCapture&) = delete;

  HDC dc();
  // Ends the drawing and gives the texts drawn since construction, in draw
  // order. After it the context is gone; a second call gives nothing.
  std::vector<HudText> Finish();

 private:
#if defined(_WIN32)
  HDC dc_ = nullptr;
#else
  HostDeviceContext dc_;
#endif
  std::vector<HudText> texts_;
};

}  // namespace sim
