/*
 * Checks and resolves world file names, and loads a text file into lines under a byte bound.
 * ReadTextLines opens the file through a helper that checks its kind and size, gathers the text in
 * chunks and splits it last. It neither checks nor resolves the path it is given; those are
 * separate calls.
 */
#include "sim/host_files.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "base/world_files.h"

#if !defined(_WIN32)
#include <unistd.h>
#endif

namespace sim {

bool IsNameInsideFolder(const std::string& name) {
  if (name.empty() || name[0] == '\\' || name[0] == '/') return false;
  std::string part;
  for (size_t i = 0; i <= name.size(); ++i) {
    // A separator is supplied past the end so that the last component is checked too: "a\.." fails
    // there, and so does "a\", whose last part is empty.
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
  // When the helper cannot resolve the name, it is returned as given.
  if (!::ResolveWorldPath(simName.c_str(), buf, sizeof buf)) return simName;
  return buf;
}

namespace {

std::string SizeText(size_t bytes) {
  // Whole multiples read short: 16777216 gives "16 MiB", 1500000 gives "1500000 bytes".
  if (bytes % (1 << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
  return std::to_string(bytes) + " bytes";
}

// Opens `path` for reading when it is a regular file of at most `maxBytes`.
// A FIFO is opened without waiting for a writer, and then refused.
std::FILE* OpenRegularFile(const std::string& path, size_t maxBytes, std::string& why) {
#if defined(_WIN32)
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) {
    why = errno == ENOENT ? kFileNotFound : std::strerror(errno);
    return nullptr;
  }
  struct _stat64 info;
  bool regular = _fstat64(_fileno(f), &info) == 0 && (info.st_mode & _S_IFMT) == _S_IFREG;
#else
  int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    why = errno == ENOENT ? kFileNotFound : std::strerror(errno);
    return nullptr;
  }
  struct stat info;
  // Asking the open descriptor rather than the path means the file checked is the file read.
  bool regular = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
  std::FILE* f = regular ? fdopen(fd, "rb") : nullptr;
  // Once fdopen succeeds the stream owns the descriptor and fclose closes it; until then it must
  // be closed here.
  if (!f) close(fd);
  if (regular && !f) {
    why = std::strerror(errno);
    return nullptr;
  }
#endif
  if (!regular) {
    why = "not a regular file";
  } else if (static_cast<unsigned long long>(info.st_size) > maxBytes) {
    why = "larger than " + SizeText(maxBytes);
  } else {
    return f;
  }
  if (f) std::fclose(f);
  return nullptr;
}

// "a\r\nb\n" gives "a" and "b": a final newline starts no further line, and an empty text gives
// none.
void SplitLines(const std::string& text, std::vector<std::string>& lines) {
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    size_t stop = end == std::string::npos ? text.size() : end;
    size_t length = stop - start;
    if (length > 0 && text[stop - 1] == '\r') --length;
    lines.emplace_back(text, start, length);
    if (end == std::string::npos) break;
    start = end + 1;
  }
}

}  // namespace

bool ReadTextLines(const std::string& path, std::vector<std::string>& lines, size_t maxBytes,
                   std::string& why) {
  std::FILE* f = OpenRegularFile(path, maxBytes, why);
  if (!f) return false;
  std::string text;
  char chunk[1 << 16];
  size_t n;
  // The size was checked at the open; a file that grows while it is read is
  // still cut off at the bound.
  while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0 && text.size() <= maxBytes)
    text.append(chunk, n);
  // The error state has to be read before fclose ends the stream.
  bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (failed) {
    why = "cannot be read";
    return false;
  }
  if (text.size() > maxBytes) {
    why = "larger than " + SizeText(maxBytes);
    return false;
  }
  // Cleared only now, so a failed read leaves the caller's lines as they were.
  lines.clear();
  SplitLines(text, lines);
  return true;
}

}  // namespace sim
