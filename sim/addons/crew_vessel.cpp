#include "sim/addons/crew_vessel.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "base/world_files.h"
#include "sim/addons/eva_record.h"
#include "sim/addons/transfer_record.h"
#include "sim/number_text.h"
#include "sim/objects.h"
#include "sim/vessel_access.h"

namespace sim::addons {

const char kCrewClassName[] = "UMmu";

namespace {

// The crew add-on's side of the protocol, written here on its own and not
// taken from the module's crew/ headers: the stand-in plays an independent
// peer, so a wrong constant on one side shows as a failed hand-over instead
// of being wrong on both.
const char kEvaFile[] = "config\\UMmutmp.cfg";
const char kEvaNamePrefix[] = "UMmu_";       // vessels of members on EVA
const char kTransferNamePrefix[] = "UMmuT";  // vessels of members in transfer
const char kMemberPointId[] = "U-Mm";
// The point by which a vehicle can pick the member up, at the boots.
const char kCarryPointId[] = "UMmuCarry";
const char kSaveKey[] = "UMMU";
// The transfer vessel's exchange record, saved as hex digits.
const char kRecordKey[] = "TRANSFER";

const double kSize = 1.0;           // m
const double kFootLevel = -0.9;     // m below the centre: the member stands 1.8 m tall
const VECTOR3 kEyes{0, 0.75, 0.1};  // camera, m

bool StartsWith(const char* text, const char* prefix) {
  return text != nullptr && std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

unsigned char AsciiUpper(unsigned char c) {
  return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c;
}
bool IsBlank(unsigned char c) {
  return c == ' ' || c == '\t';
}

// The value of a line "<key> <value>": the key in any letter case, then a
// blank; null for any other line.
const char* KeyValue(const char* line, const char* key) {
  size_t n = std::strlen(key);
  for (size_t i = 0; i < n; ++i) {
    if (AsciiUpper(static_cast<unsigned char>(line[i])) != static_cast<unsigned char>(key[i]))
      return nullptr;
  }
  return IsBlank(static_cast<unsigned char>(line[n])) ? line + n : nullptr;
}

const char* SkipBlanks(const char* text) {
  while (IsBlank(static_cast<unsigned char>(*text))) ++text;
  return text;
}

// A decimal integer clamped to the int range; false when there is none.
bool ReadInt(const char*& text, int& value) {
  const char* end = nullptr;
  int64_t v = ScanInteger(text, 10, &end);
  if (end == text) return false;
  if (v > INT_MAX) v = INT_MAX;
  if (v < INT_MIN) v = INT_MIN;
  value = static_cast<int>(v);
  text = end;
  return true;
}

void CopyText(char* out, size_t size, const char* text) {
  std::snprintf(out, size, "%s", text);
}

// A member's weight as the vessel's mass: the default for nonsense weights,
// so the host never integrates a massless vessel.
double EmptyMassFor(int weight) {
  return weight >= 1 ? weight : DefaultCrewMember().weight;
}

// A value a peer put on the "U-Mm" point, as the whole number it stands for.
long long WholeValue(double v) {
  if (!(v == v)) return 0;  // NaN
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return static_cast<long long>(v);
}

}  // namespace

CrewMemberData DefaultCrewMember() {
  CrewMemberData member;
  CopyText(member.mesh, sizeof member.mesh, "UMmu/UMmu");
  member.age = 30;
  member.pulse = 70;
  member.weight = 75;
  return member;
}

bool IsSafeMeshName(const char* name) {
  if (name == nullptr || name[0] == '\0') return false;
  const char* component = name;
  for (const char* p = name;; ++p) {
    unsigned char c = static_cast<unsigned char>(*p);
    if (c == '\0' || c == '/' || c == '\\') {
      size_t length = static_cast<size_t>(p - component);
      if (length == 0) return false;  // leading, doubled or trailing separator
      if (component[0] == '.' && (length == 1 || (length == 2 && component[1] == '.')))
        return false;
      if (c == '\0') return true;
      component = p + 1;
    } else if (c <= 0x20 || c >= 0x7F || c == ':') {
      return false;
    }
  }
}

CrewVessel::CrewVessel(OBJHANDLE handle, int flightModel)
    : VESSEL2(handle, flightModel), member_(DefaultCrewMember()) {}

void CrewVessel::clbkSetClassCaps(HostConfig* /*cfg*/) {
  member_ = DefaultCrewMember();
  if (StartsWith(GetName(), kEvaNamePrefix)) TakeEvaRecord();
  if (IsTransferVessel()) TakeTransferRecord();

  SetSize(kSize);
  SetEmptyMass(EmptyMassFor(member_.weight));
  SetCameraOffset(kEyes);
  SetTouchdownPoints(_V(0, kFootLevel, 0.25), _V(-0.25, kFootLevel, -0.2),
                     _V(0.25, kFootLevel, -0.2));
  AddMesh(member_.mesh);

  CreateCarryPoint();
  if (!IsTransferVessel()) PublishMember();
}

bool CrewVessel::IsTransferVessel() const {
  return StartsWith(GetName(), kTransferNamePrefix);
}

void CrewVessel::TakeEvaRecord() {
  EvaRecord record;
  if (!EvaFileMayBeThere(kEvaFile)) return;
  if (!ReadEvaRecord(kEvaFile, record) || !EvaRecordNames(record, GetName())) return;
  if (IsSafeMeshName(record.mesh)) CopyText(member_.mesh, sizeof member_.mesh, record.mesh);
  member_.age = record.age;
  member_.pulse = record.pulse;
  member_.weight = record.weight;
}

// The sender writes its member's record to the transfer file just before it
// creates the transfer vessel, so between the two ships the vessel weighs
// what the member does and the masses of the world still add up. The record
// names the member, not the vessel, so nothing is matched. The vessel keeps
// the record for its saved state.
void CrewVessel::TakeTransferRecord() {
  if (!ReadTransferFile(transfer_)) return;
  EvaRecord record;
  if (!DecodeEvaRecord(transfer_.bytes, sizeof transfer_.bytes, record)) return;
  member_.age = record.age;
  member_.pulse = record.pulse;
  member_.weight = record.weight;
}

// The member's point counts only as peers count it: the last of two or more
// points towards a parent. A vessel whose points could not all be made is no
// crew vessel to any ship until it has them.
ATTACHMENTHANDLE CrewVessel::MemberPoint() const {
  DWORD count = AttachmentCount(true);
  if (count < 2) return nullptr;
  ATTACHMENTHANDLE last = GetAttachmentHandle(true, count - 1);
  const char* id = last != nullptr ? GetAttachmentId(last) : nullptr;
  return id != nullptr && std::strcmp(id, kMemberPointId) == 0 ? last : nullptr;
}

void CrewVessel::PublishMember() {
  VECTOR3 data = _V(member_.age, member_.pulse, member_.weight);
  VECTOR3 zero = _V(0, 0, 0);
  ATTACHMENTHANDLE point = MemberPoint();
  if (point != nullptr) {
    SetAttachmentParams(point, data, zero, zero);
  } else {
    CreateAttachment(true, data, zero, zero, kMemberPointId, false);
  }
}

void CrewVessel::clbkSaveState(FILEHANDLE scn) {
  VESSEL2::clbkSaveState(scn);
  // What its point carries (a transfer vessel's point was made by its
  // sender); without the point, the member it was made for: a crew vessel
  // whose points the host could not make still holds her, and comes back
  // from the file whole, points and all.
  // A hand-over whose record the file no longer holds carries nobody: its
  // member came aboard or stepped out, whatever points the host kept on it.
  if (IsTransferVessel() && !CarriesHandedOverMember()) return;
  long long age = member_.age, pulse = member_.pulse, weight = member_.weight;
  ATTACHMENTHANDLE point = MemberPoint();
  if (point != nullptr) {
    VECTOR3 data, dir, rot;
    GetAttachmentParams(point, data, dir, rot);
    age = WholeValue(data.x), pulse = WholeValue(data.y), weight = WholeValue(data.z);
  }
  char value[96];
  std::snprintf(value, sizeof value, "%lld %lld %lld %s", age, pulse, weight, member_.mesh);
  oapiWriteScenario_string(scn, kSaveKey, value);
  SaveTransferRecord(scn);
}

void CrewVessel::SaveTransferRecord(FILEHANDLE scn) {
  if (!IsTransferVessel() || !transfer_.held) return;
  char text[kTransferRecordTextSize + 1];
  EncodeTransferRecord(transfer_, text, sizeof text);
  oapiWriteScenario_string(scn, kRecordKey, text);
}

bool CrewVessel::CarriesHandedOverMember() const {
  if (!transfer_.held) return false;
  if (restorePending_) return true;  // the file is still to be written back
  TransferRecord file;
  if (ReadTransferFile(file))
    return std::memcmp(file.bytes, transfer_.bytes, sizeof file.bytes) == 0;
  // A file that is there but cannot be read now is still hers: only a file
  // gone, or holding another record, says that she left.
  return TransferFileOnDisk();
}

void CrewVessel::clbkPostStep(double /*simt*/, double /*simdt*/, double /*mjd*/) {
  if (restorePending_) RestoreTransferFile();
  MakePointsWhole();
}

// The points a fresh crew vessel has, towards a parent: the carry point
// first, the member's point last (a transfer vessel gets that one from its
// sender). When the host could not make the carry point, the member's point
// may stand alone, or twice once a ship added it again; as soon as the host
// makes the carry point the vessel gets the fresh order back, and keeps one
// member's point, the last one made.
void CrewVessel::MakePointsWhole() {
  sim::Vessel* record = sim::LiveRecord(GetHandle());
  if (record == nullptr || PointsAreWhole(*record)) return;
  HostAttach* carry = nullptr;
  HostAttach* member = nullptr;  // the last member's point made
  for (const auto& a : record->attachments) {
    if (!a->toParent) continue;
    if (a->attached != nullptr) return;  // in use: left as it is
    if (carry == nullptr && a->id == kCarryPointId) carry = a.get();
    if (a->id == kMemberPointId) member = a.get();
  }
  if (carry == nullptr) {
    if (CreateCarryPoint() == nullptr) return;  // the host still refuses: the next step
    carry = record->attachments.back().get();
  }
  std::vector<std::unique_ptr<HostAttach>> kept;
  for (auto& a : record->attachments) {
    if (a.get() == carry) {
      kept.insert(kept.begin(), std::move(a));
    } else if (!a->toParent || a.get() == member) {
      kept.push_back(std::move(a));
    }
  }
  // The carry point leads the points towards a parent; those for children
  // keep their places among themselves.
  record->attachments = std::move(kept);
}

bool CrewVessel::PointsAreWhole(const sim::Vessel& record) {
  const HostAttach* first = nullptr;
  const HostAttach* last = nullptr;
  size_t count = 0;
  for (const auto& a : record.attachments) {
    if (!a->toParent) continue;
    if (first == nullptr) first = a.get();
    last = a.get();
    ++count;
  }
  if (first == nullptr || first->id != kCarryPointId) return false;
  return count == 1 || (count == 2 && last->id == kMemberPointId);
}

ATTACHMENTHANDLE CrewVessel::CreateCarryPoint() {
  return CreateAttachment(true, _V(0, kFootLevel, 0), _V(0, -1, 0), _V(0, 0, 1), kCarryPointId,
                          false);
}

bool CrewVessel::TransferFileOnDisk() {
  char path[1024];
  if (!ResolveWorldPath(kTransferFile, path, sizeof path)) return true;
  std::error_code error;
  bool there = std::filesystem::exists(path, error);
  return there || error;
}

void CrewVessel::clbkLoadStateEx(FILEHANDLE scn, void* status) {
  // A loaded hand-over is what its saved lines say, not what a file left in
  // the folder by another hand-over or another run holds.
  if (IsTransferVessel()) {
    transfer_.held = false;
    member_ = DefaultCrewMember();
    SetEmptyMass(EmptyMassFor(member_.weight));
  }
  char* line = nullptr;
  while (oapiReadScenario_nextline(scn, line)) {
    const char* value = KeyValue(line, kSaveKey);
    if (value != nullptr && ParseMemberLine(value)) continue;
    value = KeyValue(line, kRecordKey);
    if (value != nullptr && DecodeTransferRecord(SkipBlanks(value), transfer_)) continue;
    ParseScenarioLineEx(line, status);
  }
  RestoreTransferFile();
}

// A world saved during a hand-over is complete on its own: the reloaded
// transfer vessel writes its record to the file, whether the receiver took
// the member (and deleted the file) after the save or a later hand-over left
// another member's record there. The loaded world has no other hand-over.
void CrewVessel::RestoreTransferFile() {
  if (!IsTransferVessel() || !transfer_.held) return;
  // Tried again at every step until it is written: she is still in here.
  restorePending_ = !WriteTransferFile(transfer_);
}

bool CrewVessel::ParseMemberLine(const char* value) {
  CrewMemberData read = member_;
  const char* p = value;
  if (!ReadInt(p, read.age) || !ReadInt(p, read.pulse) || !ReadInt(p, read.weight)) return false;
  while (IsBlank(static_cast<unsigned char>(*p))) ++p;
  char mesh[sizeof member_.mesh];
  size_t n = 0;
  while (p[n] != '\0' && !IsBlank(static_cast<unsigned char>(p[n])) && p[n] != '\r' &&
         p[n] != '\n' && n < sizeof mesh - 1) {
    mesh[n] = p[n];
    ++n;
  }
  mesh[n] = '\0';

  member_.age = read.age;
  member_.pulse = read.pulse;
  member_.weight = read.weight;
  SetEmptyMass(EmptyMassFor(member_.weight));
  PublishMember();
  if (IsSafeMeshName(mesh) && std::strcmp(mesh, member_.mesh) != 0) ReplaceMesh(mesh);
  return true;
}

void CrewVessel::ReplaceMesh(const char* mesh) {
  if (oapiLoadMesh(mesh) == nullptr) return;  // keep the mesh it has rather than none
  // Added by name, so the vessel shows the name as saved: a mesh loaded
  // before under another letter case is the same file, not the same name.
  DelMesh(0);
  AddMesh(mesh);
  CopyText(member_.mesh, sizeof member_.mesh, mesh);
}

}  // namespace sim::addons
