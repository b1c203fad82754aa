// Fuzzes the host's file-name resolution and directory search: the input is a
// name or a search pattern in the simulator's style, resolved inside a small
// tree of mixed-case folders. Names that climb out of the working folder are
// skipped, so the run never scans the rest of the file system.
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/world_files.h"
#include "fuzz_world.h"
#include "host/platform.h"

namespace {

bool StaysInside(const std::string& name) {
  if (name.empty()) return true;
  if (name[0] == '/' || name[0] == '\\') return false;
  return name.find("..") == std::string::npos;
}

void MakeTree(vorkel_test::TempWorld& files) {
  static bool made = false;
  if (made) return;
  files.WriteFile("Config/Vessels/UCGO/Cargos/CargoRock.cfg", "x");
  files.WriteFile("Config/Vessels/ucgo/cargos/Other.cfg", "x");
  files.WriteFile("Config/UMMUIdConfig/Abc-Pilot-PLT.cfg", "x");
  files.WriteFile("Config/UMMUIdConfig/aBC-pilot-plt.CFG", "x");
  made = true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vorkel_test::TempWorld& files = vorkel_fuzz::Files();
  MakeTree(files);
  std::string name = vorkel_fuzz::AsText(data, size);
  if (!StaysInside(name)) return 0;

  char out[512];
  if (ResolveWorldPath(name.c_str(), out, sizeof out)) {
    if (std::strlen(out) >= sizeof out) std::abort();
  } else if (out[0] != '\0') {
    std::abort();  // a refusal leaves the empty text
  }
  char tiny[8];
  ResolveWorldPath(name.c_str(), tiny, sizeof tiny);
  if (std::memchr(tiny, '\0', sizeof tiny) == nullptr) std::abort();

  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA(name.c_str(), &found);
  if (search != INVALID_HANDLE_VALUE) {
    int n = 0;
    do {
      if (std::memchr(found.cFileName, '\0', sizeof found.cFileName) == nullptr) std::abort();
    } while (++n < 64 && FindNextFileA(search, &found));
    if (!FindClose(search)) std::abort();
  }
  return 0;
}
