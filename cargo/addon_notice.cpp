// The cargo manager's texts on the debug line: a set-up error while the add-on
// is installed but the manager is not set up, and a 30-second notice when the
// add-on is missing.
#include <cmath>
#include <cstdio>

#include "cargo/cargo_manager.h"

namespace {

// Where users get the cargo add-on; shown in the notice.
const char kCargoAddonDownloadSite[] = "the cargo add-on's download page";

const char kForgotDeclareSlot[] =
    "UCGO SDK ERROR: You forgot to call DeclareCargoSlot() in your code. See Doc!";
const char kForgotInit[] = "UCGO SDK ERROR: You forgot to call Init() in your code. See doc !";

// The kind-name text and the "one step further" text alternate in windows
// of 15 s (10 s and 5 s); in the last 5 s "Don't Miss" blinks (0.75 s of each
// second shown).
const double kAlternatePeriod = 15;
const double kKindNameWindow = 10;
const double kBlinkPhase = 5;
const double kBlinkShown = 0.75;

}  // namespace

void CargoManager::ShowAddonNotice(const char* kindName) {
  char* line = oapiDebugString();
  if (!line) return;
  const int size = OAPI_DEBUG_STRING_SIZE;
  if (active == 1 && setupMark != kCargoReadyMark) {
    snprintf(line, size, "%s",
             setupMark == kCargoInitialisedMark ? kForgotDeclareSlot : kForgotInit);
    return;
  }
  if (!(noticeEnd > 0)) return;
  double t = oapiGetSysTime();
  double remaining = noticeEnd - t;
  if (remaining > kBlinkPhase) {
    if (fmod(t, kAlternatePeriod) < kKindNameWindow) {
      snprintf(line, size, "%s is compatible with the UCGO cargo addon. Download at %s (%0.0f)",
               kindName ? kindName : "", kCargoAddonDownloadSite, remaining);
    } else {
      snprintf(line, size, "UCGO will push this addon one step further. (%0.0f)", remaining);
    }
  } else if (fmod(t, 1.0) < kBlinkShown) {
    snprintf(line, size, "Don't Miss the UCGO cargo addon (%0.0f)", remaining);
  } else {
    line[0] = '\0';
  }
  if (noticeEnd < t) {  // over for good: empty the line once, then leave it alone
    line[0] = '\0';
    noticeEnd = -1;
  }
}
