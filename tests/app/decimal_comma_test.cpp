// A run in a process whose LC_NUMERIC has a decimal comma, as a simulator
// may set one: every number of the files and the script reads as written
// with its point (the scenario file, the ship's own scenario lines, the cargo
// definition, the loose unit's class file, the script), and the saved
// scenario and the transcript are written with points again.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "captured_run.h"
#include "support/decimal_comma_locale.h"
#include "support/fresh_folder.h"
#include "support/temp_world.h"

namespace fs = std::filesystem;

namespace {

const char kScenario[] =
    "BEGIN_ENVIRONMENT\n  Time 1.5\nEND_ENVIRONMENT\n"
    "BEGIN_FOCUS\n  Ship Miner1\nEND_FOCUS\n"
    "BEGIN_SHIPS\nMiner1:Vorkel\n  STATUS Landed Vesta\n  POS 12.5 -3.25\n  HEADING 45.5\n"
    "  OreTankLevel 42.75\n  RefillRate 0.25\nEND\nEND_SHIPS\n";

// CargoRock with a mass of 20.5 kg and a size and touchdown points that the
// host must read to build the loose unit.
const char kCargoRock[] =
    "MeshName = UCGO/CargoRock\nUcDescription = Rock cargo\nMass = 20.5\nSize = 0.65\n"
    "TouchdownPoints = 0 -0.65 0.5  -0.5 -0.65 -0.5  0.5 -0.65 -0.5\n"
    "BEGIN_ATTACHMENT\nP 0 -0.65 0  0 -1 0  0 0 1  UCGOCG\nEND_ATTACHMENT\n";

// Produced before the first step at 1.5 s (whole second 1), the unit is set
// down at 11 s. The first status line shows the level loaded less the
// unit's 20 %, rounded: 22.75 as 23.
const char kScript[] =
    "1.5 key 7\n"
    "1.5 expect hud Miner1 21 Status: Autospawn disabled. Rock tanks at 23%\n"
    "1.5 expect hud Miner1 18 Rock cargo produced.\n"
    "1.5 expect mass Miner1 2020.5\n"
    "10.8 expect novessel CARG01\n"
    "11.05 expect vessel CARG01 UCGO\\Cargos\\CargoRock\n"
    "11.05 expect mass CARG01 20.5\n"
    "11.05 expect mass Miner1 2000\n"
    "11.05 expect at Miner1 Miner1 0 0 0 0.25\n";

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class DecimalComma : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = fs::current_path();
    root_ = vorkel_test::MakeFreshFolder("vorkel-comma");
    vorkel_test::CopySampleWorldInstall(root_.string());
    Write("config/vessels/UCGO/Cargos/CargoRock.cfg", kCargoRock);
    Write("Scenarios/Comma.scn", kScenario);
    Write("case.script", kScript);
  }
  void TearDown() override {
    // The run works inside the world folder: leave it before it goes, so
    // that the tests after this one in the same process have a folder.
    std::error_code ec;
    fs::current_path(previous_, ec);
    fs::remove_all(root_, ec);
  }
  void Write(const std::string& name, const std::string& text) {
    fs::path p = root_ / name;
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
  }

  // vorkel-sim run Comma --script case.script --step 0.1 --until 12.5 --save saved.scn
  int Run() {
    std::string world = root_.string(), script = (root_ / "case.script").string(),
                save = (root_ / "saved.scn").string();
    std::vector<const char*> args = {
        "vorkel-sim", "run", "Comma",   "--world", world.c_str(), "--script",   script.c_str(),
        "--step",     "0.1", "--until", "12.5",    "--save",      save.c_str(), "--no-progress"};
    // Its output stays in out.txt and err.txt for the test to read.
    return app_test::RunCaptured(args, root_).status;
  }

  fs::path root_;
  fs::path previous_;  // the working folder before the test
};

TEST_F(DecimalComma, EveryFileAndTheScriptReadAsWritten) {
  vorkel_test::DecimalCommaLocale comma;
  VORKEL_REQUIRE_DECIMAL_COMMA(comma);
  EXPECT_EQ(Run(), 0) << ReadAll(root_ / "err.txt") << ReadAll(root_ / "out.txt");
  std::string saved = ReadAll(root_ / "saved.scn");
  // 42.75 % loaded, 20 % into the unit, 11 s of refill at 0.25 % a second.
  for (const char* line : {"  Time 12.5\n", "  POS 12.5 -3.25\n", "  HEADING 45.5\n",
                           "  OreTankLevel 25.5\n", "  RefillRate 0.25\n"})
    EXPECT_NE(saved.find(line), std::string::npos) << line << " in\n" << saved;
  std::string transcript = ReadAll(root_ / "out.txt");
  for (const char* line : {"1.50 key Miner1 7 taken\n", "1.60 mass Miner1 2020.5\n",
                           "11.00 create CARG01 UCGO\\Cargos\\CargoRock landed\n"})
    EXPECT_NE(transcript.find(line), std::string::npos) << line << " in\n" << transcript;
}

}  // namespace
