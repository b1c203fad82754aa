#include "restart_events.h"

namespace conservation {

void KeepRestartEquivalent(RunConfig& config) {
  config.faultKinds.clear();
  config.productions = false;
  config.reloads = true;
  config.events = kAllEvents;
  config.createShips = false;
  config.sameUnitEdits = true;
}

DriverEvent HalfwayReload(const std::vector<DriverEvent>& played, int step) {
  // Every reload and every load of a kept save puts both add-ons back first;
  // a reload of a way that takes one away leaves it away until the next.
  int missing = kReloadPlain;
  for (const DriverEvent& e : played) {
    if (e.step >= step) break;
    if (e.kind == DriverEvent::Load) missing = kReloadPlain;
    if (e.kind != DriverEvent::Reload) continue;
    bool addonGone = e.variant == kReloadNoCrewAddon || e.variant == kReloadNoCargoAddon;
    missing = addonGone ? e.variant : kReloadPlain;
  }
  DriverEvent reload;
  reload.step = step;
  reload.kind = DriverEvent::Reload;
  reload.a = "Halfway.scn";
  reload.variant = missing;
  return reload;
}

}  // namespace conservation
