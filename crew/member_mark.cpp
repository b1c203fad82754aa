/*
 * Carries a crew member's age, pulse and weight in an attachment position, so 34, 70, 62 becomes
 * the point (34, 70, 62); as lookup tests just the last parent point, any point added later hides
 * it.
 */
#include "crew/member_mark.h"

#include <cstring>

#include "crew/ascii_text.h"

namespace {

// The last of at least two points towards a parent, when its id is "U-Mm".
ATTACHMENTHANDLE MemberPoint(const VESSEL& crewVessel) {
  DWORD n = crewVessel.AttachmentCount(true);
  // The count is unsigned: with no points, n - 1 would wrap round.
  if (n < 2) return nullptr;
  ATTACHMENTHANDLE last = crewVessel.GetAttachmentHandle(true, n - 1);
  const char* id = last ? crewVessel.GetAttachmentId(last) : nullptr;
  return id && std::strcmp(id, kMemberAttachmentId) == 0 ? last : nullptr;
}

}  // namespace

VECTOR3 EncodeMemberMark(int age, int pulse, int weight) {
  return _V(age, pulse, weight);
}

void AddMemberPoint(VESSEL& crewVessel, const VECTOR3& mark) {
  crewVessel.CreateAttachment(true, mark, _V(0, 0, 0), _V(0, 0, 0), kMemberAttachmentId);
}

bool HasMemberPoint(const VESSEL& crewVessel) {
  return MemberPoint(crewVessel) != nullptr;
}

bool ReadMemberMark(const VESSEL& crewVessel, int* age, int* pulse, int* weight) {
  ATTACHMENTHANDLE point = MemberPoint(crewVessel);
  if (!point) return false;
  VECTOR3 data, dir, rot;
  crewVessel.GetAttachmentParams(point, data, dir, rot);
  // Stops at the first number that fails, so earlier outputs may already be written.
  return FiniteToInt(data.x, age) && FiniteToInt(data.y, pulse) && FiniteToInt(data.z, weight);
}
