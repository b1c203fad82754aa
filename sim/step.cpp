// One time step, in the simulator's frame order: keys for the focus vessel
// while the clock still reads the step's start, then time, motion of free
// vessels, every vessel's post-step in creation order, the focus vessel's
// HUD, deletions, and the report of what changed.
#include <cstddef>
#include <cstdint>
#include <cstring>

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
  size_t n = live.size();
  for (size_t i = 0; i < n; ++i)
    if (live[i]->alive) Integrate(*live[i], dt);
  double simTime = SimTime();
  double mjd = kMjdAtZero + simTime / 86400.0;
  for (size_t i = 0; i < n; ++i) {
    Vessel* v = live[i];
    if (v->alive && v->iface) v->iface->clbkPostStep(simTime, dt, mjd);
  }
  DrawHud();
  CarryOutDeletions();
  Report();
  return true;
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
