/*
 * Turns the text of a ship's scenario block into a ShipState. ReadShipState asks the world for the
 * block, BlockLines cuts it into trimmed lines, and ParseShipBlock matches each line against the
 * known keys and hands cargo and crew values to their own readers. Results build up in one
 * ShipState, so cargo and crew keep the order of the lines, while a repeated single value replaces
 * the earlier one.
 */
#include "app/ship_state.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "sim/number_text.h"

namespace app {

namespace {

std::string TrimLeft(const std::string& s) {
  size_t i = s.find_first_not_of(" \t");
  return i == std::string::npos ? "" : s.substr(i);
}

std::string TrimRight(const std::string& s) {
  // The '\r' is stripped too, so lines ending in CRLF read the same as those ending in LF.
  size_t i = s.find_last_not_of(" \t\r");
  return i == std::string::npos ? "" : s.substr(0, i + 1);
}

// The value after "<key> " when the line has that key, else false.
bool ValueOf(const std::string& line, const char* key, std::string& value) {
  std::string k = key;
  // The key must be followed by a blank, so "UCGO" does not match a longer word that starts with
  // it. The size test comes before the index it guards.
  if (line.compare(0, k.size(), k) != 0 || line.size() <= k.size() ||
      (line[k.size()] != ' ' && line[k.size()] != '\t'))
    return false;
  value = TrimLeft(line.substr(k.size()));
  return true;
}

bool ReadNumber(const std::string& text, double& out) {
  const char* end = nullptr;
  out = sim::ScanNumber(text.c_str(), &end);
  // Success means that at least one character was consumed; text after the number is not checked.
  return end != text.c_str();
}

bool ReadWhole(const std::string& text, long& out) {
  const char* end = nullptr;
  int64_t whole = sim::ScanInteger(text.c_str(), 10, &end);
  // long has 32 bits on some platforms, so a larger value is held at the limit instead of being
  // cut to its low bits.
  out = static_cast<long>(whole < LONG_MIN ? LONG_MIN : whole > LONG_MAX ? LONG_MAX : whole);
  return end != text.c_str();
}

std::vector<std::string> Split(const std::string& text, char sep) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(text);
  while (std::getline(in, part, sep)) parts.push_back(part);
  // getline yields no empty part after a final separator, so it is added here: "a,b," gives "a",
  // "b" and "".
  if (!text.empty() && text.back() == sep) parts.push_back("");
  return parts;
}

// "@@slot,door,occupied,mass,[name,]" entries, one after another.
void ReadCargoLine(const std::string& value, ShipState& state) {
  size_t at = value.find("@@");
  while (at != std::string::npos) {
    size_t next = value.find("@@", at + 2);
    // In "@@0,0,1,50,A,@@1,0,0,0," the second mark is at 13, so the first entry is the 11
    // characters from 2. For the last entry npos takes the rest.
    std::string entry = value.substr(at + 2, next == std::string::npos ? next : next - at - 2);
    std::vector<std::string> f = Split(entry, ',');
    long slot, door, occupied, mass;
    if (f.size() >= 4 && ReadWhole(f[0], slot) && ReadWhole(f[1], door) &&
        ReadWhole(f[2], occupied) && ReadWhole(f[3], mass)) {
      // Empty slots count as declared too; only occupied ones are listed as cargo.
      ++state.declaredSlots;
      if (occupied == 1)
        state.cargo.push_back(
            {static_cast<int>(slot), static_cast<int>(mass), f.size() > 4 ? f[4] : ""});
    }
    at = next;
  }
}

// "role-name-age-pulse-weight", the name with '_' for blanks.
void ReadCrewLine(const std::string& value, ShipState& state) {
  std::vector<std::string> f = Split(value, '-');
  if (f.size() < 5) return;
  CrewAboard m;
  m.role = f[0];
  m.name = f[1];
  for (char& c : m.name)
    if (c == '_') c = ' ';
  long age, pulse, weight;
  // An empty role is accepted, an empty name is not. The member is added only after all three
  // numbers have been read.
  if (m.name.empty() || !ReadWhole(f[2], age) || !ReadWhole(f[3], pulse) ||
      !ReadWhole(f[4], weight))
    return;
  m.age = static_cast<int>(age);
  m.pulse = static_cast<int>(pulse);
  m.weight = static_cast<int>(weight);
  state.crew.push_back(m);
}

}  // namespace

std::vector<std::string> BlockLines(const std::string& block) {
  std::istringstream in(block);
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) {
    std::string t = TrimRight(TrimLeft(line));
    if (!t.empty()) lines.push_back(t);
  }
  return lines;
}

bool ReadShipState(sim::World& world, const std::string& name, ShipState& out) {
  std::string block;
  if (!world.VesselBlock(name, block)) return false;
  out = ParseShipBlock(BlockLines(block));
  return true;
}

ShipState ParseShipBlock(const std::vector<std::string>& lines) {
  ShipState state;
  for (const std::string& line : lines) {
    std::string value;
    long whole;
    if (ValueOf(line, "OreTankLevel", value)) {
      // An unreadable level leaves hasTank false, so test the flag before using the tank value.
      state.hasTank = ReadNumber(value, state.tank);
    } else if (ValueOf(line, "Autospawn", value) && ReadWhole(value, whole)) {
      state.hasAutospawn = true;
      state.autospawn = whole == 1;
    } else if (ValueOf(line, "SpawnTime", value) && ReadWhole(value, whole)) {
      state.hasInterval = true;
      state.interval = whole;
    } else if (ValueOf(line, "UCGO", value)) {
      ReadCargoLine(value, state);
    } else if (ValueOf(line, "UMMUCREW", value)) {
      ReadCrewLine(value, state);
    }
  }
  return state;
}

std::string CrewText(const CrewAboard& member) {
  char text[96];
  // The result is cut at 95 characters, as the buffer also holds the closing null.
  std::snprintf(text, sizeof text, "%s%s%s, %d kg", member.role.c_str(),
                member.role.empty() ? "" : " ", member.name.c_str(), member.weight);
  return text;
}

}  // namespace app
