// Shared by the fuzz targets: one temporary working folder for the whole run,
// filled from the sample world, a fresh simulated world with one landed
// generic ship for each input, and the splitting of an input into lines.
#pragma once

#include <dlfcn.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "sim/world.h"
#include "support/landed_ship.h"
#include "support/temp_world.h"

namespace vorkel_fuzz {

// The working folder of the run: the sample world's add-on files (cargo
// definitions, meshes, crew files), the ship class and its scenario. Made on
// first use; the process works inside it from then on.
inline vorkel_test::TempWorld& Files() {
  static vorkel_test::TempWorld* files = [] {
    auto* tw = new vorkel_test::TempWorld();
    tw->CopyFromSampleWorld("Meshes");
    tw->CopyFromSampleWorld("Modules");
    tw->CopyFromSampleWorld("config/vessels/UCGO");
    tw->CopyFromSampleWorld("config/UMMUIdConfig");
    tw->WriteFile("config\\vessels\\FuzzShip.cfg", vorkel_test::LandedShipClassFile());
    tw->WriteFile("Scenarios\\FuzzShip.scn", vorkel_test::LandedShipScenario("FuzzShip"));
    // Only the folder goes when the run ends: the worlds stay, since the
    // host's own static state may already be gone by then.
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(files->root(), ec);
    });
    return tw;
  }();
  return *files;
}

// A fresh world on the run's folder; with `withShip` the ship "Ship" is loaded.
class FreshWorld {
 public:
  explicit FreshWorld(bool withShip) {
    sim::WorldConfig config;
    config.worldDir = Files().root();
    sim::UseStrictHost(config);  // no kinder than a simulator
    world_ = std::make_unique<sim::World>(config);
    std::string error;
    if (withShip && world_->LoadScenario(Files().Path("Scenarios\\FuzzShip.scn"), error)) {
      ship_ = oapiGetObjectByName("Ship");
    }
  }
  sim::World& world() { return *world_; }
  OBJHANDLE ship() const { return ship_; }

 private:
  std::unique_ptr<sim::World> world_;
  OBJHANDLE ship_ = nullptr;
};

// The module library beside the host library, loaded by the fuzz target and
// held for the whole run: a world that ends does not unload it then (its
// coverage counters must stay mapped), and its module-wide state can be put
// back between inputs. Null when it cannot be loaded.
inline void* HeldModule() {
  static void* module = [] {
    Files().CopyFromSampleWorld("config/vessels/Vorkel.cfg");
    Dl_info info;
    if (!dladdr(reinterpret_cast<void*>(&oapiGetSimTime), &info) || !info.dli_fname)
      return static_cast<void*>(nullptr);
    std::string folder(info.dli_fname);
    folder = folder.substr(0, folder.rfind('/') + 1);
    return dlopen((folder + "Vorkel.so").c_str(), RTLD_NOW | RTLD_LOCAL);
  }();
  return module;
}

// Puts the held module's module-wide state (airlock table and counter,
// identity table, cached version, the instance handle) back to its load-time
// value, so that every input starts alike: the state is cleared and the
// module's entry given its handle again, as the host does when it loads the
// module, and the module must then hand back that same handle. Only while
// none of its vessels exists.
inline void ResetHeldModule() {
  void* module = HeldModule();
  if (!module) std::abort();
  using ResetFn = void (*)();
  using InstanceFn = HINSTANCE (*)();
  static ResetFn reset = reinterpret_cast<ResetFn>(dlsym(module, "_Z16ResetModuleStatev"));
  static InitModuleFn init = reinterpret_cast<InitModuleFn>(dlsym(module, "InitModule"));
  static InstanceFn instance = reinterpret_cast<InstanceFn>(dlsym(module, "_Z14ModuleInstancev"));
  if (!reset || !init || !instance) std::abort();
  reset();
  init(static_cast<HINSTANCE>(module));
  if (instance() != static_cast<HINSTANCE>(module)) std::abort();
}

// Removes the crew exchange files, which a previous input may have left.
inline void RemoveExchangeFiles() {
  std::error_code ec;
  std::filesystem::remove(Files().Path("config\\UMmutmp.cfg"), ec);
  std::filesystem::remove(Files().Path("config\\UMmutmpT.cfg"), ec);
}

// Calls `each(char* line)` for every line of the input, CR/LF stripped, each
// in a buffer of exactly its length plus the terminator, so that a read past
// the end shows.
template <class Each>
void ForEachLine(const uint8_t* data, size_t size, Each each) {
  size_t start = 0;
  while (start <= size) {
    size_t end = start;
    while (end < size && data[end] != '\n') ++end;
    size_t length = end;
    if (length > start && data[length - 1] == '\r') --length;
    std::vector<char> line(data + start, data + length);
    line.push_back('\0');
    each(line.data());
    start = end + 1;
  }
}

// The input as one text, cut at its first zero byte.
inline std::string AsText(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  return text.substr(0, text.find('\0'));
}

}  // namespace vorkel_fuzz
