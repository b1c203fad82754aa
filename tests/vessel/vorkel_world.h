// A temporary simulator working folder with the sample world's class files,
// meshes and add-on files, in which the host loads the real Vorkel module.
// Vessels are looked up by name and used as Vorkel objects, so a test can call
// the callbacks directly and look at the members.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/api.h"
#include "support/temp_world.h"
#include "vessel/vorkel.h"

namespace vorkel_test {

// One text drawn into a test's own HUD device context.
struct DrawnText {
  int x, y;
  std::string text;
};

class VorkelWorld {
 public:
  explicit VorkelWorld(const sim::WorldConfig& config = sim::WorldConfig());

  // Loads a scenario whose one ship "Miner1" is a landed Vorkel (of class
  // `className`, a class file of the module) whose block holds the standard
  // lines and then `extraLines` (one a line). Fails the test and returns
  // null when the host refuses it.
  Vorkel* LoadMiner(const std::vector<std::string>& extraLines = {},
                    const std::string& className = "Vorkel");

  // Saves the world and returns the lines of the block of `ship`, without
  // their leading blanks, "Miner1:Vorkel" and "END" excluded.
  std::vector<std::string> SavedBlock(const std::string& ship = "Miner1");

  // Draws the HUD of `v` into a capturing device context of height `hudHeight`.
  std::vector<DrawnText> DrawHud(Vorkel& v, int hudHeight = 1024);

  // Steps the world `count` times by `dt`.
  void Run(int count, double dt);

  static Vorkel* Find(const std::string& name);

  TempWorld tw;
};

// A suite whose tests draw or inspect the HUD themselves: the host's own HUD
// drawing stays off, so message times run only when a test draws.
class VorkelTest : public ::testing::Test {
 protected:
  // The Miner1 of VorkelWorld::LoadMiner; a failed load fails the test.
  Vorkel* Load(const std::vector<std::string>& lines) {
    w.tw.world().SetHudOn(false);
    Vorkel* v = w.LoadMiner(lines);
    EXPECT_NE(v, nullptr);
    return v;
  }
  VorkelWorld w;
};

// A key-state array with the given scan codes held down.
struct KeyState {
  explicit KeyState(std::initializer_list<DWORD> held = {});
  char bytes[256];
};

}  // namespace vorkel_test
