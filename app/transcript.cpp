#include "app/transcript.h"

#include <charconv>
#include <string_view>

#include "app/event_text.h"
#include "app/text.h"

namespace app {

namespace {

// Room the transcript's buffer gets at once: a step's lines seldom need more.
const size_t kBufferRoom = 16384;

// The time as the transcript stamps it, into `stamp` of `size` bytes.
std::string_view StampDigits(double time, char* stamp, size_t size) {
  // Two decimals with a point, whatever locale the process runs in.
  std::to_chars_result r = std::to_chars(stamp, stamp + size, time, std::chars_format::fixed, 2);
  return std::string_view(stamp, r.ec == std::errc() ? static_cast<size_t>(r.ptr - stamp) : 0);
}

// "<time> " into `out`.
void AppendStamp(std::string& out, double time) {
  char stamp[40];
  out.append(StampDigits(time, stamp, sizeof stamp));
  out.push_back(' ');
}

}  // namespace

void WriteTranscriptLine(std::FILE* out, const std::string& time, const std::string& line) {
  std::fprintf(out, "%s %s\n", time.c_str(), EscapedText(line).c_str());
}

std::string TimeStamp(double time) {
  char stamp[40];
  return std::string(StampDigits(time, stamp, sizeof stamp));
}

Transcript::Transcript(std::FILE* out, const EventFilter& filter) : out_(out), filter_(filter) {
  buffer_.reserve(kBufferRoom);
  line_.reserve(kLineRoom);
}

// Every line of the take goes into one buffer, escaped in place, and out
// with one write and one flush: nothing is allocated per line.
void Transcript::TakeEvents(sim::World& world) {
  world.TakeEvents(events_);
  for (const sim::Event& e : events_) {
    if (listener_) listener_->OnEvent(e);
    if (!out_ || !filter_.Shows(e)) continue;
    line_.clear();
    AppendEventText(line_, e);
    AppendStamp(buffer_, e.time);
    AppendEscapedText(buffer_, line_);
    buffer_.push_back('\n');
  }
  Flush();
}

void Transcript::Line(double time, const std::string& kind, const std::string& line) {
  if (listener_) listener_->OnLine(time, kind, line);
  if (!out_ || !filter_.Shows(kind)) return;
  AppendStamp(buffer_, time);
  AppendEscapedText(buffer_, line);
  buffer_.push_back('\n');
  Flush();
}

// What a take wrote goes out at once, so that the transcript stands
// complete at every step boundary (for a reader following it, and beside
// messages on the error stream).
void Transcript::Flush() {
  if (!out_ || buffer_.empty()) return;
  std::fwrite(buffer_.data(), 1, buffer_.size(), out_);
  std::fflush(out_);
  buffer_.clear();
}

}  // namespace app
