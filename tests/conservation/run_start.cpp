// The starts of the runs: the members, ships, crew vessels and units of each
// layout and the variants some seeds add, all drawn from the seed.
#include <random>
#include <sstream>

#include "driver_world.h"
#include "name_bits.h"

namespace conservation {

namespace {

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

// Start times: mostly 0, some late, some with the clock's whole seconds past
// what 32 bits hold (2^31 = 2147483648, 2^32 = 4294967296) or about to pass it.
const char* const kStartTimes[] = {
    "5", "1000.05", "2147483630", "2147483648.5", "4294967290.2", "86400000000"};

// Crew lines a ship of one seat with a member aboard refuses: a second
// member beyond the seat, and a malformed line (age 0).
const char* const kRefusedLines[] = {"UMMUCREW Doc-Zed_Extra-40-71-80",
                                     "UMMUCREW Sec-Yul_Bad-0-70-70"};

void DrawVariants(StartSpec& s, std::mt19937& rng, unsigned variants) {
  // Every draw is made whatever is left out, so a seed keeps the rest.
  int time = static_cast<int>(rng() % 16);
  if (time >= 10 && (variants & kStartLate)) s.startTime = kStartTimes[time - 10];
  if (rng() % 4 == 0 && (variants & kStartRefused))
    s.refusedLines.assign(std::begin(kRefusedLines), std::end(kRefusedLines));
  if (s.layout != Layout::Docked) return;
  bool lookalike = rng() % 4 == 0, flyer = rng() % 3 == 0;
  if (lookalike && (variants & kStartLookalike)) {
    s.ships.push_back("UMmuTruck");
    s.oreLevels.push_back(OreLevel(rng));
    s.lookalikes = {"UMmuTruck", "UMmuTNowhere"};
  }
  if (rng() % 2 == 0 && (variants & kStartPair)) {
    s.ships.push_back("Miner4");
    s.oreLevels.push_back(OreLevel(rng));
    s.secondPair = true;
  }
  if (flyer && (variants & kStartFlyer)) {
    s.flyer = "Flyer";
    s.flyerCrew.push_back(kMembers[5]);
  }
}

// Ships of three seats and three slots among the one-seat ones: in the
// docked layout the receiver of the first pair (Miner2, with two members
// aboard and two units in its slots 1 and 2, slot 0 free for production)
// and the third ship, and Miner4 when there is one; in the crowd every third
// ship of the ring, one with a unit in its last slot. Miner1 keeps its one
// seat, which the refused crew lines are beyond.
void AddWideShips(StartSpec& s, std::mt19937& rng) {
  if (s.layout == Layout::Docked) {
    s.wide = {"Miner2", "Miner3"};
    if (s.secondPair && rng() % 2 == 0) s.wide.insert("Miner4");
    s.crew.push_back({kMembers[6], "Miner2", "", {}});
    s.crew.push_back({kMembers[7], "Miner2", "", {}});
    s.aboard.push_back({"Miner2", "CargoBox", 1});
    s.aboard.push_back({"Miner2", "CargoFuel", 2});
    return;
  }
  for (int i = 2; i < kCrowdShips; i += 3) s.wide.insert(s.ships[i]);
  s.aboard.push_back({s.ships[2], "CargoRock", 2});
}

// A crowd larger than any ship's memory of those not yet outside: forty
// crew vessels standing in the first ship's box (and in many others) at the
// load, none of whom has been outside since.
void AddThrong(StartSpec& s, std::mt19937& rng) {
  for (int i = 0; i < 40; ++i)
    s.crew.push_back(
        {ExtraMember(i), "", s.ships[0], {Uniform(rng, -2.5, 2.5), 0, Uniform(rng, -6.5, -1)}});
}

}  // namespace

Member ExtraMember(int index) {
  static const char* const first[] = {"Al", "Bea", "Cor", "Dag", "Eli", "Fen", "Gia", "Hal"};
  static const char* const last[] = {"Ames", "Birk", "Cole", "Dorn", "Eyre"};
  static const char* const roles[] = {"", "Tech", "Geo", "Doc", "Sec"};
  Member m;
  m.role = roles[index % 5];
  m.name = std::string(first[index % 8]) + " " + last[(index / 8) % 5];
  m.age = 20 + index % 40;
  m.pulse = 100 + index % 40;  // no member of the first twenty has a pulse this high
  m.weight = 50 + index % 40;
  return m;
}

unsigned ParseVariants(const std::string& names) {
  static const std::pair<const char*, unsigned> kNames[] = {
      {"late", kStartLate},   {"refused", kStartRefused}, {"lookalike", kStartLookalike},
      {"flyer", kStartFlyer}, {"throng", kStartThrong},   {"pair", kStartPair},
      {"wide", kStartWide}};
  return ParseNameBits(names, kNames, kAllVariants);
}

StartSpec MakeStart(Layout layout, uint32_t seed, unsigned variants) {
  std::mt19937 rng(seed * 2654435761u + 17);
  StartSpec s = layout == Layout::Docked ? DockedStart(rng) : CrowdStart(rng);
  DrawVariants(s, rng, variants);
  if (layout == Layout::Crowd && rng() % 6 == 0 && (variants & kStartThrong)) AddThrong(s, rng);
  // Drawn after the others, so the seeds of the other variants stay as they were.
  if (rng() % 2 == 0 && (variants & kStartWide)) AddWideShips(s, rng);
  return s;
}

std::string EvaVesselName(const Member& m) {
  std::string name = "UMmu_" + (m.role.empty() ? m.name : m.role + "-" + m.name);
  for (char& c : name)
    if (c == ' ') c = '_';
  return name;
}

}  // namespace conservation
