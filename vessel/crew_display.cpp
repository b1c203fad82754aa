// What the vessel itself does with its crew: the seated figure, the crew line
// for members coming aboard, and the EVA key. The crew work is the manager's;
// the vessel turns its result codes into HUD texts.
#include "vessel/crew_display.h"

#include <cstdio>

#include "host/api.h"
#include "vessel/vorkel.h"

const char* SendOutErrorText(int result) {
  switch (result) {
    case kSendNobodyAboard:
      return "Error, no one on board, unable to EVA";
    case kSendDoorClosed:
      return "Error, airlock is closed, unable to EVA";
    case kSendDockedDoorClosed:
      return "Error, docked ship's airlock is closed, unable to transfer";
    case kSendDockedFull:
      return "Error, docked ship is already full transfer failed";
    case kSendNoSuchMember:
      return "Error, no crew by this name in ship";
    case kSendDockedNoAirlock:
      return "Error, docked ship do not use UMmu 2.0, ask author to add it";
    case kSendFailed:
      return "Misc error with UMMU install it again";
    default:
      return nullptr;  // kSendEva, kSendTransfer and unknown codes: no error text
  }
}

void Vorkel::ShowCrewFigure() {
  // The seat holds one: the figure shows while exactly one member is aboard.
  if (crew.CrewCount() == 1) SetMeshVisibilityMode(kCrewFigureMesh, MESHVIS_EXTERNAL);
}

void Vorkel::ReportArrivals() {
  const int result = crew.ProcessArrivals();
  if (result != kArrivalEva && result != kArrivalTransfer) return;
  const char* name = crew.LastArrivalName();
  crewLine.ShowFormatted(result == kArrivalEva ? "%s \"%s\" aged %i entered into our ship"
                                               : "%s \"%s\" aged %i was transfered to our ship",
                         crew.RoleOfMember(name), name, crew.AgeOfMember(name));
}

void Vorkel::SendCrewMemberOut() {
  // The name points into the roster, which SendMemberOut changes: keep a copy.
  char name[kMemberNameField];
  std::snprintf(name, sizeof name, "%s", crew.MemberNameAt(selectedMember));
  const int result = crew.SendMemberOut(name);
  if (result == kSendEva || result == kSendTransfer) {
    crewLine.ShowFormatted(result == kSendEva ? "EVA OK - %s left the ship"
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
