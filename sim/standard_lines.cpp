// The host's standard vessel lines of a scenario block: written by the base
// VESSEL2::clbkSaveState, read by VESSEL::ParseScenarioLineEx into the
// VESSELSTATUS2 that the host applies after clbkLoadStateEx.
//
//   STATUS Landed <body> | STATUS Orbiting <body>
//   POS <lng> <lat>      degrees (landed)
//   HEADING <deg>        (landed)
//   RPOS x y z           m, relative to the body, global axes (free)
//   RVEL x y z           m/s (free)
//   AROT a b c           orientation, degrees (free; see RotationFromEuler)
//   VROT x y z           angular velocity, degrees per second (free)
//   DOCKINFO <port>:<otherport>,<vessel> ...
//
// Metres are written so they read back exactly; degrees with up to 15
// digits, since their last bits are noise of the radian conversion and a
// saved, reloaded and saved again scenario should not drift in its text.
#include <string>
#include <vector>

#include "host/api.h"
#include "sim/number_text.h"
#include "sim/vecmath.h"
#include "sim/vessel_access.h"

namespace {

const int kDegreeDigits = 15;

std::string Vec(const VECTOR3& v, double scale, int digits) {
  return sim::FormatNumber(v.x * scale, digits) + " " + sim::FormatNumber(v.y * scale, digits) +
         " " + sim::FormatNumber(v.z * scale, digits);
}

bool ReadVec(const std::vector<std::string>& w, VECTOR3& out, double scale) {
  double x, y, z;
  if (w.size() != 4 || !sim::ParseNumber(w[1], x) || !sim::ParseNumber(w[2], y) ||
      !sim::ParseNumber(w[3], z))
    return false;
  out = {x * scale, y * scale, z * scale};
  return true;
}

// "p:q,name" -> port p docked to port q of vessel `name`.
bool ReadDockEntry(const std::string& entry, long& port, long& other, std::string& name) {
  size_t colon = entry.find(':');
  size_t comma = entry.find(',', colon == std::string::npos ? 0 : colon);
  if (colon == std::string::npos || comma == std::string::npos) return false;
  name = entry.substr(comma + 1);
  return !name.empty() && sim::ParseInteger(entry.substr(0, colon), port) &&
         sim::ParseInteger(entry.substr(colon + 1, comma - colon - 1), other) && port >= 0 &&
         other >= 0;
}

void Complain(sim::World::Impl& w, const std::string& what) {
  if (!w.parseError.empty()) return;
  std::string where = w.reading ? w.reading->path + ":" + std::to_string(w.reading->currentLine)
                                : std::string("scenario");
  w.parseError = where + ": " + what;
}

// A line of the block being read that no standard key names.
void NoteUntaken(sim::World::Impl& w, const sim::Vessel& v, const char* line) {
  if (!w.reading) return;
  w.untakenLines.push_back(
      {w.reading->path, w.reading->currentLine, v.name, v.className, std::string(line)});
}

}  // namespace

void VESSEL::ParseScenarioLineEx(char* line, void* status) const {
  sim::World::Impl* w = sim::CurrentWorld();
  sim::Vessel* v = sim::LiveRecord(object);
  auto* s = static_cast<VESSELSTATUS2*>(status);
  if (!w || !v || !line || !s) return;
  v->parsedLines.emplace_back(line);
  std::vector<std::string> words = sim::SplitWords(line);
  if (words.empty()) return;
  const std::string& key = words[0];
  bool ok = true;
  if (sim::EqualsNoCase(key, "STATUS")) {
    if (words.size() >= 2 && sim::EqualsNoCase(words[1], "Landed"))
      s->status = 1;
    else if (words.size() >= 2 && sim::EqualsNoCase(words[1], "Orbiting"))
      s->status = 0;
    else
      return Complain(*w, "STATUS must be Landed or Orbiting");
    // The world has one body; a status on another is a scenario for
    // another world.
    if (words.size() >= 3 && v->body && !sim::EqualsNoCase(words[2], v->body->name))
      return Complain(*w, "no body " + words[2] + " in this world");
    s->rbody = v->body;
  } else if (sim::EqualsNoCase(key, "POS")) {
    double lng, lat;
    ok = words.size() == 3 && sim::ParseNumber(words[1], lng) && sim::ParseNumber(words[2], lat);
    if (ok) {
      s->surf_lng = lng * sim::kDeg;
      s->surf_lat = lat * sim::kDeg;
    }
  } else if (sim::EqualsNoCase(key, "HEADING")) {
    double hdg;
    ok = words.size() == 2 && sim::ParseNumber(words[1], hdg);
    if (ok) s->surf_hdg = hdg * sim::kDeg;
  } else if (sim::EqualsNoCase(key, "RPOS")) {
    ok = ReadVec(words, s->rpos, 1);
  } else if (sim::EqualsNoCase(key, "RVEL")) {
    ok = ReadVec(words, s->rvel, 1);
  } else if (sim::EqualsNoCase(key, "AROT")) {
    ok = ReadVec(words, s->arot, sim::kDeg);
  } else if (sim::EqualsNoCase(key, "VROT")) {
    ok = ReadVec(words, s->vrot, sim::kDeg);
  } else if (!sim::EqualsNoCase(key, "DOCKINFO")) {
    NoteUntaken(*w, *v, line);
    return;
  } else {
    for (size_t i = 1; i < words.size() && ok; ++i) {
      long port, other;
      std::string name;
      ok = ReadDockEntry(words[i], port, other, name);
      if (ok) {
        std::string where = w->reading
                                ? w->reading->path + ":" + std::to_string(w->reading->currentLine)
                                : std::string("scenario");
        w->pendingDocks.push_back(
            {v, static_cast<int>(port), static_cast<int>(other), name, where});
      }
    }
  }
  if (!ok) Complain(*w, "bad number in " + key);
}

void VESSEL2::clbkSaveState(FILEHANDLE scn) {
  sim::Vessel* v = sim::LiveRecord(GetHandle());
  if (!v) return;
  std::string body = v->body ? v->body->name : "";
  if (v->landed) {
    oapiWriteScenario_string(scn, "STATUS", ("Landed " + body).c_str());
    oapiWriteScenario_string(scn, "POS",
                             (sim::FormatNumber(v->lng / sim::kDeg, kDegreeDigits) + " " +
                              sim::FormatNumber(v->lat / sim::kDeg, kDegreeDigits))
                                 .c_str());
    oapiWriteScenario_string(scn, "HEADING",
                             sim::FormatNumber(v->hdg / sim::kDeg, kDegreeDigits).c_str());
  } else {
    oapiWriteScenario_string(scn, "STATUS", ("Orbiting " + body).c_str());
    oapiWriteScenario_string(scn, "RPOS", Vec(sim::RelativePosition(*v), 1, 17).c_str());
    oapiWriteScenario_string(scn, "RVEL", Vec(v->vel, 1, 17).c_str());
    oapiWriteScenario_string(
        scn, "AROT", Vec(sim::EulerFromRotation(v->rot), 1 / sim::kDeg, kDegreeDigits).c_str());
    oapiWriteScenario_string(scn, "VROT", Vec(v->angVel, 1 / sim::kDeg, kDegreeDigits).c_str());
  }
  std::string docks;
  for (size_t i = 0; i < v->docks.size(); ++i) {
    const HostDock& d = *v->docks[i];
    if (!d.docked || !d.docked->alive) continue;
    if (!docks.empty()) docks += " ";
    docks += std::to_string(i) + ":" + std::to_string(d.dockedPort) + "," + d.docked->name;
  }
  if (!docks.empty()) oapiWriteScenario_string(scn, "DOCKINFO", docks.c_str());
}
