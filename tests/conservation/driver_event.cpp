/*
 * Writes driver events as vorkel-sim script lines and carries them out on a live world, leaving a
 * reload to its caller. ScriptLine gives an event as text and Apply performs it, so the two must
 * agree on port numbers, names and key labels for a printed script to repeat a run. Vessels are
 * looked up by name at each call, because an earlier event or step may have removed them.
 */
#include "driver_event.h"

#include <cstdio>

namespace conservation {

// The extern declaration in the header gives this const array external linkage; without that
// include it would be local to this file. Each label must be one that KeyCode accepts, or Apply
// reports the key as not done.
const char* const kKeyLabels[7] = {"4", "6", "7", "8", "C", "shift+C", "E"};

namespace {

const DWORD kLeftShift = 0x2A;

// Scan codes of the keyboard: 4 = 0x05, 6 = 0x07, 7 = 0x08, 8 = 0x09, E = 0x12, C = 0x2E.
bool KeyCode(const std::string& label, DWORD& code, std::vector<DWORD>& modifiers) {
  std::string key = label;
  // "shift+C" puts the left Shift code in the modifiers and leaves "C", code 0x2E; 6 is the length
  // of the prefix.
  if (key.rfind("shift+", 0) == 0) {
    modifiers.push_back(kLeftShift);
    key = key.substr(6);
  }
  if (key == "4")
    code = 0x05;
  else if (key == "6")
    code = 0x07;
  else if (key == "7")
    code = 0x08;
  else if (key == "8")
    code = 0x09;
  else if (key == "E")
    code = 0x12;
  else if (key == "C")
    code = 0x2E;
  else
    return false;
  return true;
}

// Leaves `kind` unset when it returns false, so the result must be tested first.
bool FaultKindOf(const std::string& name, sim::FaultKind& kind) {
  if (name == "open")
    kind = sim::FaultKind::Open;
  else if (name == "create")
    kind = sim::FaultKind::Create;
  else if (name == "mesh")
    kind = sim::FaultKind::Mesh;
  else if (name == "attach")
    kind = sim::FaultKind::Attach;
  else if (name == "delete")
    kind = sim::FaultKind::Delete;
  else if (name == "write")
    kind = sim::FaultKind::Write;
  else
    return false;
  return true;
}

// `format` must take exactly one double; text beyond 47 characters is cut off.
std::string Fixed(double v, const char* format) {
  char text[48];
  std::snprintf(text, sizeof text, format, v);
  return text;
}

}  // namespace

// With steps of 0.1 s, step 124 starts at (124 - 1) * 0.1 and its line begins with "12.30 ".
std::string ScriptLine(const DriverEvent& e, double stepLength) {
  // Events of step k are played at its start, the boundary (k - 1) · step,
  // where a script's commands run too.
  std::string t = Fixed((e.step - 1) * stepLength, "%.2f") + " ";
  switch (e.kind) {
    case DriverEvent::Key:
      return t + "key " + e.a;
    case DriverEvent::Focus:
      return t + "focus " + e.a;
    case DriverEvent::Place:
      return t + "place " + e.a + " " + e.b + " " + Fixed(e.at.x, "%.2f") + " " +
             Fixed(e.at.y, "%.2f") + " " + Fixed(e.at.z, "%.2f");
    case DriverEvent::Dock:
      return t + "dock " + e.a + " 0 " + e.b + " 0";
    case DriverEvent::Undock:
      return t + "undock " + e.a + " 0";
    case DriverEvent::Reload:
      return t + "save " + e.a + "   # then the world is destroyed and this file loaded afresh";
    case DriverEvent::Fault:
      return t + "fault " + e.a + " " + std::to_string(e.count) + (e.b.empty() ? "" : " " + e.b);
  }
  return t;
}

bool Apply(sim::World& world, const DriverEvent& e) {
  switch (e.kind) {
    case DriverEvent::Key: {
      DWORD code = 0;
      std::vector<DWORD> modifiers;
      // Without a vessel in focus the key is not queued, and the event counts as not done.
      if (!world.Focus() || !KeyCode(e.a, code, modifiers)) return false;
      world.QueueKey(e.a, code, modifiers);
      return true;
    }
    case DriverEvent::Focus: {
      sim::Vessel* v = world.FindVessel(e.a);
      if (!v) return false;
      world.SetFocus(v);
      return true;
    }
    case DriverEvent::Place: {
      sim::Vessel* v = world.FindVessel(e.a);
      sim::Vessel* ref = world.FindVessel(e.b);
      if (!v || !ref) return false;
      world.PlaceVessel(*v, *ref, e.at);
      return true;
    }
    case DriverEvent::Dock: {
      sim::Vessel* a = world.FindVessel(e.a);
      sim::Vessel* b = world.FindVessel(e.b);
      // Port 0 on both sides, as in the line ScriptLine writes.
      return a && b && world.Dock(*a, 0, *b, 0);
    }
    case DriverEvent::Undock: {
      sim::Vessel* a = world.FindVessel(e.a);
      return a && world.Undock(*a, 0);
    }
    case DriverEvent::Fault: {
      sim::FaultKind kind;
      if (!FaultKindOf(e.a, kind)) return false;
      world.InjectFault(kind, e.count, e.b);
      return true;
    }
    case DriverEvent::Reload:
      return false;  // the runner owns the world's lifetime
  }
  return false;
}

}  // namespace conservation
