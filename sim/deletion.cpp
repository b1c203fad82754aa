// Deleting vessels: asked for at any time, carried out at the end of the
// step. A deleted vessel's handle never points at another vessel (see
// sim/record_arena.h) and stays safe to pass around, unless the world
// reuses handles: then it names the next vessel created. Deletion costs what is
// deleted, not the size of the world: no other vessel is visited.
#include <algorithm>
#include <iterator>
#include <new>

#include "sim/world_impl.h"

namespace sim {

namespace {

// Live vessels stand in creation order, so a vessel is found by its serial;
// a list reordered by deletions is searched from its end.
std::vector<Vessel*>::iterator PlaceInLive(std::vector<Vessel*>& live, const Vessel& v,
                                           bool inCreationOrder) {
  if (!inCreationOrder) {
    auto it = std::find(live.rbegin(), live.rend(), &v);
    return it == live.rend() ? live.end() : std::next(it).base();
  }
  auto it = std::lower_bound(live.begin(), live.end(), v.serial,
                             [](const Vessel* a, long serial) { return a->serial < serial; });
  return it != live.end() && *it == &v ? it : live.end();
}

template <class T>
void FreeAll(T& container) {
  T().swap(container);
}

}  // namespace

bool World::Impl::QueueDeletion(Vessel& v, Vessel* alternative) {
  if (!v.alive) return false;
  if (!v.pendingDelete) {
    v.pendingDelete = true;
    deletions.push_back({&v, alternative});
  }
  return true;
}

void World::Impl::CarryOutDeletions() {
  if (deletions.empty()) return;
  // Deleting may queue further deletions (an object's destructor calling
  // the host); those wait for the next step.
  std::vector<Deletion> now;
  now.swap(deletions);
  for (const Deletion& d : now) {
    Vessel& v = *d.vessel;
    if (!v.alive) continue;
    bool hadFocus = (focus == &v);
    Emit(EventKind::Delete, v.name);
    // Out of the list first, so that what the object's end sees is the
    // world without it.
    auto it = PlaceInLive(live, v, !config.reorderOnDelete);
    if (it != live.end() && config.reorderOnDelete) {
      *it = live.back();
      live.pop_back();
    } else if (it != live.end()) {
      live.erase(it);
    }
    Destroy(v);
    if (hadFocus) {
      Vessel* next = d.alternative && d.alternative->alive ? d.alternative : nullptr;
      if (!next && !live.empty()) next = live.front();
      focus = next;
    }
  }
  // Keep the buffer: a step that deletes nothing then allocates nothing.
  now.clear();
  if (deletions.empty()) deletions.swap(now);
}

void World::Impl::Destroy(Vessel& v) {
  if (!v.alive) return;
  v.alive = false;
  v.pendingDelete = false;
  if (!ending) names.Remove(&v, v.name);
  if (focus == &v) focus = nullptr;
  if (reportedFocus == &v) reportedFocus = nullptr;
  // Ports docked to it come free. Points of other vessels that held it keep
  // the stale handle, which reads as free: it names no live vessel.
  for (auto& port : v.docks)
    if (port->docked && port->docked->alive) Undock(*port->docked, port->dockedPort, nullptr);
  VESSEL2* object = v.iface;
  v.iface = nullptr;
  v.visual = nullptr;
  v.visualRecord.owner = nullptr;
  if (object) {
    if (v.origin == VesselOrigin::Module && v.module && v.module->ovcExit)
      v.module->ovcExit(object);
    else
      delete object;
  }
  // The record keeps its name and class for a stale object's questions; its
  // parts go now, and the record itself once its whole block is gone.
  v.module = nullptr;
  FreeAll(v.meshes);
  FreeAll(v.attachments);
  FreeAll(v.docks);
  FreeAll(v.hudTexts);
  FreeAll(v.parsedLines);
  FreeAll(v.reportedHudRows.rows);
  GiveUpRecord(v);
}

void World::Impl::GiveUpRecord(Vessel& v) {
  if (config.reuseHandles && !ending)
    reusable.push_back(&v);
  else
    store.Retire(&v);
}

// The old record is ended where it stands and a new one made in its place:
// its address, the handle, now names the new vessel.
Vessel* World::Impl::NewVesselRecord() {
  if (reusable.empty()) return store.New<Vessel>();
  Vessel* slot = reusable.back();
  reusable.pop_back();
  slot->~Vessel();
  return new (slot) Vessel();
}

}  // namespace sim
