// The vessel's four HUD message lines.
#include <cstring>

#include "host/api.h"
#include "vessel/vorkel.h"

namespace {

// Each line has a fixed row; a row is (HUD height div 60) pixels high.
const int kCrewRow = 15;
const int kCargoRow = 12;
const int kRockRow = 18;
const int kStatusRow = 21;
const int kRowsPerHud = 60;
const int kTextX = 5;  // pixels from the HUD's left edge

// Once armed the cargo line never goes dark: whenever its time runs out it
// starts another period of this length.
const double kCargoLinePeriod = 30;

// Draws a line that is up, then counts its time down by one simulation step.
// `keepsShowing` marks the cargo line.
void DrawAndCountDown(MessageLine& line, HDC dc, int y, bool keepsShowing) {
  if (!(line.secondsLeft > 0)) return;
  TextOutA(dc, kTextX, y, line.text, static_cast<int>(std::strlen(line.text)));
  line.secondsLeft -= oapiGetSimStep();
  if (keepsShowing) {
    // A period that ends exactly at 0 also restarts, or the cargo line would
    // vanish for good whenever 15 s are a whole number of steps.
    if (line.secondsLeft <= 0) line.secondsLeft = kCargoLinePeriod;
  } else if (line.secondsLeft < 0) {
    line.secondsLeft = 0;
  }
}

}  // namespace

void Vorkel::clbkDrawHUD(int /*mode*/, const HUDPAINTSPEC* hps, HDC hDC) {
  oapiOpenMFD(0, 0);
  oapiOpenMFD(0, 1);
  const int rowHeight = hps->H / kRowsPerHud;
  DrawAndCountDown(crewLine, hDC, rowHeight * kCrewRow, false);
  DrawAndCountDown(cargoLine, hDC, rowHeight * kCargoRow, true);
  DrawAndCountDown(rockLine, hDC, rowHeight * kRockRow, false);
  DrawAndCountDown(statusLine, hDC, rowHeight * kStatusRow, false);
}
