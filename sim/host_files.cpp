#include "sim/host_files.h"

#include <cstdio>

#include "base/world_files.h"

namespace sim {

bool IsNameInsideFolder(const std::string& name) {
  if (name.empty() || name[0] == '\\' || name[0] == '/') return false;
  std::string part;
  for (size_t i = 0; i <= name.size(); ++i) {
    char c = i < name.size() ? name[i] : '\\';
    if (c == ':' || static_cast<unsigned char>(c) < 0x20) return false;
    if (c == '\\' || c == '/') {
      if (part.empty() || part == "." || part == "..") return false;
      part.clear();
    } else {
      part.push_back(c);
    }
  }
  return true;
}

std::string ResolveWorldPath(const std::string& simName) {
  char buf[4096];
  if (!::ResolveWorldPath(simName.c_str(), buf, sizeof buf)) return simName;
  return buf;
}

bool ReadTextLines(const std::string& path, std::vector<std::string>& lines) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  lines.clear();
  std::string line;
  int c;
  while ((c = std::fgetc(f)) != EOF) {
    if (c == '\n') {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(line);
      line.clear();
    } else {
      line.push_back(static_cast<char>(c));
    }
  }
  if (!line.empty()) {
    if (line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  std::fclose(f);
  return true;
}

}  // namespace sim
