#include "app/vorkel_vessel.h"

#include "base/ascii_case.h"
#include "sim/module_loader.h"

namespace app {

namespace {

const char kModuleName[] = "Vorkel";  // as a class file's Module names it

}  // namespace

bool IsVorkelVessel(const sim::Vessel& v) {
  return v.module && EqualNoCase(v.module->name.c_str(), kModuleName);
}

}  // namespace app
