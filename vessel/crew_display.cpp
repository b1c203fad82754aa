// What the vessel itself does with its crew: the seated figure, the crew line
// for members coming aboard, and the EVA key. The crew work is the manager's;
// the vessel turns its result codes into HUD texts.
#include "vessel/crew_display.h"

#include <cstdio>

#include "host/api.h"
#include "vessel/vorkel.h"

namespace {

const UINT kCrewFigureMesh = 1;

// ProcessArrivals results.
const int kEnteredFromEva = 1;
const int kTransferredIn = 2;

// SendMemberOut results.
const int kLeftOnEva = 1;
const int kTransferredOut = 2;

// Room for a member name as the roster keeps it (40 bytes with terminator).
const int kNameSize = 40;

}  // namespace

const char* SendOutErrorText(int result) {
  switch (result) {
    case 0:
      return "Error, no one on board, unable to EVA";
    case -1:
      return "Error, airlock is closed, unable to EVA";
    case -2:
      return "Error, docked ship's airlock is closed, unable to transfer";
    case -3:
      return "Error, docked ship is already full transfer failed";
    case -4:
      return "Error, no crew by this name in ship";
    case -5:
      return "Error, docked ship do not use UMmu 2.0, ask author to add it";
    case -6:
      return "Misc error with UMMU install it again";
    default:
      return nullptr;  // no message
  }
}

void Vorkel::ShowCrewFigure() {
  // The seat holds one: the figure shows while exactly one member is aboard.
  if (crew.CrewCount() == 1) SetMeshVisibilityMode(kCrewFigureMesh, MESHVIS_EXTERNAL);
}

void Vorkel::ReportArrivals() {
  const int result = crew.ProcessArrivals();
  if (result != kEnteredFromEva && result != kTransferredIn) return;
  const char* name = crew.LastArrivalName();
  crewLine.ShowFormatted(result == kEnteredFromEva ? "%s \"%s\" aged %i entered into our ship"
                                                   : "%s \"%s\" aged %i was transfered to our ship",
                         crew.RoleOfMember(name), name, crew.AgeOfMember(name));
}

void Vorkel::SendCrewMemberOut() {
  // The name points into the roster, which SendMemberOut changes: keep a copy.
  char name[kNameSize];
  std::snprintf(name, sizeof name, "%s", crew.MemberNameAt(selectedMember));
  const int result = crew.SendMemberOut(name);
  if (result == kLeftOnEva || result == kTransferredOut) {
    crewLine.ShowFormatted(result == kLeftOnEva ? "EVA OK - %s left the ship"
                                                : "Transfer to docked ship Ok - %s transfered",
                           crew.LastDepartureName());
    selectedMember = 0;
    // Nobody left in the seat: hide the figure, whichever way the member left.
    if (crew.CrewCount() == 0) SetMeshVisibilityMode(kCrewFigureMesh, MESHVIS_NEVER);
    return;
  }
  const char* text = SendOutErrorText(result);
  if (text != nullptr) crewLine.Show(text);
}
