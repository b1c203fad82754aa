// VESSEL2: the base callbacks, the host's default behaviour for a vessel
// that does not override them (generic vessels use all of them).
#include "host/api.h"

VESSEL2::VESSEL2(OBJHANDLE hVessel, int fmodel) : VESSEL(hVessel, fmodel) {}
VESSEL2::~VESSEL2() = default;

void VESSEL2::clbkSetClassCaps(HostConfig* /*cfg*/) {}

// Every line of the block goes to the host's parser of the standard lines.
void VESSEL2::clbkLoadStateEx(FILEHANDLE scn, void* status) {
  char* line = nullptr;
  while (oapiReadScenario_nextline(scn, line)) ParseScenarioLineEx(line, status);
}

void VESSEL2::clbkPostStep(double /*simt*/, double /*simdt*/, double /*mjd*/) {}
void VESSEL2::clbkVisualCreated(VISHANDLE /*vis*/, int /*refcount*/) {}
void VESSEL2::clbkDrawHUD(int /*mode*/, const HUDPAINTSPEC* /*hps*/, HDC /*hDC*/) {}
int VESSEL2::clbkConsumeBufferedKey(DWORD /*key*/, bool /*down*/, char* /*kstate*/) {
  return 0;
}
bool VESSEL2::clbkLoadGenericCockpit() {
  return true;
}
bool VESSEL2::clbkLoadPanel(int /*id*/) {
  return false;
}
bool VESSEL2::clbkLoadVC(int /*id*/) {
  return false;
}
