// Fuzzes the crew add-on's identity folder and version file: each input line
// up to a line "--" names a file made in a fresh "config\UMMUIdConfig"; the
// rest is the version file "Meshes\UMmu\ver.dtf". The identity table is built
// from the folder, every role code is looked up, and the version is read.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "crew/addon_version.h"
#include "crew/identity_table.h"
#include "crew/module_state.h"
#include "fuzz_world.h"
#include "vessel/module_state.h"

namespace {

// A name the folder can hold as one plain file.
bool IsFileName(const std::string& name) {
  return !name.empty() && name.size() < 200 && name != "." && name != ".." &&
         name.find('/') == std::string::npos;
}

bool Terminated(const char* field, size_t size) {
  return std::memchr(field, '\0', size) != nullptr;
}

void CheckTable() {
  const IdentityTable& t = CrewState().identity;
  if (t.count < 0 || t.count > kIdentityEntries) std::abort();
  for (int i = 0; i < t.count; ++i) {
    const IdentityEntry& e = t.entries[i];
    if (!Terminated(e.roleCode, sizeof e.roleCode) || !Terminated(e.roleWord, sizeof e.roleWord) ||
        !Terminated(e.meshName, sizeof e.meshName))
      std::abort();
    const char* mesh = MeshForRoleCode(e.roleCode);
    if (!mesh || !Terminated(mesh, kIdentityTextField)) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vorkel_test::TempWorld& files = vorkel_fuzz::Files();
  std::filesystem::path folder = files.Path("config\\UMMUIdConfig");
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
  std::filesystem::create_directories(folder, ec);
  std::string text(reinterpret_cast<const char*>(data), size);
  size_t start = 0;
  std::string version;
  int made = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    if (line == "--") {
      version = start <= text.size() ? text.substr(start) : "";
      break;
    }
    if (IsFileName(line.substr(0, line.find('\0'))) && made < 300) {
      std::FILE* f = std::fopen((folder / line.substr(0, line.find('\0'))).c_str(), "w");
      if (f) std::fclose(f), ++made;
    }
  }
  files.WriteFile("Meshes\\UMmu\\ver.dtf", version);
  ResetModuleState();
  LoadIdentityTable();
  CheckTable();
  for (const char* code : {"", "Capt", "TECH", "zz", "\x7f\x80", "Capt-"}) {
    const char* mesh = MeshForRoleCode(code);
    if (!mesh || !Terminated(mesh, kIdentityTextField)) std::abort();
  }
  float v = ReadAddonVersion();
  if (!(v == -1 || (std::isfinite(v) && std::fabs(v) <= 1e6f))) std::abort();
  ResetModuleState();
  return 0;
}
