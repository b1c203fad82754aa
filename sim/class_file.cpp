#include "sim/class_file.h"

#include "sim/host_files.h"
#include "sim/number_text.h"

namespace sim {

namespace {

bool ParseVectors(const std::vector<std::string>& w, size_t first, VECTOR3* out, int count) {
  if (w.size() < first + 3 * count) return false;
  for (int i = 0; i < count; ++i) {
    double x, y, z;
    if (!ParseNumber(w[first + 3 * i], x) || !ParseNumber(w[first + 3 * i + 1], y) ||
        !ParseNumber(w[first + 3 * i + 2], z))
      return false;
    out[i] = {x, y, z};
  }
  return true;
}

// The text after the tenth word of an attachment line.
std::string RestAfterWords(const std::string& line, size_t words) {
  size_t i = 0;
  for (size_t n = 0; n < words; ++n) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
  }
  return Trimmed(line.substr(i));
}

struct Reader {
  ClassFile& out;
  std::string& error;
  int lineNo = 0;

  bool Fail(const std::string& what) {
    error = out.path + ":" + std::to_string(lineNo) + ": " + what;
    return false;
  }

  bool AttachmentLine(const std::string& line) {
    std::vector<std::string> w = SplitWords(line);
    if (w[0] != "P" && w[0] != "C" && w[0] != "p" && w[0] != "c")
      return Fail("attachment line must start with P or C");
    ClassAttachment a;
    a.toParent = (w[0] == "P" || w[0] == "p");
    VECTOR3 v[3];
    if (!ParseVectors(w, 1, v, 3)) return Fail("attachment line needs nine numbers");
    a.pos = v[0];
    a.dir = v[1];
    a.rot = v[2];
    a.id = RestAfterWords(line, 10);
    if (a.id.empty()) return Fail("attachment line has no id");
    out.attachments.push_back(a);
    return true;
  }

  bool DockLine(const std::string& line) {
    VECTOR3 v[3];
    if (!ParseVectors(SplitWords(line), 0, v, 3))
      return Fail("docking port line needs nine numbers");
    out.docks.push_back({v[0], v[1], v[2]});
    return true;
  }

  bool KeyLine(const std::string& key, const std::string& value) {
    if (EqualsNoCase(key, "Module")) {
      out.module = value;
    } else if (EqualsNoCase(key, "MeshName")) {
      out.meshName = value;
    } else if (EqualsNoCase(key, "Mass")) {
      if (!ParseNumber(value, out.mass)) return Fail("bad number for Mass");
      out.hasMass = true;
    } else if (EqualsNoCase(key, "Size")) {
      if (!ParseNumber(value, out.size)) return Fail("bad number for Size");
      out.hasSize = true;
    } else if (EqualsNoCase(key, "ADCtrlMode")) {
      long mode;
      if (!ParseInteger(value, mode)) return Fail("bad number for ADCtrlMode");
      out.adCtrlMode = static_cast<DWORD>(mode);
    } else if (EqualsNoCase(key, "TouchdownPoints")) {
      std::vector<std::string> w = SplitWords(value);
      if (w.size() != 9 || !ParseVectors(w, 0, out.touchdown, 3))
        return Fail("TouchdownPoints needs nine numbers");
      out.hasTouchdown = true;
    }
    return true;
  }

  bool Run(const std::vector<std::string>& lines) {
    enum { Keys, Attachments, Docks } where = Keys;
    for (const std::string& raw : lines) {
      ++lineNo;
      if (!raw.empty() && raw[0] == ';') continue;
      std::string line = Trimmed(raw);
      if (line.empty() || line[0] == ';') continue;
      if (where == Attachments) {
        if (EqualsNoCase(line, "END_ATTACHMENT"))
          where = Keys;
        else if (!AttachmentLine(line))
          return false;
        continue;
      }
      if (where == Docks) {
        if (EqualsNoCase(line, "END_DOCKLIST"))
          where = Keys;
        else if (!DockLine(line))
          return false;
        continue;
      }
      if (EqualsNoCase(line, "BEGIN_ATTACHMENT")) {
        where = Attachments;
        continue;
      }
      if (EqualsNoCase(line, "BEGIN_DOCKLIST")) {
        where = Docks;
        continue;
      }
      size_t eq = raw.find('=');
      if (eq == std::string::npos) continue;  // not a key line: someone else's text
      if (!KeyLine(Trimmed(raw.substr(0, eq)), Trimmed(raw.substr(eq + 1)))) return false;
    }
    if (where == Attachments) return Fail("BEGIN_ATTACHMENT without END_ATTACHMENT");
    if (where == Docks) return Fail("BEGIN_DOCKLIST without END_DOCKLIST");
    return true;
  }
};

}  // namespace

std::string ClassFileName(const std::string& className) {
  return "config\\vessels\\" + className + ".cfg";
}

bool ReadClassFile(const std::string& className, ClassFile& out, std::string& error) {
  out = ClassFile();
  std::string name = ClassFileName(className);
  if (!IsNameInsideFolder(className)) {
    error = "bad class name \"" + className + "\"";
    return false;
  }
  out.path = ResolveWorldPath(name);
  std::vector<std::string> lines;
  if (!ReadTextLines(out.path, lines)) {
    error = "class file " + name + " not found";
    return false;
  }
  Reader r{out, error};
  return r.Run(lines);
}

namespace {

// Time and size of a file; false when it cannot be seen.
bool FileStamp(const std::string& path, std::filesystem::file_time_type& time, uintmax_t& size) {
  std::error_code ec;
  time = std::filesystem::last_write_time(path, ec);
  if (ec) return false;
  size = std::filesystem::file_size(path, ec);
  return !ec;
}

}  // namespace

const ClassFile* ClassFileCache::Get(const std::string& className, std::string& error) {
  auto it = entries_.find(className);
  if (it != entries_.end()) {
    std::filesystem::file_time_type time;
    uintmax_t size;
    const Entry& e = it->second;
    if (e.settled && FileStamp(e.file.path, time, size) && time == e.time && size == e.size)
      return &e.file;
    entries_.erase(it);
  }
  auto readAt = std::filesystem::file_time_type::clock::now();
  Entry e;
  if (!ReadClassFile(className, e.file, error)) return nullptr;
  // File times are coarse: a file changed shortly before it was read could
  // change again without a new time. Such a file is read afresh every time
  // until it has stood still for a while.
  e.settled = FileStamp(e.file.path, e.time, e.size) && e.time + std::chrono::seconds(2) < readAt;
  return &entries_.emplace(className, std::move(e)).first->second.file;
}

}  // namespace sim
