// Fuzzes the cargo definition file reader: the input is the text of a
// definition file; its first line is also tried as a cargo name. Every text
// the reader yields must end inside its field.
#include <cstdlib>
#include <cstring>
#include <string>

#include "cargo/definition_file.h"
#include "fuzz_world.h"

namespace {

template <size_t N>
void CheckTerminated(const char (&field)[N]) {
  if (memchr(field, '\0', N) == nullptr) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vorkel_test::TempWorld& files = vorkel_fuzz::Files();
  files.WriteFile("config\\vessels\\UCGO\\Cargos\\FuzzUnit.cfg",
                  std::string(reinterpret_cast<const char*>(data), size));
  CargoDefinition def;
  std::memset(&def, 0x5A, sizeof def);  // no help from zeroed memory
  ReadCargoDefinition("FuzzUnit", def);
  CheckTerminated(def.cargoName);
  CheckTerminated(def.meshName);
  CheckTerminated(def.namePrefix);
  CheckTerminated(def.description);

  std::string name = vorkel_fuzz::AsText(data, size);
  name = name.substr(0, name.find('\n'));
  char resolved[kCargoNameMax + 1];
  if (ResolveCargoName(name.c_str(), resolved)) {
    CheckTerminated(resolved);
    char stored[kCargoNameMax + 1];
    StoredCargoName(resolved, stored, sizeof stored);
    CheckTerminated(stored);
  }
  return 0;
}
