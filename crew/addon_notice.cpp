// The crew client's notice in the simulator's debug line: a lasting error
// while the set-up is incomplete through a fault of the code, or a notice of
// 20 s of system time when the crew add-on is missing or older than 2.0.
#include <cmath>
#include <cstdio>

#include "crew/crew_manager.h"

namespace {

// Where users get the crew add-on; shown in the download request.
const char kCrewAddonDownloadSite[] = "<crew add-on download site>";

const char kErrorText[] = "%s ERROR UMMU 2.0 not properly initialised in your code.";
const char kTableFullText[] =
    "%s ERROR UMMU 2.0 not initialised: all 100 airlock records are in use.";
const char kDownloadText[] = "%s require UMMU ver 2.0 or higher. Download at %s (%0.0f)";
const char kOutdatedText[] = "Your version of UMMU is outdated (%0.0f)";
const char kAdvertText[] = "UMMU 2.0 will push this addon one step further. (%0.0f)";
const char kDontMissText[] = "Don't Miss UMMU 2.0 (%0.0f)";

const double kWindow = 15;       // s: the download request, then the second text
const double kRequestPart = 10;  // s of each window showing the download request
const double kBlinkFrom = 5;     // s left when the last text starts to blink
const double kBlinkOn = 0.75;    // s shown of every second while blinking

}  // namespace

void CrewManager::ShowAddonNotice(const char* shipName) {
  char* line = oapiDebugString();
  if (!line) return;
  const char* ship = shipName ? shipName : "";
  bool missingAddon = setupFault == kSetupFaultMissingAddon;
  if (setupState != kCrewSetUpWorking && !missingAddon) {
    std::snprintf(line, OAPI_DEBUG_STRING_SIZE,
                  setupFault == kSetupFaultTableFull ? kTableFullText : kErrorText, ship);
    return;
  }
  if (!(noticeUntil > 0)) return;
  double t = oapiGetSysTime();
  double left = noticeUntil - t;
  // Shown as whole seconds of a single-precision value.
  double shown = static_cast<float>(left);
  // A missing add-on is advertised; an old one is called outdated.
  const char* second = missingAddon ? kAdvertText : kOutdatedText;
  const char* blinking = missingAddon ? kDontMissText : kOutdatedText;
  if (left > kBlinkFrom) {
    if (std::fmod(t, kWindow) < kRequestPart) {
      std::snprintf(line, OAPI_DEBUG_STRING_SIZE, kDownloadText, ship, kCrewAddonDownloadSite,
                    shown);
    } else {
      std::snprintf(line, OAPI_DEBUG_STRING_SIZE, second, shown);
    }
  } else if (std::fmod(t, 1.0) < kBlinkOn) {
    std::snprintf(line, OAPI_DEBUG_STRING_SIZE, blinking, shown);
  } else {
    line[0] = '\0';
  }
  if (noticeUntil < t) {
    line[0] = '\0';
    noticeUntil = -1;
  }
}
