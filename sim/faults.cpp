// Fault injection: the next N host operations of one kind fail. Open faults
// may be limited to paths matching a pattern.
#include <algorithm>

#include "sim/world_impl.h"

namespace sim {

namespace {

unsigned char Fold(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c - 'A' + 'a');
  if (c == '\\') return '/';
  return c;
}

bool Match(const char* p, const char* s) {
  // Iterative glob with one backtrack point per '*': linear enough for paths.
  const char* star = nullptr;
  const char* resume = nullptr;
  while (*s) {
    if (*p == '*') {
      star = p++;
      resume = s;
    } else if (*p == '?' || (*p && Fold(*p) == Fold(*s))) {
      ++p;
      ++s;
    } else if (star) {
      p = star + 1;
      s = ++resume;
    } else {
      return false;
    }
  }
  while (*p == '*') ++p;
  return *p == 0;
}

}  // namespace

bool GlobMatch(const std::string& pattern, const std::string& subject) {
  return Match(pattern.c_str(), subject.c_str());
}

bool World::Impl::ConsumeFault(FaultKind kind, const std::string& subject) {
  for (Fault& f : faults) {
    if (f.kind != kind || f.count <= 0) continue;
    if (kind == FaultKind::Open && !f.pattern.empty() && !GlobMatch(f.pattern, subject)) continue;
    --f.count;
    faults.erase(
        std::remove_if(faults.begin(), faults.end(), [](const Fault& x) { return x.count <= 0; }),
        faults.end());
    return true;
  }
  return false;
}

}  // namespace sim
