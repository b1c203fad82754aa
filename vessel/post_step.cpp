// The vessel's time step. The order of the stages is fixed: the status text
// shows the level from before the refill, production sees this step's whole
// second, and the notices come last so that the crew notice decides the debug
// line of the step.
#include "base/vessel_list_moment.h"
#include "host/api.h"
#include "vessel/vorkel.h"
#include "vessel/whole_seconds.h"

namespace {

// Kind names that the managers put into their add-on notices.
const char kCargoNoticeName[] = "Vorkel Ucgo";
const char kCrewNoticeName[] = "Halvex Miner MkI";

}  // namespace

void Vorkel::clbkPostStep(double simt, double simdt, double /*mjd*/) {
  EnterFramePhase(FramePhase::PostSteps);
  ShowStatus();
  ShowCrewFigure();
  RefillTank(simdt);
  stepTime = WholeSeconds(simt);
  stepSeen = true;
  spawnInterval = spawnTime;
  RunAutospawn(simt);
  ReleaseDueCargo();
  cargo.ShowAddonNotice(kCargoNoticeName);
  ReportArrivals();
  crew.ShowAddonNotice(kCrewNoticeName);
}
