#include "floors.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace vorkel_bench {

// Per vessel: its handle by index; its interface; its class (the "UMmu"
// prefix). For a crew vessel: its name (a transfer vessel, "UMmuT", ends a
// scan wherever it stands, so the name comes before the place); its global
// position, turned into the ship's frame for the box test. Its attachments
// are read only for one inside the box (none here), so the floor reads none.
double ArrivalsFloor(OBJHANDLE ship) {
  VESSEL* s = oapiGetVesselInterface(ship);
  VECTOR3 global, own;
  oapiGetGlobalPos(ship, &global);
  s->Global2Local(global, own);
  double sink = 0;
  DWORD n = oapiGetVesselCount();
  for (DWORD i = 0; i < n; ++i) {
    OBJHANDLE h = oapiGetVesselByIndex(static_cast<int>(i));
    if (!h || h == ship) continue;
    VESSEL* v = oapiGetVesselInterface(h);
    if (!v) continue;
    const char* cls = v->GetClassNameA();
    if (!cls || std::strncmp(cls, "UMmu", 4) != 0) continue;
    const char* name = v->GetName();
    if (!name || std::strncmp(name, "UMmuT", 5) == 0) continue;
    VECTOR3 g, l;
    oapiGetGlobalPos(h, &g);
    s->Global2Local(g, l);
    sink += l.x - own.x;
  }
  return sink;
}

// Per vessel: its handle by index; its interface; its class; its count of
// parent points and, for each, its handle, status and id (a loose unit has
// a free "UCGOCG" point); for a loose unit its global position in the
// ship's frame, for the distance. Its mass and control bits are read only
// for a unit within range (none here).
double GrappleFloor(OBJHANDLE ship) {
  VESSEL* s = oapiGetVesselInterface(ship);
  VECTOR3 global, own;
  oapiGetGlobalPos(ship, &global);
  s->Global2Local(global, own);
  double sink = 0;
  for (DWORD i = 0; i < oapiGetVesselCount(); ++i) {
    OBJHANDLE h = oapiGetVesselByIndex(static_cast<int>(i));
    if (!h || h == ship) continue;
    VESSEL* v = oapiGetVesselInterface(h);
    if (!v) continue;
    const char* cls = v->GetClassNameA();
    if (!cls) continue;
    DWORD m = v->AttachmentCount(true);
    if (m == 0) continue;
    bool held = false, marked = false;
    for (DWORD k = 0; k < m; ++k) {
      ATTACHMENTHANDLE a = v->GetAttachmentHandle(true, k);
      if (v->GetAttachmentStatus(a)) held = true;
      const char* id = v->GetAttachmentId(a);
      if (id && std::strcmp(id, "UCGOCG") == 0) marked = true;
    }
    if (!marked || held) continue;
    VECTOR3 g, l;
    oapiGetGlobalPos(h, &g);
    s->Global2Local(g, l);
    sink += std::sqrt((l.x - own.x) * (l.x - own.x) + (l.y - own.y) * (l.y - own.y) +
                      (l.z - own.z) * (l.z - own.z));
  }
  return sink;
}

double ReleaseNameFloor(const char* prefix) {
  static char names[399][32];
  static bool made = false;
  if (!made) {
    for (int i = 0; i < 399; ++i) std::snprintf(names[i], sizeof names[i], "%s%02d", prefix, i + 1);
    made = true;
  }
  double found = 0;
  for (int i = 0; i < 399; ++i) found += oapiGetObjectByName(names[i]) ? 1 : 0;
  return found;
}

}  // namespace vorkel_bench
