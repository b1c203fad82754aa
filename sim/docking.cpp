// Docking ports: two vessels' ports linked both ways. Docking links the
// ports only; it does not move either vessel.
#include <string>

#include "sim/world_impl.h"

namespace sim {

namespace {

// Always returns false, so a failed check can set the message and leave in one statement; `error`
// may be null, as when Destroy undocks.
bool Refuse(std::string* error, const std::string& why) {
  if (error) *error = why;
  return false;
}

bool HasPort(const Vessel& v, int port) {
  return port >= 0 && static_cast<size_t>(port) < v.docks.size();
}

}  // namespace

bool World::Impl::Dock(Vessel& a, int pa, Vessel& b, int pb, std::string* error) {
  if (!a.alive || !b.alive) return Refuse(error, "no such vessel");
  if (&a == &b) return Refuse(error, "a vessel cannot dock to itself");
  if (!HasPort(a, pa)) return Refuse(error, a.name + " has no docking port " + std::to_string(pa));
  if (!HasPort(b, pb)) return Refuse(error, b.name + " has no docking port " + std::to_string(pb));
  HostDock& da = *a.docks[pa];
  HostDock& db = *b.docks[pb];
  // Both ports are checked before either is written, so a refusal leaves no half-made link.
  if (da.docked) return Refuse(error, a.name + " port " + std::to_string(pa) + " is in use");
  if (db.docked) return Refuse(error, b.name + " port " + std::to_string(pb) + " is in use");
  // Docking a's port 0 to b's port 1 stores (b, 1) in a's port and (a, 0) in b's.
  da.docked = &b;
  da.dockedPort = pb;
  db.docked = &a;
  db.dockedPort = pa;
  // The link stands even when Emit returns null.
  if (Event* e = Emit(EventKind::Dock, a.name)) {
    e->number = pa;
    e->other = b.name;
    e->otherPort = pb;
  }
  return true;
}

bool World::Impl::Undock(Vessel& a, int pa, std::string* error) {
  if (!HasPort(a, pa)) return Refuse(error, a.name + " has no docking port " + std::to_string(pa));
  HostDock& da = *a.docks[pa];
  if (!da.docked) return Refuse(error, a.name + " port " + std::to_string(pa) + " is free");
  Vessel& b = *da.docked;
  // A destroyed vessel has no ports left, and a port linked elsewhere must keep its link, so b's
  // side is cleared only if it points back to a.
  if (HasPort(b, da.dockedPort)) {
    HostDock& db = *b.docks[da.dockedPort];
    if (db.docked == &a) {
      db.docked = nullptr;
      db.dockedPort = -1;
    }
  }
  da.docked = nullptr;
  da.dockedPort = -1;
  // One event covers the pair, under a's name; Destroy passes the surviving partner as a.
  if (Event* e = Emit(EventKind::Undock, a.name)) e->number = pa;
  return true;
}

}  // namespace sim
