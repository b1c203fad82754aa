// When the host may have changed the vessel list behind the module's back,
// module-wide. The host carries deletions out between its phases of a frame
// (the focus vessel's keys, every vessel's post-step), never inside one; a
// deleted vessel's handle may then go to a vessel made later. So what the
// module learnt of the list (which names are taken) holds only within one
// phase at one simulation time: a moment. Within a moment the list only
// grows, which its count shows; a deletion the module asks for itself ends
// the moment at once, for a host that carries it out at once.
#pragma once

#include "host/api.h"

// The host's phase the module is called in.
enum class FramePhase { Unknown, Keys, PostSteps };

struct VesselListMoment {
  double time;          // simulation time, s
  unsigned long epoch;  // phase changes and module deletions counted so far
};

struct VesselListWatch {
  FramePhase phase;     // the phase the module was last called in
  unsigned long epoch;  // grows with every phase change and module deletion
};

// The one watch of this module (one per loaded module, zero at load).
inline VesselListWatch& ListWatch() {
  static VesselListWatch watch;
  return watch;
}

// Every callback of the frame's phases says so first.
inline void EnterFramePhase(FramePhase phase) {
  VesselListWatch& w = ListWatch();
  if (w.phase == phase) return;
  w.phase = phase;
  ++w.epoch;
}

// The module asked the host to delete a vessel.
inline void NoteModuleDeletion() {
  ++ListWatch().epoch;
}

inline VesselListMoment CurrentListMoment() {
  return VesselListMoment{oapiGetSimTime(), ListWatch().epoch};
}

inline bool IsCurrentListMoment(const VesselListMoment& m) {
  VesselListMoment now = CurrentListMoment();
  return now.time == m.time && now.epoch == m.epoch;
}
