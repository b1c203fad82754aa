/*
 * Moves one fixed-size block of bytes between the exchange file, memory and hex text without
 * interpreting its fields. The held flag links the functions: a complete read or decode sets it,
 * and writing and encoding refuse a record without it.
 */
#include "sim/addons/transfer_record.h"

#include <cstdio>
#include <cstring>

#include "base/world_files.h"

namespace sim::addons {

const char kTransferFile[] = "config\\UMmutmpT.cfg";

namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

}  // namespace

bool ReadTransferFile(TransferRecord& out) {
  out.held = false;
  FILE* file = OpenWorldFile(kTransferFile, "rb");
  if (file == nullptr) return false;
  size_t got = std::fread(out.bytes, 1, sizeof out.bytes, file);
  std::fclose(file);
  // A short file may already have overwritten part of the bytes, so they count only while held is
  // true.
  out.held = got == sizeof out.bytes;
  return out.held;
}

bool WriteTransferFile(const TransferRecord& record) {
  // This must precede the open, since mode "wb" empties an existing file.
  if (!record.held) return false;
  FILE* file = OpenWorldFile(kTransferFile, "wb");
  if (file == nullptr) return false;
  bool ok = std::fwrite(record.bytes, 1, sizeof record.bytes, file) == sizeof record.bytes;
  // Closing comes first so the file is closed even after a short write; buffered bytes can still
  // fail here.
  return std::fclose(file) == 0 && ok;
}

void EncodeTransferRecord(const TransferRecord& record, char* text, size_t size) {
  if (text == nullptr || size == 0) return;
  text[0] = '\0';
  if (!record.held || size < kTransferRecordTextSize + 1) return;
  static const char kDigits[] = "0123456789abcdef";
  for (size_t i = 0; i < kEvaRecordSize; ++i) {
    text[2 * i] = kDigits[record.bytes[i] >> 4];
    text[2 * i + 1] = kDigits[record.bytes[i] & 0x0F];
  }
  text[kTransferRecordTextSize] = '\0';
}

bool DecodeTransferRecord(const char* text, TransferRecord& out) {
  if (text == nullptr) return false;
  unsigned char bytes[kEvaRecordSize];
  for (size_t i = 0; i < kEvaRecordSize; ++i) {
    int high = HexValue(text[2 * i]);
    // A terminating zero yields -1, so text that ends early is never read past its end. "3f" gives
    // 3 * 16 + 15 = 63.
    int low = high < 0 ? -1 : HexValue(text[2 * i + 1]);
    if (low < 0) return false;
    bytes[i] = static_cast<unsigned char>(high * 16 + low);
  }
  for (const char* p = text + kTransferRecordTextSize; *p != '\0'; ++p)
    if (!IsBlank(*p)) return false;
  std::memcpy(out.bytes, bytes, sizeof bytes);
  out.held = true;
  return true;
}

}  // namespace sim::addons
