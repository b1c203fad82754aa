// Building vessels: built-in classes, module classes and generic classes from
// their class files, then set-up, state and visual, in the simulator's order.
#include <algorithm>
#include <iterator>

#include "base/ascii_case.h"
#include "sim/addons/builtin_classes.h"
#include "sim/number_text.h"
#include "sim/surface.h"
#include "sim/vecmath.h"
#include "sim/world_impl.h"

namespace sim {

namespace {

// Vessel names are single words without ':' (the scenario block header
// "name:class" and the transcript's blank-separated fields rely on it) that
// do not begin with ';' (a saved block header would read as a comment line).
bool IsGoodVesselName(const std::string& name) {
  if (name.empty() || name[0] == ';') return false;
  for (unsigned char c : name)
    if (c <= ' ' || c == ':' || c == 0x7f) return false;
  return true;
}

std::string Lowered(std::string s) {
  for (char& c : s) c = AsciiLower(c);
  return s;
}

}  // namespace

VESSELSTATUS2 DefaultStatus(Body* body) {
  VESSELSTATUS2 s{};
  s.version = 2;
  s.rbody = body;
  s.port = -1;
  s.status = 1;
  return s;
}

VESSELSTATUS2 StatusFromV1(const VESSELSTATUS& v1) {
  VESSELSTATUS2 s{};
  s.version = 2;
  s.rbody = v1.rbody;
  s.base = v1.base;
  s.port = v1.port;
  s.status = v1.status;
  s.rpos = v1.rpos;
  s.rvel = v1.rvel;
  s.vrot = v1.vrot;
  s.arot = v1.arot;
  s.surf_lng = v1.vdata[0].x;
  s.surf_lat = v1.vdata[0].y;
  s.surf_hdg = v1.vdata[0].z;
  return s;
}

LoadedModule* World::Impl::Module(const std::string& name, std::string& error) {
  std::string key = Lowered(name);
  auto it = modules.find(key);
  if (it != modules.end()) return it->second.get();
  std::unique_ptr<LoadedModule> m = LoadModule(name, error);
  if (!m) return nullptr;
  LoadedModule* raw = m.get();
  modules[key] = std::move(m);
  return raw;
}

void World::Impl::ApplyClassFile(Vessel& v, const ClassFile& cf, bool generic) {
  if (cf.hasSize) v.size = cf.size;
  if (cf.hasTouchdown) {
    for (int i = 0; i < 3; ++i) v.touchdown[i] = cf.touchdown[i];
  } else {
    // Three points one size below the centre, spread like a tripod.
    double s = v.size;
    v.touchdown[0] = {0, -s, s};
    v.touchdown[1] = {-s, -s, -s};
    v.touchdown[2] = {s, -s, -s};
  }
  if (cf.hasMass) v.emptyMass = cf.mass;
  v.adCtrlMode = cf.adCtrlMode;
  if (generic && !cf.meshName.empty())
    v.meshes[0] = MeshEntry{cf.meshName, LoadMesh(cf.meshName), {0, 0, 0}, MESHVIS_EXTERNAL, {}};
  for (const ClassAttachment& a : cf.attachments)
    v.attachments.push_back(std::unique_ptr<HostAttach>(
        new HostAttach{&v, a.toParent, a.pos, a.dir, a.rot, a.id, false, nullptr}));
  for (const ClassDock& d : cf.docks)
    v.docks.push_back(
        std::unique_ptr<HostDock>(new HostDock{&v, d.pos, d.dir, d.rot, nullptr, -1}));
}

void World::Impl::ApplyStatus(Vessel& v, const VESSELSTATUS2& s) {
  if (s.status == 1) {
    SetLanded(v, s.surf_lng, s.surf_lat, s.surf_hdg);
    return;
  }
  v.landed = false;
  v.rpos = s.rpos;
  v.vel = s.rvel;
  v.rot = RotationFromEuler(s.arot);
  v.angVel = s.vrot;
}

void World::Impl::CreateVisual(Vessel& v) {
  if (v.visual || !v.alive || !v.iface) return;
  v.visualRecord.owner = &v;
  v.visual = &v.visualRecord;
  v.iface->clbkVisualCreated(v.visual, 1);
}

Vessel* World::Impl::Create(const std::string& name, const std::string& className,
                            const VESSELSTATUS2* status, HostScenario* block, bool useFaults,
                            std::string* error) {
  auto fail = [error](const std::string& why) -> Vessel* {
    if (error) *error = why;
    return nullptr;
  };
  if (!IsGoodVesselName(name)) return fail("bad vessel name \"" + name + "\"");
  if (FindObject(name)) return fail("the name " + name + " is taken");
  if (className.empty()) return fail("vessel " + name + " has no class");
  if (useFaults && ConsumeFault(FaultKind::Create, name))
    return fail("creation of " + name + " refused (injected fault)");

  // The record exists (and its handle is valid) before the object is made,
  // as the object's constructor receives the handle.
  Vessel* record = NewVesselRecord();
  if (!record) return fail("no room for vessel " + name);
  Vessel& v = *record;
  v.name = name;
  v.className = className;
  v.body = body;
  v.serial = nextSerial++;
  names.Add(&v, v.name);
  live.push_back(&v);
  auto abandon = [&](const std::string& why) -> Vessel* {
    v.alive = false;
    names.Remove(&v, v.name);
    // The vessel's object was never made: it is the newest, or another
    // creation during its set-up came after it.
    auto it = std::find(live.rbegin(), live.rend(), &v);
    if (it != live.rend()) live.erase(std::next(it).base());
    GiveUpRecord(v);
    return fail(why);
  };

  HostConfig cfg;
  VESSEL2* object = sim::addons::CreateBuiltinVessel(className.c_str(), &v, v.flightModel);
  if (object) {
    v.origin = VesselOrigin::Builtin;
  } else {
    std::string why;
    const ClassFile* file = classFiles.Get(className, why);
    if (!file) return abandon(why);
    cfg.file = *file;
    if (!cfg.file.module.empty()) {
      LoadedModule* module = Module(cfg.file.module, why);
      if (!module) return abandon(why);
      ApplyClassFile(v, cfg.file, false);
      VESSEL* made = module->ovcInit(&v, v.flightModel);
      if (!made) return abandon("module " + module->name + " made no vessel for " + name);
      // Every vessel object of a module derives from VESSEL2 (the callbacks
      // are VESSEL2's), as the simulator assumes of the modules it loads.
      object = static_cast<VESSEL2*>(made);
      v.origin = VesselOrigin::Module;
      v.module = module;
    } else {
      ApplyClassFile(v, cfg.file, true);
      object = new VESSEL2(&v, v.flightModel);
      v.origin = VesselOrigin::Generic;
    }
  }
  v.iface = object;

  object->clbkSetClassCaps(&cfg);
  VESSELSTATUS2 s = status ? *status : DefaultStatus(body);
  if (block) object->clbkLoadStateEx(block, &s);
  ApplyStatus(v, s);
  v.reportedEmptyMass = v.emptyMass;
  if (Event* e = Emit(EventKind::Create, name)) {
    e->className = className;
    e->flag = v.landed;
  }
  // Scenario vessels get their visuals once the whole scenario is loaded.
  if (!block) CreateVisual(v);
  return &v;
}

}  // namespace sim
