// A fuzz input's own world with the Vorkel module: made from a scenario of
// the run's folder, stepped with the invariants checked after every step,
// saved and reloaded into a fresh world. Ends the world before it goes, and
// the caller resets the held module after that.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/event_text.h"
#include "fuzz_invariants.h"
#include "fuzz_world.h"

namespace vorkel_fuzz {

class VorkelRun {
 public:
  // Loads `scenario` (a name under the run's folder); aborts when refused,
  // since the targets only load scenarios they wrote themselves.
  explicit VorkelRun(const char* scenario) { Load(scenario, false); }

  sim::World& world() { return *world_; }

  // Takes the world as it now stands as the start of the run: after vessels
  // were added by hand.
  void Restart() { check_.Start(*world_, false); }

  void Steps(int count) {
    for (int i = 0; i < count; ++i) {
      sim::Vessel* focus = world_->Focus();
      world_->Step();
      for (const auto& e : world_->TakeEvents())
        if (trace_) std::fprintf(stderr, "%.2f %s\n", e.time, app::EventText(e).c_str());
      check_.AfterStep(*world_, focus ? focus->name : "", miningKeys_);
      miningKeys_ = 0;
    }
  }

  void Key(const char* label, DWORD code, bool shift = false) {
    world_->QueueKey(label, code, shift ? std::vector<DWORD>{0x2A} : std::vector<DWORD>{});
    if (code == 0x07) ++miningKeys_;
  }

  // Saves and loads what was saved into a fresh world: it must load, and hold
  // the same units and people. False when the save itself failed.
  bool SaveAndReload() {
    const char name[] = "Scenarios\\FuzzRunSaved.scn";
    std::string error;
    if (!world_->SaveScenario(Files().Path(name), error)) return false;
    Load(name, true);
    return true;
  }

 private:
  void Load(const char* name, bool reload) {
    sim::WorldConfig config;
    config.worldDir = Files().root();
    config.step = 0.5;
    sim::UseStrictHost(config);  // no kinder than a simulator
    world_.reset();
    world_ = std::make_unique<sim::World>(config);
    std::string error;
    if (!world_->LoadScenario(Files().Path(name), error)) {
      std::fprintf(stderr, "scenario refused: %s\n", error.c_str());
      std::abort();
    }
    world_->TakeEvents();
    check_.Start(*world_, reload);
  }

  std::unique_ptr<sim::World> world_;
  Invariants check_;
  // VORKEL_FUZZ_TRACE=1 prints the transcript events of every step.
  bool trace_ = std::getenv("VORKEL_FUZZ_TRACE") != nullptr;
  int miningKeys_ = 0;
};

// The scenario head of one landed Vorkel "Miner1" in focus; its block is left
// open for more lines.
inline std::string MinerScenarioHead() {
  return "BEGIN_ENVIRONMENT\n  Time 0\nEND_ENVIRONMENT\n"
         "BEGIN_BODY\n  Name Vesta\n  Radius 262700\n  Mass 2.59e20\n"
         "  Position 1e11 -2e10 3e10\n  Orientation 0.3 1.1 -0.4\nEND_BODY\n"
         "BEGIN_FOCUS\n  Ship Miner1\nEND_FOCUS\n"
         "BEGIN_SHIPS\nMiner1:Vorkel\n  STATUS Landed Vesta\n  POS 12.5 -3.25\n  HEADING 45\n";
}

}  // namespace vorkel_fuzz
