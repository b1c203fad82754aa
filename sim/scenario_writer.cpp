// Writing scenario files: the sections the reader knows, and one block per
// live vessel in creation order, its lines from the vessel's clbkSaveState.
// The whole text is made first and then written at once, atomically: a save
// either replaces the file with a complete scenario or leaves it as it was.
#include <string>

#include "sim/atomic_file.h"
#include "sim/number_text.h"
#include "sim/world_impl.h"

namespace sim {

namespace {

std::string Vec(const VECTOR3& v) {
  return FormatNumber(v.x) + " " + FormatNumber(v.y) + " " + FormatNumber(v.z);
}

std::string Header(World::Impl& m) {
  const Body& b = *m.body;
  std::string s;
  s += "BEGIN_DESC\nSaved by vorkel-sim\nEND_DESC\n";
  s += "BEGIN_ENVIRONMENT\n  Time " + FormatNumber(m.SimTime()) + "\nEND_ENVIRONMENT\n";
  s += "BEGIN_BODY\n  Name " + b.name + "\n  Radius " + FormatNumber(b.radius) + "\n  Mass " +
       FormatNumber(b.mass) + "\n  Position " + Vec(b.pos) + "\n  Orientation " + Vec(b.euler) +
       "\nEND_BODY\n";
  if (m.focus) s += "BEGIN_FOCUS\n  Ship " + m.focus->name + "\nEND_FOCUS\n";
  return s;
}

}  // namespace

std::string World::ScenarioText(const std::string& path) {
  Impl& m = *impl_;
  std::string text = Header(m);
  text += "BEGIN_SHIPS\n";
  for (Vessel* v : std::vector<Vessel*>(m.live)) {
    if (!v->alive || !v->iface) continue;
    HostScenario block;
    block.writing = true;
    block.path = path;
    block.out = &text;
    text += v->name + ":" + v->className + "\n";
    m.scenarios.insert(&block);
    v->iface->clbkSaveState(&block);
    m.scenarios.erase(&block);
    text += "END\n";
  }
  text += "END_SHIPS\n";
  return text;
}

bool World::SaveScenario(const std::string& path, std::string& error) {
  std::string why;
  if (WriteFileAtomically(path, ScenarioText(path), impl_->config.flushSaves, why)) return true;
  error = path + ": cannot write the scenario (" + why + "); the file is unchanged";
  return false;
}

}  // namespace sim
