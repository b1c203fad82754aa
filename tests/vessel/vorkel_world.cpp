/*
 * Builds a one-ship scenario as text in a temporary folder, has the host load it and hands tests
 * the ship as a Vorkel object. The constructor copies the class, mesh and module files first, so
 * they are in place before a load. SavedBlock, DrawHud and Run then work on the world that
 * LoadMiner filled, and KeyState makes key input for the callbacks.
 */
#include "vorkel_world.h"

#include <gtest/gtest.h>

#include <sstream>

#include "sim/hud_capture.h"

namespace vorkel_test {

namespace {

// Ends inside the open ship list: LoadMiner appends the ship's block, its END and END_SHIPS.
const char kScenarioHead[] =
    "BEGIN_ENVIRONMENT\n"
    "  Time 0\n"
    "END_ENVIRONMENT\n"
    "BEGIN_BODY\n"
    "  Name Vesta\n"
    "  Radius 262700\n"
    "  Mass 2.59e20\n"
    "  Position 1e11 -2e10 3e10\n"
    "  Orientation 0.3 1.1 -0.4\n"
    "END_BODY\n"
    "BEGIN_FOCUS\n"
    "  Ship Miner1\n"
    "END_FOCUS\n"
    "BEGIN_SHIPS\n";
const char kMinerLines[] =
    "  STATUS Landed Vesta\n"
    "  POS 12.5 -3.25\n"
    "  HEADING 45\n";

}  // namespace

VorkelWorld::VorkelWorld(const sim::WorldConfig& config) : tw(config) {
  tw.CopyFromSampleWorld("config");
  tw.CopyFromSampleWorld("Meshes");
  tw.CopyFromSampleWorld("Modules");
}

Vorkel* VorkelWorld::LoadMiner(const std::vector<std::string>& extraLines,
                               const std::string& className) {
  std::string text = std::string(kScenarioHead) + "Miner1:" + className + "\n" + kMinerLines;
  for (const std::string& line : extraLines) text += "  " + line + "\n";
  text += "END\nEND_SHIPS\n";
  tw.WriteFile("Scenarios/VesselTest.scn", text);
  std::string error;
  if (!tw.world().LoadScenario(tw.Path("Scenarios/VesselTest.scn"), error)) {
    ADD_FAILURE() << "scenario refused: " << error;
    return nullptr;
  }
  Vorkel* v = Find("Miner1");
  EXPECT_NE(v, nullptr);
  return v;
}

std::vector<std::string> VorkelWorld::SavedBlock(const std::string& ship) {
  std::string error;
  EXPECT_TRUE(tw.world().SaveScenario(tw.Path("Scenarios/Saved.scn"), error)) << error;
  std::istringstream in(tw.ReadFile("Scenarios/Saved.scn"));
  std::vector<std::string> block;
  std::string line;
  bool inside = false;
  while (std::getline(in, line)) {
    // A carriage return left by Windows line ends would keep the line from matching END.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    size_t start = line.find_first_not_of(" \t");
    std::string bare = start == std::string::npos ? "" : line.substr(start);
    if (!inside) {
      // The colon keeps Miner1 from matching Miner10:Vorkel, and rfind from position 0 accepts a
      // match only at the line's start. The header itself is not collected.
      inside = bare.rfind(ship + ":", 0) == 0;
    } else if (bare == "END") {
      break;
    } else {
      block.push_back(bare);
    }
  }
  return block;
}

// Drawing changes the vessel: clbkDrawHUD takes one simulation step off the time of each line that
// is up.
std::vector<DrawnText> VorkelWorld::DrawHud(Vorkel& v, int hudHeight) {
  // The host's own device context, so that the texts come back as the host
  // records them on this system (through the system's TextOutA on Windows).
  sim::HudCapture capture;
  // With the default height of 1024 the centre is at 512 and a text row is 1024 / 60 = 17 pixels
  // high.
  HUDPAINTSPEC hps{1280, hudHeight, 640, hudHeight / 2, 10, 8};
  v.clbkDrawHUD(0, &hps, capture.dc());
  std::vector<DrawnText> drawn;
  for (const sim::HudText& t : capture.Finish()) drawn.push_back(DrawnText{t.x, t.y, t.text});
  return drawn;
}

void VorkelWorld::Run(int count, double dt) {
  for (int i = 0; i < count; ++i) tw.world().Step(dt);
}

Vorkel* VorkelWorld::Find(const std::string& name) {
  OBJHANDLE handle = oapiGetObjectByName(name.c_str());
  if (handle == nullptr) return nullptr;
  // Every vessel of class Vorkel is the module's Vorkel object.
  return static_cast<Vorkel*>(oapiGetVesselInterface(handle));
}

// Sets the bit that DecodeKey tests; each code must be below 256, the size of bytes.
KeyState::KeyState(std::initializer_list<DWORD> held) : bytes{} {
  for (DWORD k : held) bytes[k] = static_cast<char>(0x80);
}

}  // namespace vorkel_test
