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

const int kExchangeRecordSize = 104;
const int kExchangeTextField = 40;
const char kEvaExchangeFile[] = "config\\UMmutmp.cfg";
const char kTransferExchangeFile[] = "config\\UMmutmpT.cfg";

struct CrewExchangeRecord {
  char name[kExchangeTextField];  // at most 38 characters
  char mesh[kExchangeTextField];  // at most 38 characters
  int32_t age;                    // years
  int32_t pulse;
  int32_t evaSetting;
  int32_t weight;    // kg
  int32_t reserved;  // 0
  int32_t tail;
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
