// The crew aboard in the scenario file: one line a member under the key
// "UMMUCREW", the value role-name-age-pulse-weight with every space written as
// "_", such as "Capt-Ann_Lee-34-70-62" or "-John_Smith-40-65-80".
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/number_reading.h"
#include "crew/airlock.h"
#include "crew/ascii_text.h"
#include "crew/crew_manager.h"
#include "crew/made_crew_vessels.h"

namespace {

const char kCrewKey[] = "UMMUCREW";
const int kCrewKeyLength = 8;
// The arrivals scan's phase, the simulated seconds gathered since the last
// scan: saved so that a ship loaded again scans at the same steps as one
// that went on. Readers that do not know the key hand it to the host.
const char kScanPhaseKey[] = "UMMUSCAN";
const int kScanPhaseKeyLength = 8;
// With the phase, one line per crew vessel not yet seen outside the box
// (kLeaverLineKey: sent out from inside it, or standing there at the last
// load), so that a ship loaded again takes nobody the one that went on would
// not. The phase line says the leaver lines are there: a block without it
// (written elsewhere) counts everyone standing in the box as not yet outside.
const int kWrittenValueField = 300;
const int kReadValueField = 400;  // a longer value is cut to its first 399 characters
const int kNumberChars = 5;       // each number is read from at most 5 characters

// The number after the dash at `dash`, read from up to 5 characters ended at
// the next dash. `next` gets the dash that follows, or null.
long ReadNumberField(const char* dash, const char** next) {
  char digits[kNumberChars + 1];
  CopyText(digits, sizeof digits, dash + 1, kNumberChars);
  char* end = std::strchr(digits, '-');
  if (end) *end = '\0';
  *next = std::strchr(dash + 1, '-');
  return ReadClampedLong(digits, -99999, 99999);
}

void TakeValue(const char* text, char* value) {
  while (*text == ' ' || *text == '\t') ++text;
  int n = 0;
  while (n < kReadValueField - 1 && text[n] != '\0' && text[n] != ' ' && text[n] != '\t' &&
         text[n] != '\r' && text[n] != '\n') {
    value[n] = text[n];
    ++n;
  }
  value[n] = '\0';
}

// The rest of the line after its key, without the blanks around it, cut to
// the 399 characters of `value`: a name may hold blanks on some hosts.
void TakeRestOfLine(const char* text, char* value) {
  while (*text == ' ' || *text == '\t') ++text;
  CopyText(value, kReadValueField, text, kReadValueField - 1);
  size_t n = std::strlen(value);
  while (n > 0 && (value[n - 1] == ' ' || value[n - 1] == '\t' || value[n - 1] == '\r' ||
                   value[n - 1] == '\n')) {
    value[--n] = '\0';
  }
}

}  // namespace

bool CrewManager::IsCrewLine(const char* line) {
  return line && StartsWithNoCase(line, kCrewKey);
}

int CrewManager::SaveToScenario(FILEHANDLE scn) {
  if (!IsWorking() || crewCount < 1 || !scn) return 0;
  for (int i = 0; i < crewCount; ++i) {
    const CrewMember& m = roster[i];
    char value[kWrittenValueField];
    std::snprintf(value, sizeof value, "%s-%s-%i-%i-%i", m.roleCode, m.name, m.age, m.pulse,
                  static_cast<int>(m.weight));
    ReplaceChar(value, ' ', '_');
    oapiWriteScenario_string(scn, kCrewKey, value);
  }
  return 1;
}

void CrewManager::SaveScanPhase(FILEHANDLE scn) {
  AirlockRecord* record = Airlock();
  if (!IsWorking() || !record || !scn) return;
  oapiWriteScenario_float(scn, kScanPhaseKey, record->scanTimer);
  record->SaveLeavers(scn);
  record->SaveEmptiedHandOver(scn);
}

// The phase and the leaver lines may come in any order within the block.
bool CrewManager::ReadScanPhase(const char* line) {
  AirlockRecord* record = Airlock();
  if (StartsWithNoCase(line, kScanPhaseKey)) {
    const char* end = nullptr;
    double phase = ScanNumber(line + kScanPhaseKeyLength, &end);
    // Only a phase the scan itself could have left: 0 up to a little past its interval.
    if (record && end != line + kScanPhaseKeyLength && phase >= 0 && phase <= 1) {
      record->scanTimer = phase;
      record->noteInside = LoadLook::NamedInScenario;
    }
    return true;
  }
  if (StartsWithNoCase(line, kEmptiedLineKey)) {
    char name[kReadValueField];
    TakeRestOfLine(line + kEmptiedLineKeyLength, name);
    if (record && std::strlen(name) < static_cast<size_t>(kEnteredNameField))
      CopyText(record->savedEmptiedName, kEnteredNameField, name, kEnteredNameField - 1);
    return true;
  }
  if (!StartsWithNoCase(line, kLeaverLineKey)) return false;
  if (record) KeepSavedLeaver(*record, line + kLeaverLineKeyLength);
  return true;
}

// One name of a leaver line, for the look after the load. A name the record
// cannot keep whole, or one more than it has room for, is not dropped
// silently: the ship then counts everyone in its box as not yet outside.
void CrewManager::KeepSavedLeaver(AirlockRecord& record, const char* text) {
  char name[kReadValueField];
  TakeRestOfLine(text, name);
  if (name[0] == '\0') return;
  if (record.savedLeaverCount >= kRecentLeavers ||
      std::strlen(name) >= static_cast<size_t>(kEnteredNameField)) {
    record.savedLeaversOverflow = 1;
    return;
  }
  CopyText(record.savedLeavers[record.savedLeaverCount++], kEnteredNameField, name,
           kEnteredNameField - 1);
}

int CrewManager::ParseScenarioLine(const char* line) {
  if (!IsWorking() || !line) return 0;
  if (loadedLines == -1) {
    // The block replaces whatever roster Init left, crew line or not.
    ChangeEmptyMass(-crewMass);
    std::memset(roster, 0, sizeof roster);
    crewMass = 0;
    crewCount = 0;
    loadedLines = 0;
    PublishFreeSeats();
    // Whoever stood in the box when the scenario was saved stays where she
    // is: the block's leaver lines name them, or, without a phase line,
    // everyone in the box counts.
    AirlockRecord* record = Airlock();
    if (record) {
      record->noteInside = LoadLook::EveryoneInBox;
      record->savedLeaverCount = 0;
      record->savedLeaversOverflow = 0;
      record->savedEmptiedName[0] = '\0';
      record->madeAtLoad = MadeCrewVesselCount();
    }
  }
  if (ReadScanPhase(line)) return 1;
  if (crewCount >= seatLimit || crewCount >= kMaxCrew) return 0;
  if (!StartsWithNoCase(line, kCrewKey)) return 0;
  char value[kReadValueField];
  TakeValue(line + kCrewKeyLength, value);

  CrewMember& m = roster[crewCount];
  std::memset(&m, 0, sizeof m);
  if (value[0] != '-') {
    char code[kRoleCodeField];
    CopyText(code, sizeof code, value, kRoleCodeMax);
    char* dash = std::strchr(code, '-');
    if (dash) *dash = '\0';
    CopyRoleCode(m.roleCode, code);
  }
  bool ok = false;
  const char* dash1 = std::strchr(value, '-');
  if (dash1) {
    CopyText(m.name, sizeof m.name, dash1 + 1, kMemberNameMax);
    char* end = std::strchr(m.name, '-');
    if (end) *end = '\0';
    ReplaceChar(m.name, '_', ' ');
    SanitizeName(m.name);
    const char* dash2 = std::strchr(dash1 + 1, '-');
    if (m.name[0] != '\0' && dash2) {
      const char* dash3 = nullptr;
      const char* dash4 = nullptr;
      const char* after = nullptr;
      long age = ReadNumberField(dash2, &dash3);
      long pulse = dash3 ? ReadNumberField(dash3, &dash4) : -1;
      long weight = dash4 ? ReadNumberField(dash4, &after) : -1;
      // Pulse 0 is admitted: AddMember takes it, so such a member must load again.
      ok = age >= 1 && age <= 140 && dash3 && pulse >= 0 && pulse <= 180 && dash4 && weight >= 5 &&
           weight <= 300;
      if (ok) {
        m.age = static_cast<int>(age);
        m.pulse = static_cast<int>(pulse);
        m.weight = static_cast<double>(weight);
      }
    }
  }
  if (!ok) {
    std::memset(&m, 0, sizeof m);
    return 0;
  }
  ++loadedLines;
  ChangeEmptyMass(m.weight);
  ++crewCount;
  crewMass += m.weight;
  AirlockRecord* record = Airlock();
  if (record) record->SetFreeSeats(seatLimit - crewCount);
  return 1;
}
