// A module that calls a helper of the host library beyond the host interface.
// It would load beside the simulated host and not into a simulator; the
// module import check must refuse it, by name.
#include "host/api.h"
#include "sim/host_files.h"

DLLCLBK bool ProbeForeignImport(const char* name) {
  return sim::InjectedFileFault(name, "r");
}
