#include "sim/atomic_file.h"

#include <fcntl.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#if defined(_WIN32)
#include <io.h>
#include <process.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <dirent.h>
#include <signal.h>
#include <unistd.h>
#endif

namespace sim {

namespace {

// Fresh names tried before giving up: another writer may hold a few.
const int kNameAttempts = 100;

std::string FolderOf(const std::string& path) {
  size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string NameOf(const std::string& path) {
  size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

#if defined(_WIN32)

int OpenExclusive(const std::string& path) {
  return _open(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
}
int WriteSome(int fd, const char* data, size_t size) {
  unsigned int chunk = size > 0x40000000u ? 0x40000000u : static_cast<unsigned int>(size);
  return _write(fd, data, chunk);
}
bool Flush(int fd) {
  return _commit(fd) == 0;
}
bool CloseFile(int fd) {
  return _close(fd) == 0;
}
int ProcessId() {
  return _getpid();
}
bool RenameOver(const std::string& from, const std::string& to, std::string& why) {
  if (MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    return true;
  why = "cannot replace the file (system error " + std::to_string(GetLastError()) + ")";
  return false;
}
void FlushFolder(const std::string&) {}  // the write-through rename is on the disk
void RemoveLeftovers(const std::string&, const std::string&) {}

#else

int OpenExclusive(const std::string& path) {
  return open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
}
int WriteSome(int fd, const char* data, size_t size) {
  return static_cast<int>(write(fd, data, size > 0x40000000u ? 0x40000000u : size));
}
bool Flush(int fd) {
  return fsync(fd) == 0;
}
bool CloseFile(int fd) {
  return close(fd) == 0;
}
int ProcessId() {
  return static_cast<int>(getpid());
}
bool RenameOver(const std::string& from, const std::string& to, std::string& why) {
  if (std::rename(from.c_str(), to.c_str()) == 0) return true;
  why = std::string("cannot replace the file: ") + std::strerror(errno);
  return false;
}
// The rename itself lives in the folder: flushing it makes the new name
// survive a power cut too. A folder that cannot be flushed costs nothing
// more than that, so it is no error.
void FlushFolder(const std::string& folder) {
  int fd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

// A writer killed between making its fresh file and the rename leaves that
// file behind. The next save of the same file removes those of processes
// that are gone, so that a folder does not fill with them; a live writer's
// file is its own business.
void RemoveLeftovers(const std::string& folder, const std::string& prefix) {
  DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
  if (!dir) return;
  while (dirent* entry = readdir(dir)) {
    const char* name = entry->d_name;
    if (std::strncmp(name, prefix.c_str(), prefix.size()) != 0) continue;
    char* end = nullptr;
    long pid = std::strtol(name + prefix.size(), &end, 10);
    if (pid <= 0 || *end != '-') continue;
    if (kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
    unlink((folder + name).c_str());
  }
  closedir(dir);
}

#endif

// Creates a file of a name no one else uses, beside `path`, and opens it for
// writing; -1 when none could be made. Only this process writes it.
int CreateFreshFile(const std::string& path, std::string& fresh, std::string& why) {
  static int counter = 0;
  std::string prefix = "." + NameOf(path) + ".new-";
  RemoveLeftovers(FolderOf(path), prefix);
  std::string stem = FolderOf(path) + prefix + std::to_string(ProcessId());
  for (int i = 0; i < kNameAttempts; ++i) {
    fresh = stem + "-" + std::to_string(counter++);
    int fd = OpenExclusive(fresh);
    if (fd >= 0) return fd;
    if (errno != EEXIST) break;
  }
  why = std::string("cannot create a file in its folder: ") + std::strerror(errno);
  return -1;
}

bool WriteAll(int fd, const std::string& text, bool flush, std::string& why) {
  const char* data = text.data();
  size_t left = text.size();
  while (left > 0) {
    int n = WriteSome(fd, data, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      why = std::string("cannot write: ") + std::strerror(n < 0 ? errno : ENOSPC);
      return false;
    }
    data += n;
    left -= static_cast<size_t>(n);
  }
  if (!flush || Flush(fd)) return true;
  why = std::string("cannot flush to the disk: ") + std::strerror(errno);
  return false;
}

}  // namespace

bool WriteFileAtomically(const std::string& path, const std::string& text, bool flush,
                         std::string& why) {
  std::string fresh;
  int fd = CreateFreshFile(path, fresh, why);
  if (fd < 0) return false;
  bool written = WriteAll(fd, text, flush, why);
  if (!CloseFile(fd) && written) {
    why = std::string("cannot write: ") + std::strerror(errno);
    written = false;
  }
  if (written && RenameOver(fresh, path, why)) {
    if (flush) FlushFolder(FolderOf(path));
    return true;
  }
  std::remove(fresh.c_str());
  return false;
}

}  // namespace sim
