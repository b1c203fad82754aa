// A member moving over to the ship docked at the transfer port. The member is
// handed over as a short-lived crew vessel named "UMmuT" + the receiver's name
// at the centre of the receiver's open airlock box, with the member's data in
// the transfer file and in the vessel's "U-Mm" point. The receiver finds it by
// that name (arrivals.cpp), so a name it could not recognise is never sent.
#include <cstdio>
#include <cstring>

#include "crew/airlock.h"
#include "crew/ascii_text.h"
#include "crew/crew_vessel_names.h"
#include "crew/exchange_record.h"
#include "crew/hand_over.h"

namespace {

const int kReceiverNameMax = 33;  // "UMmuT" + name must fit 38 characters whole
static_assert(kCrewPrefixLength + kReceiverNameMax == kCrewVesselNameField - 2,
              "a receiver's name fits a crew vessel name whole");

// The receiver compares the rest of the transfer vessel's name with its own
// name exactly, so that name must reach it unchanged: whole, without the
// blanks that would become "_", and without a number added to make it unique.
bool ReceiverCanRecognise(const char* receiverName) {
  if (!receiverName || receiverName[0] == '\0') return false;
  if (BoundedLength(receiverName, kReceiverNameMax + 1) > static_cast<size_t>(kReceiverNameMax)) {
    return false;
  }
  if (std::strchr(receiverName, ' ')) return false;
  char name[kCrewVesselNameField];
  FormatTransferVesselName(name, sizeof name, receiverName);
  // The transfer file and the receiver's recognition leave room for one
  // hand-over at a time.
  return oapiGetObjectByName(name) == nullptr && !HandOverInProgress();
}

}  // namespace

int AirlockRecord::CreateTransferVessel(VESSEL* docked, const char* fullName, int age,
                                        int evaSetting, int pulse, int weight, VECTOR3 rotation) {
  AirlockVectors airlock;
  int found = FindOpenCrewAirlock(*docked, &airlock);
  if (found != 1) return found;
  const char* receiverName = docked->GetName();
  if (!ReceiverCanRecognise(receiverName)) return kCreateUnrecognisable;

  // At rest beside the receiver, in the middle of its box.
  VESSELSTATUS status = CrewVesselStatus(*docked, AnnouncedBoxCentre(airlock), 0);

  char name[kCrewVesselNameField];
  FormatTransferVesselName(name, sizeof name, receiverName);

  if (!WriteTransferFile(MemberExchangeRecord(fullName, "", age, pulse, evaSetting, weight, 0))) {
    return kCreateFileFailed;
  }

  OBJHANDLE crew = LaunchCrewVessel(name, sizeof name, status, rotation, false);
  VESSEL* crewVessel = crew ? oapiGetVesselInterface(crew) : nullptr;
  const VECTOR3 mark = EncodeMemberMark(age, pulse, weight);
  if (crewVessel) AddMemberPoint(*crewVessel, mark);
  // The receiver takes only a vessel with the member's point: without it the
  // hand-over is undone, she stays aboard and nothing of it may remain.
  if (!crew || !SettleCrewVessel(crew, mark)) {
    RemoveTransferFile();
    return kCreateNotMade;
  }
  return kCreateTransfer;
}
