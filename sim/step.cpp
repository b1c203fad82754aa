// One time step, in the simulator's frame order: time, keys for the focus
// vessel, motion of free vessels, every vessel's post-step in creation order,
// the focus vessel's HUD, deletions, and the report of what changed.
#include <cstddef>
#include <cstring>

#include "sim/world_impl.h"

namespace sim {

namespace {

// Modified Julian date of simulation time 0.
constexpr double kMjdAtZero = 51544.5;

}  // namespace

void World::Impl::Step(double dt) {
  if (!(dt > 0)) dt = config.step;
  simTime += dt;
  simStep = dt;
  sysTime += dt;
  DeliverKeys();
  for (Vessel* v : std::vector<Vessel*>(live))
    if (v->alive) Integrate(*v, dt);
  double mjd = kMjdAtZero + simTime / 86400.0;
  // Vessels made during the post-steps start with the next step.
  for (Vessel* v : std::vector<Vessel*>(live))
    if (v->alive && v->iface) v->iface->clbkPostStep(simTime, dt, mjd);
  DrawHud();
  CarryOutDeletions();
  Report();
}

// Each key is a press and its release; the transcript shows the press's
// answer. The key-state array has 0x80 for the held modifiers and, during
// the press, for the key itself.
void World::Impl::DeliverKeys() {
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
    if (!quiet)
      events.insert(events.begin() + static_cast<std::ptrdiff_t>(at),
                    World::Event{simTime, "key " + (v ? v->name : std::string("-")) + " " +
                                              k.label + (taken ? " taken" : " ignored")});
  }
}

}  // namespace sim
