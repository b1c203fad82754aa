#include "sim/addons/eva_record.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/world_files.h"
#include "sim/class_file.h"

namespace sim::addons {
namespace {

// Copies the text field at `field` (kEvaTextSize bytes) into `out`, ending it
// at its first zero byte or after kEvaTextSize - 1 characters.
void DecodeText(const unsigned char* field, char* out) {
  size_t n = 0;
  while (n < kEvaTextSize - 1 && field[n] != 0) {
    out[n] = static_cast<char>(field[n]);
    ++n;
  }
  out[n] = '\0';
}

int32_t DecodeInt32(const unsigned char* field) {
  uint32_t u = static_cast<uint32_t>(field[0]) | (static_cast<uint32_t>(field[1]) << 8) |
               (static_cast<uint32_t>(field[2]) << 16) | (static_cast<uint32_t>(field[3]) << 24);
  int64_t v = u;
  if (v > INT32_MAX) v -= INT64_C(0x100000000);
  return static_cast<int32_t>(v);
}

// Length of the uniquifying number at the end of `name`: 1 to 3 digits
// forming 1 to 399 without a leading zero, as senders append them; 0 if none.
size_t UniqueSuffixLength(const char* name, size_t length, size_t digits) {
  if (digits == 0 || digits > 3 || length <= digits) return 0;
  const char* suffix = name + length - digits;
  if (suffix[0] < '1' || suffix[0] > '9') return 0;
  int value = 0;
  for (size_t i = 0; i < digits; ++i) {
    if (suffix[i] < '0' || suffix[i] > '9') return 0;
    value = value * 10 + (suffix[i] - '0');
  }
  return value <= 399 ? digits : 0;
}

}  // namespace

bool DecodeEvaRecord(const unsigned char* bytes, size_t size, EvaRecord& out) {
  std::memset(&out, 0, sizeof out);
  if (bytes == nullptr || size < kEvaRecordSize) return false;
  DecodeText(bytes + kEvaNameOffset, out.name);
  DecodeText(bytes + kEvaMeshOffset, out.mesh);
  out.age = DecodeInt32(bytes + kEvaAgeOffset);
  out.pulse = DecodeInt32(bytes + kEvaPulseOffset);
  out.evaSetting = DecodeInt32(bytes + kEvaSettingOffset);
  out.weight = DecodeInt32(bytes + kEvaWeightOffset);
  out.reserved = DecodeInt32(bytes + kEvaReservedOffset);
  out.tail = DecodeInt32(bytes + kEvaTailOffset);
  return true;
}

bool ReadEvaRecord(const char* fileName, EvaRecord& out) {
  unsigned char bytes[kEvaRecordSize];
  std::memset(bytes, 0, sizeof bytes);
  std::memset(&out, 0, sizeof out);
  FILE* file = OpenWorldFile(fileName, "rb");
  if (file == nullptr) return false;
  size_t got = std::fread(bytes, 1, sizeof bytes, file);
  std::fclose(file);
  return DecodeEvaRecord(bytes, got, out);
}

#if !defined(_WIN32)
namespace {

// The last look at a file and its folder.
struct FolderLook {
  std::string file;       // the file looked for, as the module names it
  sim::FileStamp folder;  // its folder's stamp at the look
  bool settled = false;   // the folder had stood still for two seconds then
  bool present = false;   // the file was there, in some spelling
};

FolderLook g_lastLook;

int64_t SystemNanosNow() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace
#endif

bool EvaFileMayBeThere(const char* fileName) {
#if defined(_WIN32)
  (void)fileName;
  return true;  // the system's own open is as cheap as a look
#else
  if (fileName == nullptr) return true;
  const char* slash = std::strrchr(fileName, '\\');
  if (slash == nullptr) return true;
  std::string folderName(fileName, static_cast<size_t>(slash - fileName));
  char folder[4096];
  sim::FileStamp now;
  if (!ResolveWorldPath(folderName.c_str(), folder, sizeof folder) || !sim::StampOf(folder, now))
    return true;  // let the open decide
  if (g_lastLook.settled && g_lastLook.folder == now && g_lastLook.file == fileName)
    return g_lastLook.present;
  int64_t lookedAt = SystemNanosNow();
  char path[4096];
  sim::FileStamp file;
  bool present = ResolveWorldPath(fileName, path, sizeof path) && sim::StampOf(path, file);
  const int64_t kStill = INT64_C(2000000000);
  g_lastLook = FolderLook{fileName, now, now.nanos + kStill < lookedAt, present};
  return present;
#endif
}

bool EvaRecordNames(const EvaRecord& record, const char* vesselName) {
  if (vesselName == nullptr || record.name[0] == '\0') return false;
  char expected[kEvaTextSize];
  size_t n = 0;
  for (; record.name[n] != '\0' && n < kEvaTextSize - 1; ++n) {
    expected[n] = record.name[n] == ' ' ? '_' : record.name[n];
  }
  expected[n] = '\0';

  size_t length = std::strlen(vesselName);
  if (length == n && std::memcmp(vesselName, expected, n) == 0) return true;
  for (size_t digits = 1; digits <= 3; ++digits) {
    size_t suffix = UniqueSuffixLength(vesselName, length, digits);
    if (suffix != 0 && length - suffix == n && std::memcmp(vesselName, expected, n) == 0) {
      return true;
    }
  }
  return false;
}

}  // namespace sim::addons
