#include "app/transcript.h"

#include <charconv>

#include "app/text.h"

namespace app {

namespace {

// Room the transcript's buffer gets at once: a step's lines seldom need more.
const size_t kBufferRoom = 16384;

// "<time> <line>" and a line end, the line escaped, appended to `out`.
void AppendLine(std::string& out, std::string_view time, std::string_view line) {
  out.append(time);
  out.push_back(' ');
  AppendEscapedText(out, line);
  out.push_back('\n');
}

}  // namespace

void WriteTranscriptLine(std::FILE* out, const std::string& time, const std::string& line) {
  std::string text;
  AppendLine(text, time, line);
  std::fwrite(text.data(), 1, text.size(), out);
}

Transcript::Transcript(std::FILE* out, const EventFilter& filter) : out_(out), filter_(filter) {
  buffer_.reserve(kBufferRoom);
}

void Transcript::TakeEvents(sim::World& world) {
  world.TakeEvents(events_);
  for (const sim::World::Event& e : events_) Append(e.time, e.line);
  Flush();
}

void Transcript::Line(double time, const std::string& line) {
  Append(time, line);
  Flush();
}

void Transcript::Append(double time, const std::string& line) {
  if (!out_ || !filter_.Shows(line)) return;
  // Two decimals with a point, whatever locale the process runs in.
  char stamp[40];
  std::to_chars_result r =
      std::to_chars(stamp, stamp + sizeof stamp, time, std::chars_format::fixed, 2);
  AppendLine(buffer_, std::string_view(stamp, r.ec == std::errc() ? r.ptr - stamp : 0), line);
}

// What a step wrote goes out at once, so that the transcript stands
// complete at every step boundary (a reader following it, messages on the
// error stream in between).
void Transcript::Flush() {
  if (!out_ || buffer_.empty()) return;
  std::fwrite(buffer_.data(), 1, buffer_.size(), out_);
  std::fflush(out_);
  buffer_.clear();
}

}  // namespace app
