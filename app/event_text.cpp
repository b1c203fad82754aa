#include "app/event_text.h"

#include <charconv>
#include <cstdio>
#include <string_view>

namespace app {

namespace {

// What a delivered key did, as the host can tell: "taken" when the vessel's
// key handler consumed it, "passed" when it let the key go on to the host.
// A passed key may still have acted (the Vorkel's 4 switches autospawn and
// leaves the key to the host too), so "ignored" would mislead.
const char* KeyOutcome(bool taken) {
  return taken ? "taken" : "passed";
}

}  // namespace

const char* EventKindWord(sim::EventKind kind) {
  switch (kind) {
    case sim::EventKind::Key:
      return "key";
    case sim::EventKind::Hud:
      return "hud";
    case sim::EventKind::Debug:
      return "debug";
    case sim::EventKind::Create:
      return "create";
    case sim::EventKind::Delete:
      return "delete";
    case sim::EventKind::Focus:
      return "focus";
    case sim::EventKind::Dock:
      return "dock";
    case sim::EventKind::Undock:
      return "undock";
    case sim::EventKind::Mass:
      return "mass";
  }
  return "?";
}

namespace {

void AppendWord(std::string& line, std::string_view word) {
  line.push_back(' ');
  line.append(word);
}

void AppendNumber(std::string& line, long long n) {
  char digits[24];
  std::to_chars_result r = std::to_chars(digits, digits + sizeof digits, n);
  AppendWord(line, std::string_view(digits, static_cast<size_t>(r.ptr - digits)));
}

// MassText's digits into `buf` of `size` bytes.
std::string_view MassDigits(double kg, char* buf, size_t size) {
  std::to_chars_result r = std::to_chars(buf, buf + size, kg, std::chars_format::fixed, 6);
  if (r.ec != std::errc()) r = std::to_chars(buf, buf + size, kg, std::chars_format::general, 17);
  std::string_view s(buf, r.ec == std::errc() ? static_cast<size_t>(r.ptr - buf) : 0);
  if (s.find('.') != std::string_view::npos) {
    while (!s.empty() && s.back() == '0') s.remove_suffix(1);
    if (!s.empty() && s.back() == '.') s.remove_suffix(1);
  }
  return s;
}

}  // namespace

void AppendEventText(std::string& line, const sim::Event& e) {
  line.append(EventKindWord(e.kind));
  switch (e.kind) {
    case sim::EventKind::Key:
      AppendWord(line, e.vessel.empty() ? std::string_view("-") : std::string_view(e.vessel));
      AppendWord(line, e.label);
      AppendWord(line, KeyOutcome(e.flag));
      break;
    case sim::EventKind::Hud:
      AppendWord(line, e.vessel);
      AppendNumber(line, e.number);
      if (!e.text.empty()) AppendWord(line, e.text);
      break;
    case sim::EventKind::Debug:
      if (!e.text.empty()) AppendWord(line, e.text);
      break;
    case sim::EventKind::Create:
      AppendWord(line, e.vessel);
      AppendWord(line, e.className);
      AppendWord(line, e.flag ? "landed" : "flight");
      break;
    case sim::EventKind::Delete:
    case sim::EventKind::Focus:
      AppendWord(line, e.vessel);
      break;
    case sim::EventKind::Dock:
      AppendWord(line, e.vessel);
      AppendNumber(line, e.number);
      AppendWord(line, e.other);
      AppendNumber(line, e.otherPort);
      break;
    case sim::EventKind::Undock:
      AppendWord(line, e.vessel);
      AppendNumber(line, e.number);
      break;
    case sim::EventKind::Mass: {
      char buf[512];
      AppendWord(line, e.vessel);
      AppendWord(line, MassDigits(e.mass, buf, sizeof buf));
      break;
    }
  }
}

std::string EventText(const sim::Event& e) {
  std::string line;
  AppendEventText(line, e);
  return line;
}

bool IsStatusUpdate(const sim::Event& e) {
  return e.kind == sim::EventKind::Hud && e.text.compare(0, 8, "Status: ") == 0;
}

std::string MassText(double kg) {
  // With a point in every locale; a mass too large for plain digits takes an
  // exponent.
  char buf[512];
  return std::string(MassDigits(kg, buf, sizeof buf));
}

}  // namespace app
