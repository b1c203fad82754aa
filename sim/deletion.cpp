// Deleting vessels: asked for at any time, carried out at the end of the
// step. A deleted vessel's record stays (dead) until the world ends, so its
// handle never points at another vessel and stays safe to pass around.
#include <algorithm>

#include "sim/world_impl.h"

namespace sim {

bool World::Impl::QueueDeletion(Vessel& v, Vessel* alternative) {
  if (!v.alive) return false;
  if (!v.pendingDelete) {
    v.pendingDelete = true;
    deletions.push_back({&v, alternative});
  }
  return true;
}

void World::Impl::CarryOutDeletions() {
  // Deleting may queue further deletions (an object's destructor calling
  // the host); those wait for the next step.
  std::vector<Deletion> now;
  now.swap(deletions);
  for (const Deletion& d : now) {
    Vessel& v = *d.vessel;
    if (!v.alive) continue;
    bool hadFocus = (focus == &v);
    Emit("delete " + v.name);
    Destroy(v);
    if (hadFocus) {
      Vessel* next = d.alternative && d.alternative->alive ? d.alternative : nullptr;
      if (!next && !live.empty()) next = live.front();
      focus = next;
    }
  }
}

void World::Impl::Destroy(Vessel& v) {
  v.alive = false;
  v.pendingDelete = false;
  live.erase(std::remove(live.begin(), live.end(), &v), live.end());
  if (focus == &v) focus = nullptr;
  if (reportedFocus == &v) reportedFocus = nullptr;
  // Ports docked to it come free; points holding it let go.
  for (auto& port : v.docks)
    if (port->docked && port->docked->alive) Undock(*port->docked, port->dockedPort, nullptr);
  for (Vessel* other : live)
    for (auto& a : other->attachments)
      if (a->attached == &v) a->attached = nullptr;
  VESSEL2* object = v.iface;
  v.iface = nullptr;
  v.visual = nullptr;
  v.visualRecord.reset();
  if (!object) return;
  if (v.origin == VesselOrigin::Module && v.module && v.module->ovcExit)
    v.module->ovcExit(object);
  else
    delete object;
}

}  // namespace sim
