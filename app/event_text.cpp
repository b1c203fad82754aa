#include "app/event_text.h"

#include <charconv>
#include <cstdio>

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

std::string EventText(const sim::Event& e) {
  std::string line = EventKindWord(e.kind);
  switch (e.kind) {
    case sim::EventKind::Key:
      line += " " + (e.vessel.empty() ? std::string("-") : e.vessel) + " " + e.label + " " +
              KeyOutcome(e.flag);
      break;
    case sim::EventKind::Hud:
      line += " " + e.vessel + " " + std::to_string(e.number);
      if (!e.text.empty()) line += " " + e.text;
      break;
    case sim::EventKind::Debug:
      if (!e.text.empty()) line += " " + e.text;
      break;
    case sim::EventKind::Create:
      line += " " + e.vessel + " " + e.className + (e.flag ? " landed" : " flight");
      break;
    case sim::EventKind::Delete:
    case sim::EventKind::Focus:
      line += " " + e.vessel;
      break;
    case sim::EventKind::Dock:
      line += " " + e.vessel + " " + std::to_string(e.number) + " " + e.other + " " +
              std::to_string(e.otherPort);
      break;
    case sim::EventKind::Undock:
      line += " " + e.vessel + " " + std::to_string(e.number);
      break;
    case sim::EventKind::Mass:
      line += " " + e.vessel + " " + MassText(e.mass);
      break;
  }
  return line;
}

bool IsStatusUpdate(const sim::Event& e) {
  return e.kind == sim::EventKind::Hud && e.text.compare(0, 8, "Status: ") == 0;
}

std::string MassText(double kg) {
  // With a point in every locale; a mass too large for plain digits takes an
  // exponent.
  char buf[512];
  std::to_chars_result r = std::to_chars(buf, buf + sizeof buf, kg, std::chars_format::fixed, 6);
  if (r.ec != std::errc())
    r = std::to_chars(buf, buf + sizeof buf, kg, std::chars_format::general, 17);
  std::string s(buf, r.ec == std::errc() ? static_cast<size_t>(r.ptr - buf) : 0);
  if (s.find('.') != std::string::npos) {
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
  }
  return s;
}

}  // namespace app
