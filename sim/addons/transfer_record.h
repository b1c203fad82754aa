// The member record of a hand-over between docked ships, as the transfer
// vessel keeps it. The sender writes the 104-byte exchange record to
// "config\UMmutmpT.cfg" just before it creates the transfer vessel; the
// receiver reads the file and deletes it when it takes the member. A world
// saved in between must bring the file back on reload, or the receiver finds
// a transfer vessel without its member: so the vessel keeps the record, byte
// for byte, and its saved state carries it as one line of hex digits.
#pragma once

#include <cstddef>

#include "sim/addons/eva_record.h"

namespace sim::addons {

// Simulator name of the transfer exchange file.
extern const char kTransferFile[];  // "config\\UMmutmpT.cfg"

// Characters of a record written as hex digits, two a byte.
const size_t kTransferRecordTextSize = 2 * kEvaRecordSize;

struct TransferRecord {
  unsigned char bytes[kEvaRecordSize];  // as the sender wrote them
  bool held = false;                    // false: no record (none could be read)
};

// Reads the first kEvaRecordSize bytes of the transfer file. False, with
// `out.held` false, when the file cannot be opened or is shorter.
bool ReadTransferFile(TransferRecord& out);
// Writes the record to the transfer file as the sender does (mode "wb", one
// block). False when nothing is held or the file cannot be written.
bool WriteTransferFile(const TransferRecord& record);

// The record as lower-case hex digits into `text` (at least
// kTransferRecordTextSize + 1 bytes); empty when nothing is held.
void EncodeTransferRecord(const TransferRecord& record, char* text, size_t size);
// Reads exactly kTransferRecordTextSize hex digits (either case) followed by
// nothing but blanks. False, and `out` untouched, for anything else.
bool DecodeTransferRecord(const char* text, TransferRecord& out);

}  // namespace sim::addons
