// The vessels this module has taken in the current step: cargo units
// grappled aboard and crew vessels whose member came aboard. The host carries
// a deletion out only at the end of the step, so until then the vessel still
// stands in the vessel list. Every search of the module that takes vessels
// skips those it has already asked the host to delete, so that one unit or
// one member never comes aboard twice, whatever else happens in the step:
// several keys, several ships scanning the same crew vessel.
//
// The log is module-wide: cargo and crew searches consult the same one. It
// needs no clean-up between worlds or steps: an entry lives until the
// simulation time has moved on twice (so past the step whose end carried the
// deletion out, whether it was asked for by a key, delivered before the clock
// moves, or by a post-step, after).
//
// A host may give a deleted vessel's handle to the next vessel created, so
// within that time the handle may already name somebody else. An entry
// therefore holds the vessel's name too and counts only while the handle
// still names a vessel of that name, and a vessel this module creates is
// never one it took: its handle's entries go at once.
#pragma once

#include <cstring>

#include "base/vessel_list_moment.h"
#include "host/api.h"

// Entries of the log. A step that would take more vessels than this in a row
// takes the rest in a later step: no deletion is ever asked for unlogged.
const int kTakenLogSize = 1024;
// Room for a taken vessel's name, terminator included. Longer names are kept
// cut: two vessels that differ only beyond it count as the same one, which
// at worst leaves a new vessel alone until the entry is gone.
const int kTakenNameSize = 64;

struct TakenVesselLog {
  OBJHANDLE vessel[kTakenLogSize];           // null for a free entry
  char name[kTakenLogSize][kTakenNameSize];  // the vessel's name when it was taken
  double stamp[kTakenLogSize];               // simulation time when the deletion was asked for, s
  int used;                                  // entries from 0 to used - 1 may be taken
  double currentTime;                        // the latest simulation time the log saw
  double previousTime;                       // the one before it; older entries are stale
  bool seen;                                 // false until the log saw a time
};

// The one log of this module (one per loaded module, zero at load); it lives
// with the base's other module-wide state (base/module_state.cpp).
extern TakenVesselLog gTakenVesselLog;
inline TakenVesselLog& TakenVessels() {
  return gTakenVesselLog;
}

// Forgets entries of deletions carried out at least one step ago.
inline void AgeTakenVessels(TakenVesselLog& log) {
  double now = oapiGetSimTime();
  if (log.seen && now == log.currentTime) return;
  log.previousTime = log.seen ? log.currentTime : now;
  log.currentTime = now;
  log.seen = true;
  int kept = 0;
  for (int i = 0; i < log.used; ++i) {
    if (!log.vessel[i]) continue;
    if (log.stamp[i] != log.currentTime && log.stamp[i] != log.previousTime) continue;
    log.vessel[kept] = log.vessel[i];
    if (kept != i) std::memcpy(log.name[kept], log.name[i], kTakenNameSize);
    log.stamp[kept] = log.stamp[i];
    ++kept;
  }
  for (int i = kept; i < log.used; ++i) log.vessel[i] = nullptr;
  log.used = kept;
}

// True when this module asked the host to delete `vessel` in this step.
inline bool IsTakenVessel(OBJHANDLE vessel) {
  TakenVesselLog& log = TakenVessels();
  // The usual case, asked for every vessel of every scan: nothing taken.
  if (!vessel || log.used == 0) return false;
  // An empty log has nothing to age: the next deletion ages it before it
  // logs, with the same outcome. Scans over many vessels stay cheap.
  if (log.used == 0) return false;
  AgeTakenVessels(log);
  char name[kTakenNameSize];
  bool named = false;
  for (int i = 0; i < log.used; ++i) {
    if (log.vessel[i] != vessel) continue;
    if (!named) {
      name[0] = '\0';
      oapiGetObjectName(vessel, name, kTakenNameSize);
      name[kTakenNameSize - 1] = '\0';
      named = true;
    }
    // The same handle under another name: a vessel made since, not the one taken.
    if (std::strcmp(log.name[i], name) == 0) return true;
  }
  return false;
}

// A vessel this module has just created: whatever handle the host gave it,
// it was not taken. Every creation of the module reports its new handle here.
inline void NoteCreatedVessel(OBJHANDLE vessel) {
  TakenVesselLog& log = TakenVessels();
  if (!vessel || log.used == 0) return;
  for (int i = 0; i < log.used; ++i) {
    if (log.vessel[i] == vessel) log.vessel[i] = nullptr;
  }
}

// Asks the host to delete a vessel the module takes, and logs it. False when
// the host refused, or when the log is full and so nothing was asked for:
// then the vessel stays where it is and the caller takes nothing.
inline bool DeleteTakenVessel(OBJHANDLE vessel) {
  if (!vessel) return false;
  TakenVesselLog& log = TakenVessels();
  AgeTakenVessels(log);
  if (log.used >= kTakenLogSize) return false;
  char* name = log.name[log.used];
  name[0] = '\0';
  oapiGetObjectName(vessel, name, kTakenNameSize);
  name[kTakenNameSize - 1] = '\0';
  if (!oapiDeleteVessel(vessel, nullptr)) return false;
  NoteModuleDeletion();
  log.vessel[log.used] = vessel;
  log.stamp[log.used] = log.currentTime;
  ++log.used;
  return true;
}
