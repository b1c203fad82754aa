// The member's point of a crew vessel: what a receiving ship reads to take the
// member aboard. It is the vessel's last point towards a parent, of at least
// two, with id "U-Mm"; its position carries the member:
//
//   position (age in years, pulse, weight in kg)
//
// Like the airlock's vectors these are data carriers, never geometry.
#pragma once

#include "host/api.h"

const char kMemberAttachmentId[] = "U-Mm";

// The member's numbers as the point's position carries them.
VECTOR3 EncodeMemberMark(int age, int pulse, int weight);

// Gives `crewVessel` the member's point carrying `mark` (EncodeMemberMark).
void AddMemberPoint(VESSEL& crewVessel, const VECTOR3& mark);

// True when a crew vessel carries the member's point.
bool HasMemberPoint(const VESSEL& crewVessel);

// The member a crew vessel carries. False when it has no member's point or
// any of its numbers is not finite: a peer's unreadable numbers are no member.
bool ReadMemberMark(const VESSEL& crewVessel, int* age, int* pulse, int* weight);
