// The tests' window into a world's inside: what a test sets or reads that no
// client of sim/world.h has a call for. Linked only by test programs (the
// vorkel_test_probe library); vorkel-sim, the benchmarks and the fuzz
// targets stay on World's public face.
//
// Every call takes the world that the host calls currently act on
// (sim::World::Current()); any other world aborts the test program, since
// the host's calls would not see what the probe changed.
#pragma once

#include <memory>
#include <string>

#include "host/api.h"
#include "sim/world.h"

namespace vorkel_test {

// The cockpit settings that the module hands over to the host, which keeps
// them without acting on them.
struct CockpitSettings {
  int& defNavDisplay;     // from oapiSetDefNavDisplay
  int& defRcsDisplay;     // from oapiSetDefRCSDisplay
  VCHUDSPEC& vcHud;       // from oapiVCRegisterHUD, as copied
  bool& vcHudRegistered;  // the last oapiVCRegisterHUD gave a HUD layout
  int (&mfdMode)[2];      // from oapiOpenMFD: left and right MFD
};
CockpitSettings Cockpit(sim::World& world);

// A scenario handle open for writing while it lives: the host's
// oapiWriteScenario_* calls append the lines it is given to text().
class ScenarioCapture {
 public:
  explicit ScenarioCapture(sim::World& world);
  ~ScenarioCapture();
  ScenarioCapture(const ScenarioCapture&) = delete;
  ScenarioCapture& operator=(const ScenarioCapture&) = delete;

  FILEHANDLE handle() const { return block_.get(); }
  const std::string& text() const { return text_; }

 private:
  sim::World& world_;
  std::string text_;
  std::unique_ptr<HostScenario> block_;
};

}  // namespace vorkel_test
