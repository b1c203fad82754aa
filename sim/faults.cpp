// Fault injection: the next N host operations of one kind fail. Open and
// write faults may be limited to paths matching a pattern.
#include <algorithm>

#include "sim/glob_match.h"
#include "sim/world_impl.h"

namespace sim {

bool World::Impl::ConsumeFault(FaultKind kind, const std::string& subject) {
  for (Fault& f : faults) {
    if (f.kind != kind || f.count <= 0) continue;
    bool byPath = kind == FaultKind::Open || kind == FaultKind::Write;
    if (byPath && !f.pattern.empty() && !GlobMatch(f.pattern.c_str(), subject.c_str())) continue;
    --f.count;
    faults.erase(
        std::remove_if(faults.begin(), faults.end(), [](const Fault& x) { return x.count <= 0; }),
        faults.end());
    return true;
  }
  return false;
}

}  // namespace sim
