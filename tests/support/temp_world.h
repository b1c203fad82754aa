// A fresh simulated world in a temporary folder with real files, for tests.
// The process works inside the folder while the fixture lives, as the
// simulator works inside its working folder.
#pragma once

#include <memory>
#include <string>

#include "sim/world.h"

namespace vorkel_test {

// A world whose handles are given once only, or reused, whatever the
// environment asks for: for tests of what each promises.
inline sim::WorldConfig HandlesReused(bool reused) {
  sim::WorldConfig c;
  c.reuseHandles = reused;
  return c;
}

// Copies a file or folder of the sample world (world/ of the source tree)
// into the world folder `root`, as installed: the exchange files that a run
// in the sample world leaves in its config folder stay behind, or a stale
// member's record would come into a test that never wrote one.
void CopySampleWorldPart(const std::string& root, const std::string& name);
// The sample world's installed folders (config, Meshes, Modules) into `root`.
void CopySampleWorldInstall(const std::string& root);

class TempWorld {
 public:
  explicit TempWorld(const sim::WorldConfig& config = sim::WorldConfig());
  ~TempWorld();  // leaves the folder and removes it
  TempWorld(const TempWorld&) = delete;
  TempWorld& operator=(const TempWorld&) = delete;

  // Absolute path of a file named as the simulator names it ("config\x.cfg").
  std::string Path(const std::string& name) const;
  // Writes a file, making its folders; the name may use '\' or '/'.
  void WriteFile(const std::string& name, const std::string& content) const;
  std::string ReadFile(const std::string& name) const;  // empty when missing
  bool Exists(const std::string& name) const;
  void RemoveFile(const std::string& name) const;
  // Copies a file or folder of the sample world (world/ of the source tree).
  void CopyFromSampleWorld(const std::string& name) const;
  // The whole sample world into this one, then its scenario `name`
  // ("Mission") loaded; false with `error` when the load fails.
  bool LoadSampleScenario(const std::string& name, std::string& error);

  sim::World& world() { return *world_; }
  const std::string& root() const { return root_; }

 private:
  std::string root_;      // the temporary folder
  std::string previous_;  // working folder before
  std::unique_ptr<sim::World> world_;
};

}  // namespace vorkel_test
