/*
 * Keeps one terminal line showing a run's progress: Update redraws it as wall time passes, and
 * Finish erases it if anything was drawn.
 */
#include "app/progress_line.h"

#include <unistd.h>

#include <algorithm>

namespace app {

namespace {

// A run shorter than this in wall time shows nothing: no flicker for the
// common quick run.
const double kQuietSeconds = 1.0;
const double kRedrawSeconds = 0.25;

double Seconds(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double>(d).count();
}

}  // namespace

ProgressLine::ProgressLine(std::FILE* stream, bool enabled, double startTime, double endTime)
    : stream_(stream),
      enabled_(enabled && stream && isatty(fileno(stream))),
      start_(startTime),
      end_(endTime),
      began_(std::chrono::steady_clock::now()),
      lastDraw_(began_) {}

void ProgressLine::Update(double simTime) {
  if (!enabled_) return;
  auto now = std::chrono::steady_clock::now();
  double wall = Seconds(now - began_);
  // Past this test wall is at least 1, so the rate's division never meets zero.
  if (wall < kQuietSeconds || Seconds(now - lastDraw_) < kRedrawSeconds) return;
  lastDraw_ = now;
  double rate = (simTime - start_) / wall;  // simulated seconds per wall second
  // From 0 to 200 s, at 50 s after 2 s of wall time: rate 25, left 150 / 25 = 6 s. A last step
  // past the end gives 0, not a negative time.
  double left = rate > 0 ? std::max(0.0, end_ - simTime) / rate : 0;
  std::fprintf(stream_, "\r  t %.1f of %.1f s  x%.0f real time  %.0f s left \033[K", simTime, end_,
               rate, left);
  std::fflush(stream_);
  drawn_ = true;
}

void ProgressLine::Finish() {
  if (!drawn_) return;
  std::fputs("\r\033[K", stream_);
  std::fflush(stream_);
  // Makes the destructor's own Finish do nothing after an explicit call.
  drawn_ = false;
}

}  // namespace app
