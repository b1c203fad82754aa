#include "app/untaken_lines.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "app/did_you_mean.h"
#include "app/text.h"
#include "app/vorkel_vessel.h"

namespace app {

namespace {

// The keys of a Vorkel block and what the Vorkel reads after each: a number
// as "%lf" reads it (finite), or a whole number as "%li" reads it. Only the
// key's own letters are compared, regardless of case, as the Vorkel does.
struct OwnKey {
  const char* key;
  bool whole;
  const char* needs;  // what the value must be, for the message
};
const OwnKey kOwnKeys[] = {
    {"OreTankLevel", false, "a number, the tank's level in percent (a new Vorkel's: 0)"},
    {"SpawnTime", true, "a whole number of seconds between units (a new Vorkel's: 300)"},
    {"Autospawn", true, "a whole number, 1 on or 0 off (a new Vorkel's: 0)"},
    {"RefillRate", false, "a number, percent of the tank a second (a new Vorkel's: 0.5)"},
};

// The lines of the two managers: a crew line begins with its key, a cargo
// line holds the cargo mark anywhere. One that reaches the host is one its
// manager refused.
const char kCrewKey[] = "UMMUCREW";
const char kCargoMark[] = "UCGO @@";

bool ReadsAsNumber(const char* text, bool whole) {
  char* end = nullptr;
  errno = 0;
  if (whole) {
    std::strtoll(text, &end, 0);
    return end != text;
  }
  double value = std::strtod(text, &end);
  return end != text && std::isfinite(value) && errno != ERANGE;
}

// The first blank-separated word of the line.
std::string FirstWord(const std::string& line) {
  size_t end = line.find_first_of(" \t");
  return line.substr(0, end);
}

std::vector<std::string> KnownKeys(bool vorkel) {
  std::vector<std::string> keys = {"STATUS", "POS",  "HEADING", "RPOS",
                                   "RVEL",   "AROT", "VROT",    "DOCKINFO"};
  if (!vorkel) return keys;
  for (const OwnKey& k : kOwnKeys) keys.push_back(k.key);
  keys.insert(keys.end(), {"UMMUCREW", "UMMUSCAN", "UMMULEFT", "UCGO"});
  return keys;
}

// Why a Vorkel did not take the line; empty when it read it as its own key.
std::string VorkelReason(const std::string& line) {
  for (const OwnKey& k : kOwnKeys) {
    if (!StartsWithNoCase(line, k.key)) continue;
    if (ReadsAsNumber(line.c_str() + std::strlen(k.key), k.whole)) return "";
    return std::string(k.key) + " needs " + k.needs + "; the line changes nothing";
  }
  if (StartsWithNoCase(line, kCrewKey))
    return "the crew manager did not take it (a member is role-name-age-pulse-weight with _ for "
           "blanks, and there is one seat); it is kept and saved again, but nobody is aboard "
           "from it";
  if (StartsWithNoCase(line, "UMMUSCAN") || StartsWithNoCase(line, "UMMULEFT"))
    return "the crew manager did not take it; it is kept and saved again";
  if (line.find(kCargoMark) != std::string::npos)
    return "the cargo manager did not take it; it is kept and saved again, but the slot is "
           "empty";
  std::string key = FirstWord(line);
  return "the Vorkel and the host read no key \"" + key + "\"" + DidYouMean(key, KnownKeys(true));
}

}  // namespace

std::vector<std::string> UntakenLineWarnings(const sim::World& world) {
  std::vector<std::string> warnings;
  for (const sim::UntakenLine& u : world.UntakenLines()) {
    std::string why;
    const sim::Vessel* vessel = world.FindVessel(u.vessel);
    if (vessel && IsVorkelVessel(*vessel)) {
      why = VorkelReason(u.text);
      if (why.empty()) continue;
    } else {
      std::string key = FirstWord(u.text);
      why = "the host reads no key \"" + key + "\" of a " + u.className +
            DidYouMean(key, KnownKeys(false));
    }
    warnings.push_back(u.file + ":" + std::to_string(u.line) + ": " + u.vessel + ": " + u.text +
                       ": " + why);
  }
  return warnings;
}

}  // namespace app
