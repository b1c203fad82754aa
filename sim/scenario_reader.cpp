// Reading scenario files: sections, the body, the focus, and the vessel
// blocks "name:class" ... "END", each built as its block is read and handed
// its lines through clbkLoadStateEx. Any fault names the file and the line.
//
// Loading is not news: its vessels, docks and focus raise no transcript
// events. Visuals are made once every vessel exists.
#include <string>
#include <vector>

#include "sim/host_files.h"
#include "sim/number_text.h"
#include "sim/vecmath.h"
#include "sim/world_impl.h"

namespace sim {

namespace {

struct ScenarioReader {
  ScenarioReader(World& w, World::Impl& impl, const std::string& p) : world(w), m(impl), path(p) {}
  World& world;
  World::Impl& m;
  std::string path;
  std::vector<std::string> lines;
  size_t i = 0;  // index of the next line
  std::string error;
  std::string focusName;
  std::string focusWhere;

  std::string Where(size_t index) const { return path + ":" + std::to_string(index + 1); }

  bool Fail(size_t index, const std::string& what) {
    error = Where(index) + ": " + what;
    return false;
  }

  // Lines of a section up to its end marker, without blank and comment lines.
  bool Section(const std::string& end, std::vector<std::pair<size_t, std::string>>& body) {
    size_t begin = i - 1;
    for (; i < lines.size(); ++i) {
      std::string t = Trimmed(lines[i]);
      if (EqualsNoCase(t, end)) {
        ++i;
        return true;
      }
      if (t.empty() || t[0] == ';') continue;
      body.push_back({i, t});
    }
    return Fail(begin, "section without " + end);
  }

  bool Numbers(size_t at, const std::vector<std::string>& w, size_t count, double* out) {
    if (w.size() != count + 1)
      return Fail(at, w[0] + " needs " + std::to_string(count) + " numbers");
    for (size_t k = 0; k < count; ++k)
      if (!ParseNumber(w[k + 1], out[k])) return Fail(at, "bad number in " + w[0]);
    return true;
  }

  bool Environment() {
    std::vector<std::pair<size_t, std::string>> body;
    if (!Section("END_ENVIRONMENT", body)) return false;
    for (auto& [at, text] : body) {
      std::vector<std::string> w = SplitWords(text);
      if (!EqualsNoCase(w[0], "Time")) return Fail(at, "unknown environment key " + w[0]);
      double t;
      if (!Numbers(at, w, 1, &t)) return false;
      if (!m.simClock.SetText(w[1])) return Fail(at, "time out of range");
    }
    return true;
  }

  bool Body() {
    std::vector<std::pair<size_t, std::string>> body;
    if (!Section("END_BODY", body)) return false;
    const sim::Body& b = *m.body;
    BodySpec settings;
    settings.name = b.name;
    settings.radius = b.radius;
    settings.mass = b.mass;
    settings.position = b.pos;
    settings.orientation = b.euler;
    for (auto& [at, text] : body) {
      std::vector<std::string> w = SplitWords(text);
      double v[3];
      if (EqualsNoCase(w[0], "Name")) {
        if (w.size() != 2) return Fail(at, "Name needs one word");
        settings.name = w[1];
      } else if (EqualsNoCase(w[0], "Radius")) {
        if (!Numbers(at, w, 1, v)) return false;
        if (v[0] <= 0) return Fail(at, "Radius must be above 0");
        settings.radius = v[0];
      } else if (EqualsNoCase(w[0], "Mass")) {
        if (!Numbers(at, w, 1, v)) return false;
        if (v[0] < 0) return Fail(at, "Mass must not be negative");
        settings.mass = v[0];
      } else if (EqualsNoCase(w[0], "Position")) {
        if (!Numbers(at, w, 3, v)) return false;
        settings.position = {v[0], v[1], v[2]};
      } else if (EqualsNoCase(w[0], "Orientation")) {
        if (!Numbers(at, w, 3, v)) return false;
        settings.orientation = {v[0], v[1], v[2]};
      } else {
        return Fail(at, "unknown body key " + w[0]);
      }
    }
    world.SetBody(settings);
    return true;
  }

  bool Focus() {
    std::vector<std::pair<size_t, std::string>> body;
    if (!Section("END_FOCUS", body)) return false;
    for (auto& [at, text] : body) {
      std::vector<std::string> w = SplitWords(text);
      if (!EqualsNoCase(w[0], "Ship") || w.size() != 2) return Fail(at, "expected Ship <name>");
      focusName = w[1];
      focusWhere = Where(at);
    }
    return true;
  }

  // The description is the scenario's own text for its reader: kept line by
  // line as written (line ends and trailing blanks dropped), blank lines
  // and all, so that a save writes it back.
  bool Description() {
    size_t begin = i - 1;
    std::vector<std::string> text;
    for (; i < lines.size(); ++i) {
      if (EqualsNoCase(Trimmed(lines[i]), "END_DESC")) {
        ++i;
        m.description = text;
        m.hasDescription = true;
        return true;
      }
      std::string line = lines[i];
      while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r'))
        line.pop_back();
      text.push_back(line);
    }
    return Fail(begin, "section without END_DESC");
  }

  bool Vessel(size_t at, const std::string& header) {
    size_t colon = header.find(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 == header.size())
      return Fail(at, "expected <name>:<class>, found \"" + header + "\"");
    std::string name = Trimmed(header.substr(0, colon));
    std::string cls = Trimmed(header.substr(colon + 1));
    HostScenario block;
    block.path = path;
    for (; i < lines.size(); ++i) {
      std::string t = Trimmed(lines[i]);
      if (EqualsNoCase(t, "END")) break;
      if (EqualsNoCase(t, "END_SHIPS")) return Fail(at, "vessel block " + name + " without END");
      if (t.empty() || t[0] == ';') continue;  // comments are the file's, not the vessel's
      block.lines.push_back(t);
      block.lineNumbers.push_back(static_cast<int>(i + 1));
    }
    if (i >= lines.size()) return Fail(at, "vessel block " + name + " without END");
    ++i;
    m.scenarios.insert(&block);
    m.reading = &block;
    m.parseError.clear();
    std::string why;
    sim::Vessel* v = m.Create(name, cls, nullptr, &block, false, &why);
    m.reading = nullptr;
    m.scenarios.erase(&block);
    if (!v) return Fail(at, why);
    if (!m.parseError.empty()) {
      error = m.parseError;
      return false;
    }
    return true;
  }

  bool Ships() {
    size_t begin = i - 1;
    for (; i < lines.size();) {
      size_t at = i++;
      std::string t = Trimmed(lines[at]);
      if (t.empty() || t[0] == ';') continue;
      if (EqualsNoCase(t, "END_SHIPS")) return true;
      if (!Vessel(at, t)) return false;
    }
    return Fail(begin, "section without END_SHIPS");
  }

  bool Docks() {
    for (const auto& d : m.pendingDocks) {
      sim::Vessel* other = world.FindVessel(d.other);
      if (!other) {
        error = d.where + ": no vessel " + d.other + " to dock to";
        return false;
      }
      // Both blocks name the same docking; the second finds it made.
      if (d.port >= 0 && static_cast<size_t>(d.port) < d.vessel->docks.size() &&
          d.vessel->docks[d.port]->docked == other &&
          d.vessel->docks[d.port]->dockedPort == d.otherPort)
        continue;
      std::string why;
      if (!m.Dock(*d.vessel, d.port, *other, d.otherPort, &why)) {
        error = d.where + ": " + why;
        return false;
      }
    }
    return true;
  }

  bool Run() {
    std::string why;
    if (!ReadTextLines(path, lines, kScenarioFileMaxBytes, why)) {
      error = path + ": cannot open the scenario" + (why == kFileNotFound ? "" : ": " + why);
      return false;
    }
    bool anySection = false;
    while (i < lines.size()) {
      size_t at = i++;
      std::string t = Trimmed(lines[at]);
      if (t.empty() || t[0] == ';') continue;
      bool ok;
      if (EqualsNoCase(t, "BEGIN_DESC"))
        ok = Description();
      else if (EqualsNoCase(t, "BEGIN_ENVIRONMENT"))
        ok = Environment();
      else if (EqualsNoCase(t, "BEGIN_BODY"))
        ok = Body();
      else if (EqualsNoCase(t, "BEGIN_FOCUS"))
        ok = Focus();
      else if (EqualsNoCase(t, "BEGIN_SHIPS"))
        ok = Ships();
      else
        ok = Fail(at, "unknown section \"" + t + "\"");
      if (!ok) return false;
      anySection = true;
    }
    // An empty file, one of blank lines only, or bytes that hold no section
    // at all is no scenario: loading it as an empty world would hide the
    // mistake (a wrong file, or one whose lines end in CR alone).
    if (!anySection) {
      error = path + ": no scenario in the file (no BEGIN_ section)";
      return false;
    }
    if (!Docks()) return false;
    if (!focusName.empty()) {
      sim::Vessel* f = world.FindVessel(focusName);
      if (!f) {
        error = focusWhere + ": no vessel " + focusName + " to focus";
        return false;
      }
      m.SetFocus(f);
    } else if (!m.focus && !m.live.empty()) {
      m.SetFocus(m.live.front());
    }
    return true;
  }
};

}  // namespace

bool World::LoadScenario(const std::string& path, std::string& error) {
  Impl& m = *impl_;
  bool wasQuiet = m.quiet;
  m.quiet = true;
  m.pendingDocks.clear();
  m.untakenLines.clear();
  m.description.clear();  // the world is the scenario loaded now
  m.hasDescription = false;
  ScenarioReader r(*this, m, path);
  bool ok = r.Run();
  m.pendingDocks.clear();
  for (Vessel* v : std::vector<Vessel*>(m.live)) {
    m.CreateVisual(*v);
    v->reportedEmptyMass = v->emptyMass;
  }
  m.reportedFocus = m.focus;
  m.quiet = wasQuiet;
  if (!ok) error = r.error;
  return ok;
}

}  // namespace sim
