/*
 * Turns names given by a user or a script into paths to open, and checks output paths. Scenario
 * lookups try the name as a plain file first, then walk it part by part below the world's
 * scenarios folder, taking at each level the spelling that FindWorldEntry reports. Nothing is
 * cached: each call asks the file system again, and relative paths depend on the working folder at
 * that moment.
 */
#include "app/world_path.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "app/did_you_mean.h"
#include "app/text.h"
#include "base/world_files.h"

namespace app {

namespace {

const char kScenarios[] = "Scenarios";

bool IsAbsolute(const std::string& path) {
  if (!path.empty() && (path[0] == '/' || path[0] == '\\')) return true;
  return path.size() > 1 && path[1] == ':';  // a drive letter
}

bool IsFile(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The entry of `folder` named `name` regardless of ASCII letter case, by the
// world's one rule (FindWorldEntry); empty when there is none.
std::string EntryNoCase(const std::string& folder, const std::string& name) {
  // A match differs from the name only in letter case, so it has the same length; the extra byte
  // is for the terminator.
  std::vector<char> match(name.size() + 1);
  if (!FindWorldEntry(folder.c_str(), name.c_str(), match.data(), match.size())) return "";
  return match.data();
}

// The world's folder of scenarios as it is spelled there ("Scenarios",
// "scenarios", ...); "Scenarios" when it has none.
std::string ScenariosFolder(const std::string& world) {
  std::string entry = EntryNoCase(world, kScenarios);
  return world + "/" + (entry.empty() ? std::string(kScenarios) : entry);
}

// <folder>/<name>, each '/'-separated part found regardless of case.
std::string ScenarioNoCase(const std::string& folder, const std::string& name) {
  std::string path = folder;
  size_t begin = 0;
  while (begin <= name.size()) {
    // Without a further separator the part runs to the end of the name. "Saved/12.30.scn" gives
    // "Saved" (0 to 5), then "12.30.scn" (6 to 15); begin becomes 16, past the size of 15, and the
    // loop ends.
    size_t end = std::min(name.find_first_of("/\\", begin), name.size());
    std::string entry = EntryNoCase(path, name.substr(begin, end - begin));
    if (entry.empty()) return "";
    path += "/" + entry;
    begin = end + 1;
  }
  // The walk accepts folders as well as files, so the last entry must still prove to be a regular
  // file.
  return IsFile(path) ? path : "";
}

std::string JoinNames(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& n : names) text += (text.empty() ? "" : ", ") + n;
  return text.empty() ? "(none)" : text;
}

}  // namespace

bool IsFolder(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string WorldFilePath(const std::string& name) {
  if (IsAbsolute(name)) return name;
  std::vector<char> out(name.size() + 4096);
  if (!ResolveWorldPath(name.c_str(), out.data(), static_cast<int>(out.size()))) return name;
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
  std::string name = scenario;
  if (!EndsWithNoCase(name, ".scn")) name += ".scn";
  std::string named = ScenarioNoCase(ScenariosFolder(world), name);
  if (!named.empty()) return named;
  // Set only on failure; on success the caller's string keeps what it held.
  tried = scenario + ", " + ScenariosFolder(world) + "/" + name;
  return "";
}

std::vector<std::string> ScenarioNames(const std::string& world) {
  namespace fs = std::filesystem;
  std::vector<std::string> names;
  fs::path root = ScenariosFolder(world);
  std::error_code ec;
  // With the error code passed in, a missing or unreadable folder does not throw: the walk ends
  // and the names found so far are returned.
  for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec) || !EndsWithNoCase(it->path().string(), ".scn")) continue;
    std::string name = it->path().lexically_relative(root).generic_string();
    // The test above ensures that the four characters cut here are the ending, in whatever case.
    names.push_back(name.substr(0, name.size() - 4));
  }
  std::sort(names.begin(), names.end());
  return names;
}

bool FindScenario(const std::string& scenario, const std::string& world, std::string& path,
                  std::string& error) {
  // Tested before the world folder, so a scenario given by its own path is found even when the
  // world is missing.
  if (IsFile(scenario)) {
    path = scenario;
    return true;
  }
  if (!IsFolder(world)) {
    error = "no such world folder \"" + world + "\"";
    return false;
  }
  std::string name = scenario;
  // Other dots do not count as an ending: "12.30" becomes "12.30.scn".
  if (!EndsWithNoCase(name, ".scn")) name += ".scn";
  std::string folder = ScenariosFolder(world);
  path = ScenarioNoCase(folder, name);
  if (!path.empty()) return true;
  std::vector<std::string> names = ScenarioNames(world);
  // The listed names carry no ending, so "Dmo.scn" is compared as "Dmo"; a bare ".scn" stays whole
  // rather than becoming empty.
  std::string typed = scenario.size() > 4 && EndsWithNoCase(scenario, ".scn")
                          ? scenario.substr(0, scenario.size() - 4)
                          : scenario;
  error = "no scenario \"" + scenario + "\"" + DidYouMean(typed, names) +
          ": no such file, and none of that name in " + folder + "; there are: " + JoinNames(names);
  return false;
}

bool CheckOutputPath(const std::string& path, std::string& error) {
  if (path.empty() || path == "-") return true;
  // The folder to test: "." for "out.txt", "/" for "/out.txt", "logs" for "logs/out.txt".
  std::string folder = ".";
  size_t slash = path.find_last_of('/');
  if (slash != std::string::npos) folder = slash == 0 ? "/" : path.substr(0, slash);
  if (IsFolder(path)) {
    error = path + ": is a folder, not a file";
  } else if (!IsFolder(folder)) {
    error = path + ": no such folder \"" + folder + "\"";
  } else if (access(folder.c_str(), W_OK) != 0) {
    error = path + ": the folder \"" + folder + "\" cannot be written";
  } else if (IsFile(path) && access(path.c_str(), W_OK) != 0) {
    error = path + ": the file cannot be written";
  } else {
    return true;
  }
  return false;
}

}  // namespace app
