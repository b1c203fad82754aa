// Opening and removing files by the simulator's Windows-style relative names.
//
// Windows file names ignore letter case and use '\'. Elsewhere each component
// of the name is looked up in its folder regardless of letter case, so one
// world folder serves both systems, whatever case its files were written in.
#include "base/world_files.h"

#include <atomic>
#include <cstring>

#include "base/ascii_case.h"

#if defined(_WIN32)
#include <sys/stat.h>

#include "host/platform.h"
#endif

#if !defined(_WIN32)
#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

std::atomic<WorldFileFaultHook> faultHook{nullptr};

// The mode the fault hook sees for a removal; opens pass their fopen mode.
const char kRemoveMode[] = "remove";

bool FaultInjected(const char* name, const char* mode) {
  WorldFileFaultHook hook = faultHook.load();
  return hook != nullptr && hook(name, mode);
}

// The mode the fault hook sees when a file just opened for writing asks
// whether what is written to it is lost, as on a full disk.
const char kCutMode[] = "cut";

bool OpensForWriting(const char* mode) {
  return mode[0] == 'w' || mode[0] == 'a' || std::strchr(mode, '+') != nullptr;
}

// The file as the open left it (emptied for "w"), now open for reading only:
// every write to it fails, as on a full disk.
FILE* WithWritesFailing(FILE* file, const char* path) {
  std::fclose(file);
  return std::fopen(path, "rb");
}

#if defined(_WIN32)

bool ResolveName(const char* name, char* out, int size) {
  int n = std::snprintf(out, static_cast<size_t>(size), "%s", name);
  return n >= 0 && n < size;
}

#else

// Longest path the resolver builds; longer names are refused, not cut.
const int kPathMax = 4096;

bool Exists(const char* path) {
  struct stat info;
  return stat(path, &info) == 0;
}

// Appends `component` to `path` (of `size` bytes), with a '/' between them.
bool AppendComponent(char* path, size_t size, const char* component) {
  size_t used = std::strlen(path);
  bool needsSlash = used > 0 && path[used - 1] != '/';
  int n = std::snprintf(path + used, size - used, "%s%s", needsSlash ? "/" : "", component);
  return n >= 0 && static_cast<size_t>(n) < size - used;
}

// Appends the spelling of `component` that exists in `path`, or the given
// spelling when there is none (a file about to be written, or a missing
// folder, whose open then fails as it would on Windows).
bool AppendResolved(char* path, size_t size, const char* component) {
  size_t used = std::strlen(path);
  if (!AppendComponent(path, size, component)) return false;
  if (Exists(path)) return true;
  char match[kPathMax];
  path[used] = '\0';
  const char* spelling = FindWorldEntry(path, component, match, sizeof match) ? match : component;
  return AppendComponent(path, size, spelling);
}

bool ResolveName(const char* name, char* out, int size) {
  char work[kPathMax];
  int n = std::snprintf(work, sizeof work, "%s", name);
  if (n < 0 || n >= kPathMax) return false;
  for (char* c = work; *c; ++c) {
    if (*c == '\\') *c = '/';
  }
  char path[kPathMax] = "";
  if (work[0] == '/') std::snprintf(path, sizeof path, "/");
  char* rest = nullptr;
  for (char* part = strtok_r(work, "/", &rest); part; part = strtok_r(nullptr, "/", &rest)) {
    if (!AppendResolved(path, sizeof path, part)) return false;
  }
  n = std::snprintf(out, static_cast<size_t>(size), "%s", path);
  return n >= 0 && n < size;
}

// The open flags of an fopen mode: "r", "w", "a", each with "+" for update;
// "b" changes nothing here, "x" makes an existing file an error.
int OpenFlags(const char* mode) {
  bool update = std::strchr(mode, '+') != nullptr;
  int flags = update ? O_RDWR : O_WRONLY;
  if (mode[0] == 'r') flags = update ? O_RDWR : O_RDONLY;
  if (mode[0] == 'w') flags |= O_CREAT | O_TRUNC;
  if (mode[0] == 'a') flags |= O_CREAT | O_APPEND;
  if (std::strchr(mode, 'x')) flags |= O_EXCL;
  return flags | O_CLOEXEC;
}

bool WritesFile(const char* mode) {
  return mode[0] == 'w' || mode[0] == 'a' || std::strchr(mode, '+') != nullptr;
}

// Whether the folder that holds `path` (relative to the working folder) lies
// inside the working folder once every symbolic link on the way is followed.
bool FolderInsideWorkingFolder(const char* path) {
  char folder[kPathMax];
  std::snprintf(folder, sizeof folder, "%s", path);
  char* slash = std::strrchr(folder, '/');
  if (!slash) return true;  // the working folder itself
  *slash = '\0';
  char root[PATH_MAX];
  char real[PATH_MAX];
  if (!realpath(".", root) || !realpath(folder[0] ? folder : "/", real)) return false;
  size_t n = std::strlen(root);
  if (n == 1) return true;  // the working folder is "/"
  return std::strncmp(real, root, n) == 0 && (real[n] == '\0' || real[n] == '/');
}

// Opens `path` only when it is a regular file. The module's files are all
// regular ones: a FIFO would hold the open (and the simulator's frame) until
// someone writes to it, and a device such as /dev/zero never ends, so both
// fail as a missing file does. The open itself does not wait on a FIFO.
FILE* OpenRegularFile(const char* path, const char* mode, int flags) {
  int fd = open(path, flags | O_NONBLOCK, 0666);
  if (fd < 0) return nullptr;
  struct stat info;
  bool regular = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
  FILE* f = nullptr;
  if (regular && fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) == 0) f = fdopen(fd, mode);
  if (!f) close(fd);
  return f;
}

// Writes the module makes (the crew exchange files) stay in the world folder:
// a symbolic link planted at the file's place, or a folder on the way that
// leads out of the working folder, must not make a write land on whatever it
// points to. The last component is opened without following a link.
FILE* OpenForWriting(const char* path, const char* mode) {
  if (path[0] != '/' && !FolderInsideWorkingFolder(path)) return nullptr;
  return OpenRegularFile(path, mode, OpenFlags(mode) | O_NOFOLLOW);
}

#endif

}  // namespace

namespace {

// Whether `name` is the entry FindWorldEntry looks for; true ends the search.
// Of the entries equal to `component` apart from letter case, the exactly
// spelled one wins, else the byte-wise smallest, whatever the folder's order.
bool ConsiderEntry(const char* name, const char* component, char* match, size_t size, bool* found) {
  if (!EqualNoCase(name, component) || std::strlen(name) >= size) return false;
  bool exact = std::strcmp(name, component) == 0;
  if (!exact && *found && std::strcmp(name, match) >= 0) return false;
  std::snprintf(match, size, "%s", name);
  *found = true;
  return exact;
}

}  // namespace

bool FindWorldEntry(const char* folder, const char* component, char* match, size_t size) {
  if (!folder || !component || !match || size == 0) return false;
  bool found = false;
#if defined(_WIN32)
  char pattern[MAX_PATH];
  int n = std::snprintf(pattern, sizeof pattern, "%s\\*", folder[0] ? folder : ".");
  if (n < 0 || n >= static_cast<int>(sizeof pattern)) return false;
  WIN32_FIND_DATAA entry;
  HANDLE search = FindFirstFileA(pattern, &entry);
  if (search == INVALID_HANDLE_VALUE) return false;
  do {
    if (ConsiderEntry(entry.cFileName, component, match, size, &found)) break;
  } while (FindNextFileA(search, &entry));
  FindClose(search);
#else
  DIR* dir = opendir(folder[0] ? folder : ".");
  if (!dir) return false;
  while (struct dirent* entry = readdir(dir)) {
    if (ConsiderEntry(entry->d_name, component, match, size, &found)) break;
  }
  closedir(dir);
#endif
  return found;
}

bool ResolveWorldPath(const char* name, char* out, int size) {
  if (!out || size <= 0) return false;
  out[0] = '\0';
  if (!name) return false;
  if (!ResolveName(name, out, size)) {
    out[0] = '\0';
    return false;
  }
  return true;
}

FILE* OpenWorldFile(const char* name, const char* mode) {
  if (!name || !mode || FaultInjected(name, mode)) return nullptr;
  FILE* file = nullptr;
#if defined(_WIN32)
  const char* path = name;
  file = std::fopen(name, mode);
  struct _stat64 info;
  if (file && (_fstat64(_fileno(file), &info) != 0 || (info.st_mode & _S_IFMT) != _S_IFREG)) {
    std::fclose(file);  // a device such as NUL or CON: no file of the module's
    return nullptr;
  }
#else
  char path[kPathMax];
  if (!ResolveWorldPath(name, path, sizeof path)) return nullptr;
  file =
      WritesFile(mode) ? OpenForWriting(path, mode) : OpenRegularFile(path, mode, OpenFlags(mode));
#endif
  if (file && OpensForWriting(mode) && FaultInjected(name, kCutMode))
    return WithWritesFailing(file, path);
  return file;
}

int RemoveWorldFile(const char* name) {
  if (!name || FaultInjected(name, kRemoveMode)) return -1;
#if defined(_WIN32)
  return std::remove(name);
#else
  char path[kPathMax];
  if (!ResolveWorldPath(name, path, sizeof path)) return -1;
  // As for writes: a folder on the way that leads out of the working folder
  // must not make the module delete a file that lies there.
  if (path[0] != '/' && !FolderInsideWorkingFolder(path)) return -1;
  return std::remove(path);
#endif
}

void SetWorldFileFaultHook(WorldFileFaultHook hook) {
  faultHook.store(hook);
}
