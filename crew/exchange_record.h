// The 104-byte record of both crew exchange files: "config\UMmutmp.cfg", read
// by the crew add-on's vessel made on EVA, and "config\UMmutmpT.cfg", read and
// deleted by the ship that receives a transfer. Integers are little-endian at
// fixed offsets, whatever the machine:
//
//   0  name[40]   "UMmu_" + full name, spaces kept, terminated
//   40 mesh[40]   crew vessel mesh, terminated (empty on transfer)
//   80 age        84 pulse      88 evaSetting
//   92 weight     96 reserved 0 100 tail
#pragma once

#include <cstdint>

const int kExchangeTextField = 40;
const int kExchangeRecordSize = 2 * kExchangeTextField + 6 * 4;
static_assert(kExchangeRecordSize == 104, "two text fields and six 32-bit integers");
const char kEvaExchangeFile[] = "config\\UMmutmp.cfg";
const char kTransferExchangeFile[] = "config\\UMmutmpT.cfg";
// The tail this client writes: 0. The field keeps its place because the
// readers of both files, the crew add-on's vessels and other ships' clients,
// take the record at its full 104 bytes.
const int32_t kExchangeTail = 0;

struct CrewExchangeRecord {
  char name[kExchangeTextField];  // at most 38 characters
  char mesh[kExchangeTextField];  // at most 38 characters
  int32_t age;                    // years
  int32_t pulse;
  int32_t evaSetting;
  int32_t weight;    // kg
  int32_t reserved;  // 0
  int32_t tail;      // kExchangeTail when written here; not used when read
};

void EncodeExchangeRecord(const CrewExchangeRecord& record, unsigned char out[kExchangeRecordSize]);
// The name and mesh are ended at their last byte whatever the bytes hold.
void DecodeExchangeRecord(const unsigned char in[kExchangeRecordSize], CrewExchangeRecord* record);

// Writes the record in one block with mode "wb". True only when all 104 bytes
// reached the file and it closed cleanly.
bool WriteExchangeFile(const char* fileName, const CrewExchangeRecord& record);

// Reads one whole record. False, with `record` zeroed, when the file cannot be
// opened or holds fewer than 104 bytes.
bool ReadExchangeFile(const char* fileName, CrewExchangeRecord* record);

// The record of a member leaving: name "UMmu_" + full name (at most 38
// characters), mesh (empty for none), reserved 0.
CrewExchangeRecord MemberExchangeRecord(const char* fullName, const char* mesh, int age, int pulse,
                                        int evaSetting, int weight, int tail);

// The EVA file, read by the crew vessel being made: written before it is.
bool WriteEvaFile(const CrewExchangeRecord& record);

// The transfer file names the member of the one hand-over under way. It is
// written when she is handed over and removed once the hand-over is over:
// when the receiver takes her aboard, when the hand-over is undone, or when
// she leaves it on EVA. A torn write is removed at once, so that it is never
// taken for a member; a file missing or short is never read as one.
bool WriteTransferFile(const CrewExchangeRecord& record);
bool ReadTransferFile(CrewExchangeRecord* record);
void RemoveTransferFile();
