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
  // The loaded scenario's description goes on with it: a saved mission is
  // still that mission for whoever loads it next.
  s += "BEGIN_DESC\n";
  if (m.hasDescription) {
    for (const std::string& line : m.description) s += line + "\n";
  } else {
    s += "Saved by vorkel-sim\n";
  }
  s += "END_DESC\n";
  s += "BEGIN_ENVIRONMENT\n  Time " + FormatNumber(m.SimTime()) + "\nEND_ENVIRONMENT\n";
  s += "BEGIN_BODY\n  Name " + b.name + "\n  Radius " + FormatNumber(b.radius) + "\n  Mass " +
       FormatNumber(b.mass) + "\n  Position " + Vec(b.pos) + "\n  Orientation " + Vec(b.euler) +
       "\nEND_BODY\n";
  if (m.focus) s += "BEGIN_FOCUS\n  Ship " + m.focus->name + "\nEND_FOCUS\n";
  return s;
}

// The lines of one vessel's block, as its save callback writes them.
std::string BlockText(World::Impl& m, Vessel& v, const std::string& path) {
  std::string text;
  HostScenario block;
  block.writing = true;
  block.path = path;
  block.out = &text;
  m.scenarios.insert(&block);
  v.iface->clbkSaveState(&block);
  m.scenarios.erase(&block);
  return text;
}

}  // namespace

bool World::VesselBlock(const std::string& name, std::string& lines) {
  Vessel* v = FindVessel(name);
  if (!v || !v->alive || !v->iface) return false;
  lines = BlockText(*impl_, *v, name);
  return true;
}

const std::vector<std::string>& World::Description() const {
  return impl_->description;
}

const std::vector<UntakenLine>& World::UntakenLines() const {
  return impl_->untakenLines;
}

std::string World::ScenarioText(const std::string& path) {
  Impl& m = *impl_;
  std::string text = Header(m);
  text += "BEGIN_SHIPS\n";
  for (Vessel* v : std::vector<Vessel*>(m.live)) {
    if (!v->alive || !v->iface) continue;
    text += v->name + ":" + v->className + "\n";
    text += BlockText(m, *v, path);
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
