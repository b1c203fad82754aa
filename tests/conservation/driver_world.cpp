#include "driver_world.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>

#include "support/fresh_folder.h"

namespace fs = std::filesystem;

namespace conservation {

namespace {

const char kScenarioHead[] =
    "BEGIN_ENVIRONMENT\n  Time 0\nEND_ENVIRONMENT\n"
    "BEGIN_BODY\n  Name Vesta\n  Radius 262700\n  Mass 2.59e20\n"
    "  Position 1e11 -2e10 3e10\n  Orientation 0.3 1.1 -0.4\nEND_BODY\n"
    "BEGIN_FOCUS\n  Ship Miner1\nEND_FOCUS\n";

// Member names, unique in any run; roles from the sample world's identity files.
const Member kMembers[] = {
    {"Capt", "Ann Lee", 34, 70, 62},  {"Tech", "Bo Kim", 41, 72, 81},
    {"", "Cy Dale", 28, 66, 70},      {"Geo", "Di Ek", 52, 75, 90},
    {"Doc", "Eve Fry", 39, 68, 58},   {"", "Gus Hale", 45, 80, 95},
    {"Sec", "Ida Jun", 31, 64, 66},   {"Tech", "Kai Lund", 26, 71, 77},
    {"", "Mo Nash", 60, 62, 84},      {"Capt", "Ola Pike", 48, 69, 73},
    {"Doc", "Quin Rey", 37, 74, 61},  {"", "Sol Tam", 22, 78, 55},
    {"Geo", "Uma Vey", 33, 67, 68},   {"Sec", "Wes Xu", 44, 73, 99},
    {"", "Yan Zed", 57, 65, 88},      {"Tech", "Abe Bly", 29, 70, 72},
    {"", "Cal Dunn", 35, 76, 80},     {"Doc", "Eda Fisk", 42, 63, 59},
    {"Capt", "Gil Hart", 50, 71, 91}, {"", "Ira Jost", 24, 79, 64},
};
const int kMemberCount = sizeof kMembers / sizeof kMembers[0];

const double kPi = 3.14159265358979323846;
const double kMetresPerDegree = 262700 * kPi / 180;
const int kCrowdShips = 12;
const double kCrowdRing = 6;  // m from the common point to each ship's centre

std::string Number(double v) {
  char text[64];
  std::snprintf(text, sizeof text, "%.9g", v);
  return text;
}

std::string ShipBlock(const std::string& name, double lng, double lat, double heading, double ore,
                      const std::string& extra) {
  std::string b = name + ":Vorkel\n  STATUS Landed Vesta\n  POS " + Number(lng) + " " +
                  Number(lat) + "\n  HEADING " + Number(heading) + "\n" + extra;
  b += "  OreTankLevel " + Number(ore) + "\n  RefillRate 0\nEND\n";
  return b;
}

std::string CrewLine(const Member& m) {
  std::string name = m.name;
  for (char& c : name)
    if (c == ' ') c = '_';
  std::string full = m.role + "-" + name;  // no role code: the value begins with "-"
  return "  UMMUCREW " + full + "-" + std::to_string(m.age) + "-" + std::to_string(m.pulse) + "-" +
         std::to_string(m.weight) + "\n";
}

// The crew add-on's EVA record naming `m`, so a crew vessel made next carries
// the member's age, pulse and weight.
void WriteEvaRecord(const Member& m) {
  unsigned char record[104] = {0};
  std::string full = "UMmu_" + (m.role.empty() ? m.name : m.role + "-" + m.name);
  std::snprintf(reinterpret_cast<char*>(record), 40, "%s", full.c_str());
  std::snprintf(reinterpret_cast<char*>(record + 40), 40, "%s", "UMmu/UMmu");
  int32_t values[6] = {m.age, m.pulse, 100, m.weight, 0, 0};
  std::memcpy(record + 80, values, sizeof values);
  fs::create_directories("config");
  std::ofstream out("config/UMmutmp.cfg", std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(record), sizeof record);
}

double Uniform(std::mt19937& rng, double a, double b) {
  return std::uniform_real_distribution<double>(a, b)(rng);
}

double OreLevel(std::mt19937& rng) {
  return 10.0 * std::uniform_int_distribution<int>(0, 10)(rng);
}

StartSpec DockedStart(std::mt19937& rng) {
  StartSpec s;
  s.layout = Layout::Docked;
  s.ships = {"Miner1", "Miner2", "Miner3"};
  for (int i = 0; i < 3; ++i) s.oreLevels.push_back(OreLevel(rng));
  s.crew.push_back({kMembers[0], "Miner1", "", {}});
  s.crew.push_back({kMembers[1], "Miner3", "", {}});
  const char* refs[] = {"Miner1", "Miner2", "Miner3"};
  for (int i = 2; i < 5; ++i) {
    double side = rng() % 2 ? 1 : -1;
    s.crew.push_back(
        {kMembers[i], "", refs[i - 2], {side * Uniform(rng, 5, 12), 0, Uniform(rng, -8, 8)}});
  }
  s.units.push_back({"Box1", "CargoBox", "Miner1", {-5, 0, Uniform(rng, -4, 2)}});
  s.units.push_back({"Rock1", "CargoRock", "Miner3", {4, 0, Uniform(rng, -2, 2)}});
  s.units.push_back({"Fuel1", "CargoFuel", "Miner2", {-4.5, 0, Uniform(rng, 0, 3)}});
  return s;
}

StartSpec CrowdStart(std::mt19937& rng) {
  StartSpec s;
  s.layout = Layout::Crowd;
  for (int i = 0; i < kCrowdShips; ++i) {
    s.ships.push_back("Miner" + std::to_string(i + 1));
    s.oreLevels.push_back(OreLevel(rng));
  }
  // Two seats taken; everyone else waits outside every box, behind a ship.
  int next = 0;
  s.crew.push_back({kMembers[next++], s.ships[0], "", {}});
  s.crew.push_back({kMembers[next++], s.ships[kCrowdShips / 2], "", {}});
  while (next < kMemberCount) {
    std::string ref = s.ships[rng() % kCrowdShips];
    s.crew.push_back({kMembers[next++], "", ref, {Uniform(rng, -3, 3), 0, -Uniform(rng, 11, 16)}});
  }
  s.units.push_back({"Box1", "CargoBox", "Miner3", {0, 0, -9}});
  s.units.push_back({"Rock1", "CargoRock", "Miner8", {0, 0, -9}});
  return s;
}

}  // namespace

StartSpec MakeStart(Layout layout, uint32_t seed) {
  std::mt19937 rng(seed * 2654435761u + 17);
  return layout == Layout::Docked ? DockedStart(rng) : CrowdStart(rng);
}

std::string EvaVesselName(const Member& m) {
  std::string name = "UMmu_" + (m.role.empty() ? m.name : m.role + "-" + m.name);
  for (char& c : name)
    if (c == ' ') c = '_';
  return name;
}

DriverWorld::DriverWorld(const StartSpec& setup, double step, uint32_t hostSeed)
    : step_(step), hostSeed_(hostSeed) {
  previous_ = fs::current_path().string();
  root_ = vorkel_test::MakeFreshFolder("vorkel-driver");
  for (const char* part : {"config", "Meshes", "Modules"}) {
    fs::copy(fs::path(VORKEL_SOURCE_DIR) / "world" / part, fs::path(root_) / part,
             fs::copy_options::recursive);
  }
  fs::create_directories(fs::path(root_) / "Scenarios");
  BuildStart(setup);
}

DriverWorld::~DriverWorld() {
  world_.reset();
  std::error_code ec;
  fs::current_path(previous_, ec);
  fs::remove_all(root_, ec);
}

void DriverWorld::NewWorld() {
  world_.reset();
  sim::WorldConfig config;
  config.worldDir = root_;
  config.step = step_;
  config.seed = hostSeed_;
  // No kinder than a simulator (docs/world.md): handles given again, the list
  // reordered by deletions, stale handles fatal; VORKEL_REUSE_HANDLES=0 and
  // the like turn one off.
  sim::UseStrictHost(config);
  world_ = std::make_unique<sim::World>(config);
}

bool DriverWorld::Load(const std::string& name, std::string& error) {
  return world_->LoadScenario(root_ + "/Scenarios/" + name, error);
}

bool DriverWorld::Save(const std::string& name, std::string& error) {
  return world_->SaveScenario(root_ + "/Scenarios/" + name, error);
}

bool DriverWorld::SaveAndReload(const std::string& name, std::string& error) {
  if (!Save(name, error)) return false;
  NewWorld();
  return Load(name, error);
}

// The ships come from a written scenario (their keys and crew lines), the
// crew vessels and loose units are made in it by the host as a pilot's
// session would, and the whole is saved as the start that every replay loads.
void DriverWorld::BuildStart(const StartSpec& setup) {
  std::string text = std::string(kScenarioHead) + "BEGIN_SHIPS\n";
  for (size_t i = 0; i < setup.ships.size(); ++i) {
    std::string extra;
    for (const Placement& p : setup.crew)
      if (p.ship == setup.ships[i]) extra += CrewLine(p.member);
    double lng = 12.5, lat = -3.25, heading = 0;
    if (setup.layout == Layout::Docked) {
      // Miner1 and Miner2 nose to nose, 7 m apart; Miner3 about 46 m south.
      if (i == 0) extra = "  DOCKINFO 0:0,Miner2\n" + extra;
      if (i == 1) {
        lat = -3.25 + 7 / kMetresPerDegree;
        heading = 180;
        extra = "  DOCKINFO 0:0,Miner1\n" + extra;
      }
      if (i == 2) lat = -3.26, heading = 90;
    } else {
      // On a ring around a common point, facing it: the point lies in every box.
      double angle = 2 * kPi * static_cast<double>(i) / kCrowdShips;
      lng += kCrowdRing * std::sin(angle) / (kMetresPerDegree * std::cos(lat * kPi / 180));
      lat += kCrowdRing * std::cos(angle) / kMetresPerDegree;
      heading = std::fmod(angle * 180 / kPi + 180, 360);
    }
    text += ShipBlock(setup.ships[i], lng, lat, heading, setup.oreLevels[i], extra);
  }
  text += "END_SHIPS\n";
  {
    std::ofstream out(root_ + "/Scenarios/Ships.scn", std::ios::trunc);
    out << text;
  }
  NewWorld();
  std::string error;
  if (!Load("Ships.scn", error)) throw std::runtime_error("start scenario refused: " + error);
  for (const Placement& p : setup.crew) {
    if (!p.ship.empty()) continue;
    WriteEvaRecord(p.member);
    sim::Vessel* ref = world_->FindVessel(p.ref);
    if (!ref || !world_->CreateVesselAt(EvaVesselName(p.member), "UMmu", *ref, p.at, &error))
      throw std::runtime_error("crew vessel refused: " + error);
  }
  std::remove("config/UMmutmp.cfg");
  for (const LooseUnit& u : setup.units) {
    sim::Vessel* ref = world_->FindVessel(u.ref);
    if (!ref || !world_->CreateVesselAt(u.name, "UCGO\\Cargos\\" + u.cargo, *ref, u.at, &error))
      throw std::runtime_error("cargo unit refused: " + error);
  }
  if (!SaveAndReload("Start.scn", error)) throw std::runtime_error("start refused: " + error);
}

VECTOR3 OffsetIn(OBJHANDLE ship, OBJHANDLE v) {
  VESSEL* s = oapiGetVesselInterface(ship);
  VECTOR3 shipGlobal, otherGlobal, a, b;
  oapiGetGlobalPos(ship, &shipGlobal);
  oapiGetGlobalPos(v, &otherGlobal);
  s->Global2Local(shipGlobal, a);
  s->Global2Local(otherGlobal, b);
  return _V(b.x - a.x, b.y - a.y, b.z - a.z);
}

bool InsideBox(const VECTOR3& d) {
  const Box& b = kAirlockBox;
  return b.xMin < d.x && d.x < b.xMax && b.yMin < d.y && d.y < b.yMax && b.zMin < d.z &&
         d.z < b.zMax;
}

}  // namespace conservation
