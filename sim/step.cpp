// One time step, in the simulator's frame order: keys for the focus vessel
// while the clock still reads the step's start, then time, motion of free
// vessels, every vessel's post-step in creation order, the focus vessel's
// HUD, deletions, and the report of what changed.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <typeinfo>

#include "sim/addons/crew_vessel.h"
#include "sim/world_impl.h"

namespace sim {

namespace {

// Modified Julian date of simulation time 0.
constexpr double kMjdAtZero = 51544.5;

}  // namespace

// A key belongs to the moment before the clock moves: what it does is stamped
// with the step's start, and oapiGetSimTime agrees with the whole second that
// the last post-step saw, so a unit made by a key at 20 s is due at 30 s.
bool World::Impl::Step(double dt) {
  if (!(dt > 0)) dt = config.step;
  // A step is a load of its own: its creations look at each class file
  // once, and those after it (until the next step) once again.
  classFiles.NewLoad();
  int64_t nanos = ExactClock::StepNanos(dt);
  // A step that would take the clock past its range does not happen: the
  // world would then hold a time that no scenario can be loaded at.
  if (!simClock.CanAdvance(nanos)) return false;
  dt = ExactClock::NanosToSeconds(nanos);
  DeliverKeys();
  simClock.Advance(nanos);
  simStep = dt;
  sysClock.Advance(nanos);
  // Vessels made during this step start with the next one; vessels leave
  // the list only at the end of the step, so the first `n` stay in place.
  MoveVessels(live.size(), dt);
  double simTime = SimTime();
  double mjd = kMjdAtZero + simTime / 86400.0;
  // Every vessel has moved before the first post-step runs, in creation
  // order as the pass noted them.
  for (Vessel* v : stepping) {
    if (!v->alive || !v->iface) continue;
    v->iface->clbkPostStep(simTime, dt, mjd);
    // A built-in vessel's work may be done now: the next frame asks again.
    if (v->origin == VesselOrigin::Builtin) v->postStepsOf = nullptr;
  }
  stepping.clear();
  DrawHud();
  CarryOutDeletions();
  Report();
  classFiles.NewLoad();
  return true;
}

namespace {

// The host's own vessel objects do nothing in a post-step (a generic
// class's), or only what they say they have to (the built-in crew vessel);
// every other object (a module's) may do anything.
bool HasPostStep(const VESSEL2& object, const Vessel& record) {
  const std::type_info& type = typeid(object);
  if (type == typeid(VESSEL2)) return false;
  if (type == typeid(addons::CrewVessel))
    return static_cast<const addons::CrewVessel&>(object).HasStepWork(record);
  return true;
}

}  // namespace

// Reads only the first cache line of a vessel that stands still (landed,
// not pushed) and whose object is the one seen in the last frame.
void World::Impl::MoveVessels(size_t n, double dt) {
  stepping.clear();
  for (size_t i = 0; i < n; ++i) {
    Vessel& v = *live[i];
    if (!v.alive) continue;
    if (!v.landed || v.pushed) Integrate(v, dt);
    if (!v.iface) continue;
    if (v.postStepsOf != v.iface) {
      v.postSteps = HasPostStep(*v.iface, v);
      v.postStepsOf = v.iface;
    }
    if (v.postSteps) stepping.push_back(&v);
  }
}

// Each key is a press and its release; the transcript shows the press's
// answer. The key-state array has 0x80 for the held modifiers and, during
// the press, for the key itself.
void World::Impl::DeliverKeys() {
  if (keys.empty()) return;
  std::vector<PendingKey> now;
  now.swap(keys);
  for (const PendingKey& k : now) {
    Vessel* v = focus && focus->alive ? focus : nullptr;
    bool taken = false;
    // The key's line goes before whatever the key made happen.
    size_t at = events.size();
    if (v && v->iface) {
      char kstate[256];
      std::memset(kstate, 0, sizeof kstate);
      for (DWORD m : k.modifiers)
        if (m < 256) kstate[m] = static_cast<char>(0x80);
      if (k.key < 256) kstate[k.key] = static_cast<char>(0x80);
      taken = v->iface->clbkConsumeBufferedKey(k.key, true, kstate) != 0;
      if (v->alive && v->iface) {
        if (k.key < 256) kstate[k.key] = 0;
        v->iface->clbkConsumeBufferedKey(k.key, false, kstate);
      }
    }
    if (Event* e = Emit(EventKind::Key, v ? std::string_view(v->name) : std::string_view())) {
      e->label = k.label;
      e->number = static_cast<int>(k.key);
      e->flag = taken;
      events.MoveLastTo(at);
    }
  }
}

}  // namespace sim
