// FindFirstFileA / FindNextFileA / FindClose outside Windows.
//
// The folder part of the pattern is resolved as OpenWorldFile resolves names
// (letter case ignored); the name part may hold '*' (any run of characters)
// and '?' (any one character), matched regardless of ASCII letter case. The
// matches are taken when the search starts.
//
// Order. The system's call lists "." and ".." first (in every folder but a
// drive's root, when the pattern matches them), then the entries in the file
// system's own order: NTFS by upper-cased name, FAT in the order the entries
// were made, Wine in the order of the folder it maps. Callers may rely on
// nothing beyond that. This search hands out "." and ".." first the same way
// and then the entries in byte-wise name order, so that a run here does not
// depend on the order in which the folder lists its entries. A search hands
// out at most the first 4,096 names of that order.
#include "base/world_files.h"
#include "host/platform.h"
#include "sim/glob_match.h"

#if !defined(_WIN32)

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "base/ascii_case.h"

namespace {

// Most names one search hands out (beside "." and ".."): the byte-wise
// first ones of the folder. Far more than any caller reads (the crew
// manager's identity table takes 253), and it bounds what a search of a
// folder of millions of files holds.
const size_t kMaxListedNames = 4096;

struct DirectorySearch {
  std::string folder;              // resolved folder, "" for the working folder
  std::vector<std::string> names;  // matching entry names, in order
  size_t next = 0;                 // index of the next name to hand out
};

// Live searches, so that a stale or foreign handle is refused, not followed.
std::mutex searchesLock;
std::set<DirectorySearch*> searches;

bool IsLive(DirectorySearch* search) {
  std::lock_guard<std::mutex> guard(searchesLock);
  return searches.count(search) != 0;
}

// Splits "folder\name-pattern" at its last separator.
void SplitPattern(const char* pattern, std::string& folder, std::string& namePattern) {
  std::string all(pattern);
  std::replace(all.begin(), all.end(), '\\', '/');
  size_t slash = all.rfind('/');
  if (slash == std::string::npos) {
    folder.clear();
    namePattern = all;
  } else {
    folder = all.substr(0, slash == 0 ? 1 : slash);
    namePattern = all.substr(slash + 1);
  }
}

bool ResolveFolder(const std::string& folder, std::string& resolved) {
  if (folder.empty()) {
    resolved.clear();
    return true;
  }
  char path[4096];
  if (!ResolveWorldPath(folder.c_str(), path, sizeof path)) return false;
  resolved = path;
  return true;
}

// Keeps the byte-wise first kMaxListedNames of `names`, in no set order.
void KeepFirstNames(std::vector<std::string>& names) {
  if (names.size() <= kMaxListedNames) return;
  std::nth_element(names.begin(), names.begin() + kMaxListedNames, names.end());
  names.resize(kMaxListedNames);
}

void CollectMatches(DirectorySearch& search, const std::string& namePattern) {
  DIR* dir = opendir(search.folder.empty() ? "." : search.folder.c_str());
  if (!dir) return;
  while (struct dirent* entry = readdir(dir)) {
    const char* name = entry->d_name;
    if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
    if (std::strlen(name) >= MAX_PATH) continue;  // would not fit cFileName
    if (!sim::GlobMatch(namePattern.c_str(), name)) continue;
    search.names.push_back(name);
    // A search holds at most twice the listed names while it reads, however
    // large the folder.
    if (search.names.size() >= 2 * kMaxListedNames) KeepFirstNames(search.names);
  }
  closedir(dir);
  KeepFirstNames(search.names);
  std::sort(search.names.begin(), search.names.end());
  // The folder itself and its parent, first, as the system lists them.
  for (const char* self : {"..", "."}) {
    if (sim::GlobMatch(namePattern.c_str(), self)) search.names.insert(search.names.begin(), self);
  }
}

void FillFindData(const DirectorySearch& search, const std::string& name, WIN32_FIND_DATAA* found) {
  std::memset(found, 0, sizeof *found);
  std::snprintf(found->cFileName, sizeof found->cFileName, "%s", name.c_str());
  std::string path = search.folder.empty() ? name : search.folder + "/" + name;
  found->dwFileAttributes = FILE_ATTRIBUTE_NORMAL;
  struct stat info;
  if (stat(path.c_str(), &info) != 0) return;  // gone since the search began
  if (S_ISDIR(info.st_mode)) {
    found->dwFileAttributes = FILE_ATTRIBUTE_DIRECTORY;
  } else {
    found->nFileSizeLow = static_cast<DWORD>(static_cast<uint64_t>(info.st_size) & 0xFFFFFFFFu);
  }
}

// Hands out the next match; false when none is left.
bool HandOutNext(DirectorySearch& search, WIN32_FIND_DATAA* found) {
  if (search.next >= search.names.size()) return false;
  FillFindData(search, search.names[search.next++], found);
  return true;
}

}  // namespace

HANDLE FindFirstFileA(const char* pattern, WIN32_FIND_DATAA* found) {
  if (!pattern || !found) return INVALID_HANDLE_VALUE;
  std::string folder, namePattern;
  SplitPattern(pattern, folder, namePattern);
  if (namePattern.empty()) return INVALID_HANDLE_VALUE;
  DirectorySearch* search = new DirectorySearch;
  if (!ResolveFolder(folder, search->folder)) {
    delete search;
    return INVALID_HANDLE_VALUE;
  }
  CollectMatches(*search, namePattern);
  if (!HandOutNext(*search, found)) {
    delete search;
    return INVALID_HANDLE_VALUE;
  }
  std::lock_guard<std::mutex> guard(searchesLock);
  searches.insert(search);
  return search;
}

BOOL FindNextFileA(HANDLE handle, WIN32_FIND_DATAA* found) {
  DirectorySearch* search = static_cast<DirectorySearch*>(handle);
  if (!found || !IsLive(search)) return FALSE;
  return HandOutNext(*search, found) ? TRUE : FALSE;
}

BOOL FindClose(HANDLE handle) {
  DirectorySearch* search = static_cast<DirectorySearch*>(handle);
  {
    std::lock_guard<std::mutex> guard(searchesLock);
    if (searches.erase(search) == 0) return FALSE;
  }
  delete search;
  return TRUE;
}

#endif
