#include "sim/class_file.h"

#include <sys/stat.h>

#include <chrono>
#include <cmath>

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

// What of a line the reader looks at, as a simulator reads its
// configuration files: the line ends at a NUL (read as a C string) and a
// ';' anywhere starts a comment that runs to the line's end.
std::string ContentOf(const std::string& raw) {
  size_t end = raw.find_first_of(std::string(";\0", 2));
  return Trimmed(end == std::string::npos ? raw : raw.substr(0, end));
}

// The leading number of a value, as a scan of a double reads it ("20 kg" is
// 20); false for none and for one that is not finite.
bool LeadingNumber(const std::string& value, double& out) {
  const char* end = nullptr;
  double v = ScanNumber(value.c_str(), &end);
  if (end == value.c_str() || !std::isfinite(v)) return false;
  out = v;
  return true;
}

std::string FirstWord(const std::string& value) {
  std::vector<std::string> w = SplitWords(value);
  return w.empty() ? std::string() : w[0];
}

// A value that cannot be read leaves the key unset, with its default, as a
// simulator leaves it; no line ends the reading of the file. So every class
// file builds a vessel, as it does in a simulator, and a client that reads
// the same file (a cargo definition) never holds a unit that the host would
// refuse to make.
struct Reader {
  ClassFile& out;

  // "P|C x y z dx dy dz rx ry rz id": the id is the word after the nine
  // numbers. A line of another form declares no point.
  void AttachmentLine(const std::string& line) {
    std::vector<std::string> w = SplitWords(line);
    if (w.size() < 11 || (w[0] != "P" && w[0] != "C" && w[0] != "p" && w[0] != "c")) return;
    VECTOR3 v[3];
    if (!ParseVectors(w, 1, v, 3)) return;
    out.attachments.push_back({w[0] == "P" || w[0] == "p", v[0], v[1], v[2], w[10]});
  }

  void DockLine(const std::string& line) {
    VECTOR3 v[3];
    if (ParseVectors(SplitWords(line), 0, v, 3)) out.docks.push_back({v[0], v[1], v[2]});
  }

  void KeyLine(const std::string& key, const std::string& value) {
    out.items.push_back({key, value});
    if (EqualsNoCase(key, "Module")) {
      out.module = value;
    } else if (EqualsNoCase(key, "MeshName")) {
      out.meshName = FirstWord(value);
    } else if (EqualsNoCase(key, "Mass")) {
      if (LeadingNumber(value, out.mass)) out.hasMass = true;
    } else if (EqualsNoCase(key, "Size")) {
      if (LeadingNumber(value, out.size)) out.hasSize = true;
    } else if (EqualsNoCase(key, "ADCtrlMode")) {
      const char* end = nullptr;
      int64_t mode = ScanInteger(value.c_str(), 0, &end);
      if (end != value.c_str()) out.adCtrlMode = static_cast<DWORD>(mode);
    } else if (EqualsNoCase(key, "TouchdownPoints")) {
      VECTOR3 points[3];
      if (ParseVectors(SplitWords(value), 0, points, 3)) {
        for (int i = 0; i < 3; ++i) out.touchdown[i] = points[i];
        out.hasTouchdown = true;
      }
    }
  }

  void Run(const std::vector<std::string>& lines) {
    enum { Keys, Attachments, Docks } where = Keys;
    for (const std::string& raw : lines) {
      std::string line = ContentOf(raw);
      if (line.empty()) continue;
      if (where == Attachments) {
        if (EqualsNoCase(line, "END_ATTACHMENT"))
          where = Keys;
        else
          AttachmentLine(line);
        continue;
      }
      if (where == Docks) {
        if (EqualsNoCase(line, "END_DOCKLIST"))
          where = Keys;
        else
          DockLine(line);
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
      size_t eq = line.find('=');
      if (eq == std::string::npos) continue;  // not a key line: someone else's text
      KeyLine(Trimmed(line.substr(0, eq)), Trimmed(line.substr(eq + 1)));
    }
    // A list that runs to the end of the file holds what it read.
  }
};

}  // namespace

const std::string* FindClassItem(const ClassFile& file, const std::string& key) {
  for (const ClassItem& item : file.items)
    if (EqualsNoCase(item.key, key)) return &item.value;
  return nullptr;
}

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
  std::string why;
  if (!ReadTextLines(out.path, lines, kClassFileMaxBytes, why)) {
    error = "class file " + name + (why == kFileNotFound ? " not found" : ": " + why);
    return false;
  }
  Reader{out}.Run(lines);
  return true;
}

bool StampOf(const std::string& path, FileStamp& out) {
#if defined(_WIN32)
  struct _stat64 st;
  if (_stat64(path.c_str(), &st) != 0) return false;
  out.nanos = static_cast<int64_t>(st.st_mtime) * 1000000000;
#else
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return false;
  out.nanos = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  out.id = static_cast<uint64_t>(st.st_ino);
  out.device = static_cast<uint64_t>(st.st_dev);
#endif
  out.size = static_cast<uint64_t>(st.st_size);
  return true;
}

namespace {

int64_t SystemNanosNow() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace

std::shared_ptr<const ClassFile> ClassFileCache::Get(const std::string& className,
                                                     std::string& error) {
  auto it = entries_.find(className);
  if (it != entries_.end()) {
    Entry& e = it->second;
    if (e.settled && e.seenIn == load_) return e.file;
    FileStamp now;
    if (e.settled && StampOf(e.file->path, now) && now == e.stamp) {
      e.seenIn = load_;
      return e.file;
    }
    entries_.erase(it);
  }
  int64_t readAt = SystemNanosNow();
  Entry e;
  auto file = std::make_shared<ClassFile>();
  if (!ReadClassFile(className, *file, error)) return nullptr;
  e.file = file;
  // File times are coarse: a file changed shortly before it was read could
  // change again without a new time. Such a file is read afresh every time
  // until it has stood still for a while.
  const int64_t kStill = INT64_C(2000000000);
  e.settled = StampOf(file->path, e.stamp) && e.stamp.nanos + kStill < readAt;
  e.seenIn = load_;
  entries_.emplace(className, std::move(e));
  return file;
}

}  // namespace sim
