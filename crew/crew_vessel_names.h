// The names by which ships of the crew client know a crew vessel: its class,
// and the prefix that says what it carries. Every peer reads them exactly, so
// they are written and recognised here alone.
//
//   class    "UMmu"                   every crew vessel (variants add to it)
//   EVA      "UMmu_" + full name      blanks of the name become "_"
//   transfer "UMmuT" + receiver name  the receiver compares the rest exactly
#pragma once

#include <cstddef>
#include <cstdio>

#include "crew/ascii_text.h"

const char kCrewClassName[] = "UMmu";
const char kEvaPrefix[] = "UMmu_";
const char kTransferPrefix[] = "UMmuT";
// Every prefix has this length: the text after it is the member's or the receiver's.
const int kCrewPrefixLength = 5;
static_assert(sizeof kEvaPrefix - 1 == kCrewPrefixLength, "EVA prefix length");
static_assert(sizeof kTransferPrefix - 1 == kCrewPrefixLength, "transfer prefix length");
// Room of a crew vessel name, terminator included: at most 38 characters are
// kept, as the exchange record's name field holds them.
const int kCrewVesselNameField = 40;

// Room for the name of any other vessel read to look at its prefix: at most
// 94 characters.
const int kPeerNameField = 95;

// True for the name of a hand-over vessel, meant for whichever ship it names.
inline bool IsTransferVesselName(const char* name) {
  return StartsWithPrefix(name, kTransferPrefix);
}

// The receiver's name a hand-over vessel's name carries.
inline const char* TransferReceiverName(const char* transferVesselName) {
  return transferVesselName + kCrewPrefixLength;
}

// "UMmuT" + the receiver's name, cut to the field.
inline void FormatTransferVesselName(char* out, size_t size, const char* receiverName) {
  std::snprintf(out, size, "%s%s", kTransferPrefix, receiverName);
}

// A member's full name: role code "-" name, or the name alone without a code.
inline void FormatFullName(char* out, size_t size, const char* roleCode, const char* name) {
  if (roleCode[0] != '\0') {
    std::snprintf(out, size, "%s-%s", roleCode, name);
  } else {
    std::snprintf(out, size, "%s", name);
  }
}

// "UMmu_" + the member's full name, cut to the field; blanks are kept (the
// vessel made from it turns them into "_").
inline void FormatEvaVesselName(char* out, size_t size, const char* fullName) {
  std::snprintf(out, size, "%s%s", kEvaPrefix, fullName);
}
