#include "sim/addons/builtin_classes.h"

#include <new>

#include "sim/addons/crew_vessel.h"

namespace sim::addons {
namespace {

// Class names are matched as the simulator finds class files: letter case
// ignored (ASCII).
bool SameClassName(const char* a, const char* b) {
  for (;; ++a, ++b) {
    unsigned char ca = static_cast<unsigned char>(*a), cb = static_cast<unsigned char>(*b);
    if (ca >= 'A' && ca <= 'Z') ca = ca - 'A' + 'a';
    if (cb >= 'A' && cb <= 'Z') cb = cb - 'A' + 'a';
    if (ca != cb) return false;
    if (ca == '\0') return true;
  }
}

}  // namespace

VESSEL2* CreateBuiltinVessel(const char* className, OBJHANDLE handle, int flightModel) {
  if (className == nullptr) return nullptr;
  if (SameClassName(className, kCrewClassName)) {
    return new (std::nothrow) CrewVessel(handle, flightModel);
  }
  return nullptr;
}

}  // namespace sim::addons
