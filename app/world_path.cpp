#include "app/world_path.h"

#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "app/text.h"
#include "host/platform.h"

namespace app {

namespace {

bool IsAbsolute(const std::string& path) {
  if (!path.empty() && (path[0] == '/' || path[0] == '\\')) return true;
  return path.size() > 1 && path[1] == ':';  // a drive letter
}

bool IsFile(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

std::string WorldFilePath(const std::string& name) {
  if (IsAbsolute(name)) return name;
  std::vector<char> out(name.size() + 4096);
  if (!HostResolvePath(name.c_str(), out.data(), static_cast<int>(out.size()))) return name;
  return out.data();
}

std::string AbsolutePath(const std::string& path) {
  if (path.empty() || IsAbsolute(path)) return path;
  const int kCwdSize = 4096;  // getcwd takes an int on Windows, a size_t elsewhere
  std::vector<char> cwd(kCwdSize);
  if (!getcwd(cwd.data(), kCwdSize)) return path;
  return std::string(cwd.data()) + "/" + path;
}

std::string ResolveScenario(const std::string& scenario, const std::string& world,
                            std::string& tried) {
  if (IsFile(scenario)) return scenario;
  std::string named = world + "/Scenarios/" + scenario;
  if (!EndsWithNoCase(named, ".scn")) named += ".scn";
  if (IsFile(named)) return named;
  tried = scenario + ", " + named;
  return "";
}

}  // namespace app
