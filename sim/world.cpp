// The World face: construction, the current world, and the calls that
// vorkel-sim and the tests make. The work is done by World::Impl.
#include "sim/world.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "base/world_files.h"
#include "host/platform.h"
#include "sim/host_files.h"
#include "sim/number_text.h"
#include "sim/surface.h"
#include "sim/vecmath.h"
#include "sim/world_impl.h"

namespace sim {

namespace {

// The inside of every live world, in construction order; never freed, as
// below.
std::vector<World::Impl*>& Worlds() {
  static std::vector<World::Impl*>* worlds = new std::vector<World::Impl*>;
  return *worlds;
}

void ApplyBodySpec(Body& b, const BodySpec& settings) {
  b.name = settings.name;
  b.radius = settings.radius;
  b.mass = settings.mass;
  b.pos = settings.position;
  b.euler = settings.orientation;
  b.rot = RotationFromEuler(settings.orientation);
}

}  // namespace

World::Impl* g_currentWorld = nullptr;

bool HostSwitchFromEnvironment(const char* variable, bool unset) {
  const char* value = std::getenv(variable);
  if (!value) return unset;
  return *value && std::strcmp(value, "0") != 0;
}

void UseStrictHost(WorldConfig& config) {
  config.reuseHandles = HostSwitchFromEnvironment("VORKEL_REUSE_HANDLES", true);
  config.reorderOnDelete = HostSwitchFromEnvironment("VORKEL_REORDER_ON_DELETE", true);
  config.trapStaleHandles = HostSwitchFromEnvironment("VORKEL_TRAP_STALE_HANDLES", true);
}

std::string StrictHostSettings(const WorldConfig& config) {
  std::string s;
  if (config.reuseHandles) s += "VORKEL_REUSE_HANDLES=1 ";
  if (config.reorderOnDelete) s += "VORKEL_REORDER_ON_DELETE=1 ";
  if (config.trapStaleHandles) s += "VORKEL_TRAP_STALE_HANDLES=1 ";
  return s;
}

bool InjectedFileFault(const char* name, const char* mode) {
  World* w = World::Current();
  bool cut = mode && std::strcmp(mode, "cut") == 0;
  return w && w->ConsumeFault(cut ? FaultKind::Write : FaultKind::Open, name ? name : "");
}

namespace {

void KeepCurrentWorld() {
  g_currentWorld = Worlds().empty() ? nullptr : Worlds().back();
}

// The host library is built by GCC or Clang only (the build file says so).
void Prefetch(const void* p) {
  if (p) __builtin_prefetch(p);
}

// Asks the memory for a vessel's heap parts that ending it will read: its
// object and the lists of its points and ports; then, a few vessels later,
// the points themselves. In a large world they are no longer in any cache,
// and ending one vessel after the other would wait for each in turn.
void PrefetchListsOf(const Vessel& v) {
  Prefetch(v.iface);
  Prefetch(v.attachments.data());
  Prefetch(v.docks.data());
}
void PrefetchPointsOf(const Vessel& v) {
  for (const auto& a : v.attachments) Prefetch(a.get());
  for (const auto& d : v.docks) Prefetch(d.get());
}

}  // namespace

World::World(const WorldConfig& config) : impl_(std::make_unique<Impl>()) {
  Impl& m = *impl_;
  m.self = this;
  m.config = config;
  if (!config.worldDir.empty()) {
    std::error_code ec;
    std::filesystem::current_path(config.worldDir, ec);
  }
  m.body = m.store.New<Body>();
  ApplyBodySpec(*m.body, BodySpec());
  m.names.Add(m.body, m.body->name);
  m.rng.seed(config.seed);
  // Room for the frame's lists at once: a frame allocates nothing.
  m.stepping.reserve(256);
  m.massChanged.reserve(256);
  m.started = std::chrono::steady_clock::now();
  Worlds().push_back(&m);
  KeepCurrentWorld();
  SetWorldFileFaultHook(&InjectedFileFault);
}

World::~World() {
  Impl& m = *impl_;
  m.quiet = true;
  // One pass in creation order: each vessel's record and parts are ended
  // while in cache, and its block goes back as soon as its last record is
  // gone. Removing each name from the index would cost a cache miss a
  // vessel in a large world; the index goes at once instead.
  m.ending = true;
  m.names.Clear();
  m.store.KeepPagesUntilTheEnd();
  const size_t kListsAhead = 8, kPointsAhead = 4;
  for (size_t i = 0; i < m.live.size(); ++i) {
    if (i + kListsAhead < m.live.size()) PrefetchListsOf(*m.live[i + kListsAhead]);
    if (i + kPointsAhead < m.live.size()) PrefetchPointsOf(*m.live[i + kPointsAhead]);
    m.Destroy(*m.live[i]);
  }
  m.live.clear();
  for (auto& entry : m.modules) UnloadModule(*entry.second);
  m.modules.clear();
  // The records go with the store; their addresses are never handed out
  // again, so a handle a module kept from this world names nothing later.
  auto& worlds = Worlds();
  worlds.erase(std::remove(worlds.begin(), worlds.end(), &m), worlds.end());
  KeepCurrentWorld();
  if (worlds.empty()) SetWorldFileFaultHook(nullptr);
}

void World::Impl::TrapStaleHandle(const HostObject& o) const {
  const char* name =
      o.kind == HostObject::Kind::Vessel ? static_cast<const Vessel&>(o).name.c_str() : "";
  std::fprintf(stderr,
               "host: the handle of the deleted vessel %s was passed to the host at %.3f s\n", name,
               SimTime());
  std::fflush(stderr);
  std::abort();
}

void World::MakeCurrent() {
  Impl& m = *impl_;
  auto& worlds = Worlds();
  worlds.erase(std::remove(worlds.begin(), worlds.end(), &m), worlds.end());
  worlds.push_back(&m);
  KeepCurrentWorld();
  if (!m.config.worldDir.empty()) {
    std::error_code ec;
    std::filesystem::current_path(m.config.worldDir, ec);
  }
}

World* World::Current() {
  return Worlds().empty() ? nullptr : Worlds().back()->self;
}

void World::SetBody(const BodySpec& settings) {
  Impl& m = *impl_;
  m.names.Remove(m.body, m.body->name);
  ApplyBodySpec(*m.body, settings);
  m.names.Add(m.body, m.body->name);
  // Free vessels keep their place relative to the body; landed ones their
  // place on its surface.
  for (Vessel* v : m.live)
    if (v->landed) UpdateLandedPose(*v);
}

Body& World::body() {
  return *impl_->body;
}

Vessel* World::CreateVessel(const std::string& name, const std::string& className,
                            const VESSELSTATUS2& status, std::string* error) {
  return impl_->Create(name, className, &status, nullptr, true, error);
}

namespace {

// The state of a new vessel at a point of `ref`'s frame: landed below it when
// `ref` is landed (facing as `ref`), else there with `ref`'s motion.
VESSELSTATUS2 StatusAt(Body& body, const Vessel& ref, const VECTOR3& local) {
  VESSELSTATUS2 s = DefaultStatus(&body);
  VECTOR3 p = LocalToRelative(ref, local);
  if (ref.landed) {
    s.status = 1;
    SurfaceCoordinates(body, p, s.surf_lng, s.surf_lat);
    s.surf_hdg = ref.hdg;
  } else {
    s.status = 0;
    s.rpos = p;
    s.rvel = ref.vel;
    s.arot = EulerFromRotation(ref.rot);
    s.vrot = {0, 0, 0};
  }
  return s;
}

}  // namespace

Vessel* World::CreateVesselAt(const std::string& name, const std::string& className,
                              const Vessel& ref, const VECTOR3& local, std::string* error) {
  VESSELSTATUS2 s = StatusAt(*impl_->body, ref, local);
  return impl_->Create(name, className, &s, nullptr, true, error);
}

// A placed vessel keeps its own heading or orientation; only its place (and,
// in flight, its velocity, taken from `ref`) changes.
void World::PlaceVessel(Vessel& v, const Vessel& ref, const VECTOR3& local) {
  Body& b = *impl_->body;
  VECTOR3 p = LocalToRelative(ref, local);
  if (ref.landed) {
    double lng, lat;
    SurfaceCoordinates(b, p, lng, lat);
    double hdg = v.landed ? v.hdg : HeadingOf(b, v.rot, lng, lat);
    SetLanded(v, lng, lat, hdg);
  } else {
    v.landed = false;
    v.rpos = p;
    v.vel = ref.vel;
  }
}

// A deletion asked for from outside is a host deletion like the module's: an
// injected Delete fault refuses it too.
bool World::DeleteVessel(const std::string& name) {
  Vessel* v = FindVessel(name);
  if (!v || !v->alive || impl_->ConsumeFault(FaultKind::Delete, v->name)) return false;
  return impl_->QueueDeletion(*v, nullptr);
}

Vessel* World::FindVessel(const std::string& name) const {
  HostObject* o = impl_->FindObject(name);
  return o && o->kind == HostObject::Kind::Vessel ? static_cast<Vessel*>(o) : nullptr;
}

std::vector<Vessel*> World::Vessels() const {
  return impl_->live;
}

bool World::Dock(Vessel& a, int portA, Vessel& b, int portB, std::string* error) {
  return impl_->Dock(a, portA, b, portB, error);
}

bool World::Undock(Vessel& a, int portA, std::string* error) {
  return impl_->Undock(a, portA, error);
}

Vessel* World::Focus() const {
  return impl_->focus;
}
void World::SetFocus(Vessel* v) {
  impl_->SetFocus(v);
}

bool World::Step(double dt) {
  return impl_->Step(dt);
}
double World::SimTime() const {
  return impl_->SimTime();
}
double World::SimStep() const {
  return impl_->simStep;
}
double World::SysTime() const {
  const Impl& m = *impl_;
  if (!m.config.realtime) return m.sysClock.Seconds();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - m.started).count();
}

void World::QueueKey(const std::string& label, DWORD scanCode,
                     const std::vector<DWORD>& modifiers) {
  impl_->keys.push_back({label, scanCode, modifiers});
}

void World::SetHudOn(bool on) {
  impl_->hudOn = on;
}
bool World::HudOn() const {
  return impl_->hudOn;
}
const std::vector<HudText>& World::HudTexts(const Vessel& v) const {
  return v.hudTexts;
}
int World::HudRowHeight() const {
  return impl_->config.hudHeight / 60;
}

char* World::DebugLine() {
  return impl_->debug;
}

void World::InjectFault(FaultKind kind, int count, const std::string& pattern) {
  Impl& m = *impl_;
  if (count <= 0) {
    // A count of 0 withdraws what is still pending of that kind.
    m.faults.erase(std::remove_if(m.faults.begin(), m.faults.end(),
                                  [kind](const Impl::Fault& f) { return f.kind == kind; }),
                   m.faults.end());
    return;
  }
  m.faults.push_back({kind, count, pattern});
}

bool World::ConsumeFault(FaultKind kind, const std::string& subject) {
  return impl_->ConsumeFault(kind, subject);
}

int World::PendingFaults() const {
  int n = 0;
  for (const Impl::Fault& f : impl_->faults) n += f.count;
  return n;
}

void World::TakeEvents(EventList& into) {
  into.swap(impl_->events);
  impl_->events.clear();
}

std::vector<World::Event> World::TakeEvents() {
  return impl_->events.TakeAll();
}

const WorldConfig& World::config() const {
  return impl_->config;
}

// ----------------------------------------------------------------- Impl bits

HostObject* World::Impl::FindObject(const char* name) const {
  if (!ending) return names.Find(name);
  // The world ends (an object's end asks): the objects still alive. The
  // records of vessels already ended may be gone with their block.
  if (!name || !name[0]) return nullptr;
  if (NameIndex::SameName(body->name, name)) return body;
  for (Vessel* v : live)
    if (store.Find(v) && v->alive && NameIndex::SameName(v->name, name)) return v;
  return nullptr;
}

Event* World::Impl::Emit(EventKind kind, std::string_view vessel) {
  return quiet ? nullptr : &events.Add(SimTime(), kind, vessel);
}

void World::Impl::SetFocus(Vessel* v) {
  if (v && !v->alive) return;
  focus = v;
}

}  // namespace sim
