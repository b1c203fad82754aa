/*
 * Turns a crew member's record into its fixed 104-byte image and back, and writes, reads and
 * removes the files that hold it. Each number is stored byte by byte at a named offset, so neither
 * the struct's layout nor the machine's byte order reaches the file. Writing encodes the whole
 * image before the file is opened; reading runs the other way and decodes only a complete image.
 */
#include "crew/exchange_record.h"

#include <cstdio>
#include <cstring>

#include "base/world_files.h"
#include "crew/crew_vessel_names.h"

namespace {

const int kNameOffset = 0;
const int kMeshOffset = 40;
const int kAgeOffset = 80;
const int kPulseOffset = 84;
const int kEvaSettingOffset = 88;
const int kWeightOffset = 92;
const int kReservedOffset = 96;
const int kTailOffset = 100;
static_assert(kTailOffset + 4 == kExchangeRecordSize, "the tail ends the record");
static_assert(kMeshOffset == kNameOffset + kExchangeTextField, "mesh follows the name");
static_assert(kAgeOffset == kMeshOffset + kExchangeTextField, "numbers follow the texts");
static_assert(sizeof(CrewExchangeRecord) == kExchangeRecordSize, "the record has no padding");

void PutInt32(unsigned char* at, int32_t value) {
  // Shifting the unsigned form is well defined for negative values too: 300 is stored as 2C 01 00
  // 00, -1 as FF FF FF FF.
  uint32_t u = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) at[i] = static_cast<unsigned char>(u >> (8 * i));
}

int32_t GetInt32(const unsigned char* at) {
  uint32_t u = 0;
  for (int i = 0; i < 4; ++i) u |= static_cast<uint32_t>(at[i]) << (8 * i);
  return static_cast<int32_t>(u);
}

void PutText(unsigned char* at, const char* text) {
  // Takes at most 39 characters, so the last byte of the field keeps the zero that
  // EncodeExchangeRecord put there, even for a text without a terminator.
  size_t n = 0;
  while (n < kExchangeTextField - 1 && text[n] != '\0') ++n;
  std::memcpy(at, text, n);  // the rest of the field stays zero
}

void GetText(const unsigned char* at, char* text) {
  std::memcpy(text, at, kExchangeTextField);
  text[kExchangeTextField - 1] = '\0';
}

}  // namespace

void EncodeExchangeRecord(const CrewExchangeRecord& record,
                          unsigned char out[kExchangeRecordSize]) {
  std::memset(out, 0, kExchangeRecordSize);
  PutText(out + kNameOffset, record.name);
  PutText(out + kMeshOffset, record.mesh);
  PutInt32(out + kAgeOffset, record.age);
  PutInt32(out + kPulseOffset, record.pulse);
  PutInt32(out + kEvaSettingOffset, record.evaSetting);
  PutInt32(out + kWeightOffset, record.weight);
  PutInt32(out + kReservedOffset, record.reserved);
  PutInt32(out + kTailOffset, record.tail);
}

void DecodeExchangeRecord(const unsigned char in[kExchangeRecordSize], CrewExchangeRecord* record) {
  GetText(in + kNameOffset, record->name);
  GetText(in + kMeshOffset, record->mesh);
  record->age = GetInt32(in + kAgeOffset);
  record->pulse = GetInt32(in + kPulseOffset);
  record->evaSetting = GetInt32(in + kEvaSettingOffset);
  record->weight = GetInt32(in + kWeightOffset);
  record->reserved = GetInt32(in + kReservedOffset);
  record->tail = GetInt32(in + kTailOffset);
}

bool WriteExchangeFile(const char* fileName, const CrewExchangeRecord& record) {
  unsigned char bytes[kExchangeRecordSize];
  EncodeExchangeRecord(record, bytes);
  FILE* file = OpenWorldFile(fileName, "wb");
  if (!file) return false;
  size_t written = std::fwrite(bytes, 1, sizeof bytes, file);
  // Buffered bytes may leave the program only at the close, so a failure there counts as a failed
  // write; the file is closed after a short write too.
  bool closed = std::fclose(file) == 0;
  return written == sizeof bytes && closed;
}

bool ReadExchangeFile(const char* fileName, CrewExchangeRecord* record) {
  // Cleared before anything can fail, so a caller never finds a former member's values after
  // false.
  std::memset(record, 0, sizeof *record);
  unsigned char bytes[kExchangeRecordSize] = {0};
  FILE* file = OpenWorldFile(fileName, "rb");
  if (!file) return false;
  size_t got = std::fread(bytes, 1, sizeof bytes, file);
  std::fclose(file);
  if (got != sizeof bytes) return false;
  DecodeExchangeRecord(bytes, record);
  return true;
}

CrewExchangeRecord MemberExchangeRecord(const char* fullName, const char* mesh, int age, int pulse,
                                        int evaSetting, int weight, int tail) {
  CrewExchangeRecord record;
  std::memset(&record, 0, sizeof record);
  FormatEvaVesselName(record.name, sizeof record.name - 1, fullName);
  // A size of 39 for the 40-byte field leaves at most 38 characters plus the terminator.
  std::snprintf(record.mesh, sizeof record.mesh - 1, "%s", mesh ? mesh : "");
  record.age = age;
  record.pulse = pulse;
  record.evaSetting = evaSetting;
  record.weight = weight;
  record.reserved = 0;
  record.tail = tail;
  return record;
}

bool WriteEvaFile(const CrewExchangeRecord& record) {
  return WriteExchangeFile(kEvaExchangeFile, record);
}

bool WriteTransferFile(const CrewExchangeRecord& record) {
  // Removal is also tried after a failed opening, since an earlier member's file could otherwise
  // be read as the new one.
  if (WriteExchangeFile(kTransferExchangeFile, record)) return true;
  RemoveTransferFile();
  return false;
}

bool ReadTransferFile(CrewExchangeRecord* record) {
  return ReadExchangeFile(kTransferExchangeFile, record);
}

void RemoveTransferFile() {
  RemoveWorldFile(kTransferExchangeFile);
}
