// oapi functions of the session: time, debug line, random numbers, meshes,
// visuals and cockpit settings.
#include "host/api.h"
#include "sim/world_impl.h"

namespace {

sim::World::Impl* W() {
  return sim::CurrentWorld();
}

}  // namespace

double oapiGetSimTime() {
  sim::World::Impl* w = W();
  return w ? w->SimTime() : 0;
}

double oapiGetSimStep() {
  sim::World::Impl* w = W();
  return w ? w->simStep : 0;
}

double oapiGetSysTime() {
  sim::World* w = sim::World::Current();
  return w ? w->SysTime() : 0;
}

// Without a world the line is a scratch buffer nobody reads.
char* oapiDebugString() {
  static char scratch[OAPI_DEBUG_STRING_SIZE];
  sim::World::Impl* w = W();
  if (w) return w->debug;
  scratch[0] = 0;
  return scratch;
}

// Uniform in [0, 1], from the world's generator seeded by its configuration.
double oapiRand() {
  sim::World::Impl* w = W();
  if (!w) return 0;
  return static_cast<double>(w->rng()) / static_cast<double>(std::mt19937::max());
}

MESHHANDLE oapiLoadMesh(const char* fname) {
  sim::World::Impl* w = W();
  if (!w || !fname) return nullptr;
  if (w->ConsumeFault(sim::FaultKind::Mesh, fname)) return nullptr;
  return w->LoadMesh(fname);
}

// Points at the vessel's visual handle (null until its visual exists). For
// any other handle, at a null handle.
VISHANDLE* oapiObjectVisualPtr(OBJHANDLE hObject) {
  static VISHANDLE none;
  none = nullptr;
  sim::World::Impl* w = W();
  sim::Vessel* v = w ? w->LiveVessel(hObject) : nullptr;
  return v ? &v->visual : &none;
}

void oapiSetDefNavDisplay(int mode) {
  if (sim::World::Impl* w = W()) w->defNavDisplay = mode;
}

void oapiSetDefRCSDisplay(int mode) {
  if (sim::World::Impl* w = W()) w->defRcsDisplay = mode;
}

void oapiVCRegisterHUD(const VCHUDSPEC* hud) {
  sim::World::Impl* w = W();
  if (!w) return;
  w->vcHudRegistered = hud != nullptr;
  if (hud) w->vcHud = *hud;
}

void oapiOpenMFD(int mode, int mfd) {
  sim::World::Impl* w = W();
  if (w && mfd >= 0 && mfd < 2) w->mfdMode[mfd] = mode;
}
