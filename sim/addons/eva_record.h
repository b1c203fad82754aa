// The EVA exchange record as the crew vessel class reads it. A ship sending a
// member out writes the record to "config\UMmutmp.cfg" just before it creates
// the crew vessel; the new vessel takes its member's mesh, age, pulse and
// weight from it when the record names it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace sim::addons {

// Size of the record in the file, bytes. Integers are little-endian. The
// layout is the crew add-on's own, kept apart from the module's
// crew/exchange_record.h on purpose: the stand-in is an independent peer,
// and a mistake in one copy must show against the other.
const size_t kEvaRecordSize = 104;

// Field offsets in the record.
const size_t kEvaNameOffset = 0;    // char[40], terminated
const size_t kEvaMeshOffset = 40;   // char[40], terminated
const size_t kEvaAgeOffset = 80;    // int32, years
const size_t kEvaPulseOffset = 84;  // int32
const size_t kEvaSettingOffset = 88;
const size_t kEvaWeightOffset = 92;  // int32, kg
const size_t kEvaReservedOffset = 96;
const size_t kEvaTailOffset = 100;

// Width of each text field, its terminator included.
const size_t kEvaTextSize = 40;

struct EvaRecord {
  char name[kEvaTextSize];  // "UMmu_" + the member's full name, spaces kept
  char mesh[kEvaTextSize];  // mesh name of the crew vessel; may be empty
  int32_t age;              // years
  int32_t pulse;            // beats per minute
  int32_t evaSetting;       // the sender's EVA setting; not used by the vessel
  int32_t weight;           // kg
  int32_t reserved;         // 0
  int32_t tail;             // sender's tail value; not used by the vessel
};

// Decodes a record from `size` bytes. False, with `out` zeroed, unless at
// least kEvaRecordSize bytes are given. Text fields end at their first zero
// byte and at the latest after 39 characters.
bool DecodeEvaRecord(const unsigned char* bytes, size_t size, EvaRecord& out);

// Reads the record from the file `fileName` (a simulator name such as
// "config\\UMmutmp.cfg"). False, with `out` zeroed, when the file cannot be
// opened or holds fewer than kEvaRecordSize bytes.
bool ReadEvaRecord(const char* fileName, EvaRecord& out);

// False only when the file `fileName` is surely not there, known without
// opening it or listing its folder: its folder has the stamp it had at the
// last look, a look made after the folder had stood still for two seconds
// (a folder's time changes whenever an entry is made, removed or renamed in
// it), and the file was not there then. So a crew vessel that carries no
// EVA record opens no file.
bool EvaFileMayBeThere(const char* fileName);

// True when the record's name, with every space turned into '_', is the
// vessel's name, or the vessel's name without a trailing number of 1 to 399
// that made it unique ("UMmu_Ann_Lee1" for the record name "UMmu_Ann Lee").
bool EvaRecordNames(const EvaRecord& record, const char* vesselName);

}  // namespace sim::addons
