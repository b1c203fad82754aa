/*
 * Builds and owns the folder and the world of one random run. Construction writes a scenario of
 * the ships, loads it, has the host create the crew vessels and cargo units, then saves the result
 * and loads it again as the start. Each fresh load replaces the world, so vessel pointers taken
 * from an earlier one must not be kept. The methods that read or rewrite scenario files work line
 * by line on the first word, and are meant for the time between a save and a load. The folder
 * outlives its worlds and goes with the object.
 */
#include "driver_world.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "driver_event.h"
#include "sim/objects.h"
#include "support/fresh_folder.h"
#include "support/temp_world.h"
#include "vessel/vorkel.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace conservation {

namespace {

// The radius must stay equal to the one in kMetresPerDegree, or the distances between ships come
// out wrong.
const char kScenarioBody[] =
    "BEGIN_BODY\n  Name Vesta\n  Radius 262700\n  Mass 2.59e20\n"
    "  Position 1e11 -2e10 3e10\n  Orientation 0.3 1.1 -0.4\nEND_BODY\n"
    "BEGIN_FOCUS\n  Ship Miner1\nEND_FOCUS\n";

const double kPi = 3.14159265358979323846;
// About 4585 m for a degree of latitude; a degree of longitude is shorter by the cosine of the
// latitude.
const double kMetresPerDegree = 262700 * kPi / 180;
// Less than the 7 m an airlock box reaches ahead of the ship's centre, so the common point lies in
// the box of each ship facing it.
const double kCrowdRing = 6;  // m from the common point to each ship's centre

// Nine significant digits leave a longitude such as 12.5 seven decimals, steps of about half a
// millimetre on this body; the six decimals of std::to_string would give nearly 5 mm.
std::string Number(double v) {
  char text[64];
  std::snprintf(text, sizeof text, "%.9g", v);
  return text;
}

// `extra` holds whole lines, each with its newline, and goes between the heading and the ore
// level.
std::string ShipBlock(const std::string& name, const std::string& className, double lng, double lat,
                      double heading, double ore, const std::string& extra) {
  std::string b = name + ":" + className + "\n  STATUS Landed Vesta\n  POS " + Number(lng) + " " +
                  Number(lat) + "\n  HEADING " + Number(heading) + "\n" + extra;
  b += "  OreTankLevel " + Number(ore) + "\n  RefillRate 0\nEND\n";
  return b;
}

// The fields are joined by "-" and a space would split the value, so spaces in the name become
// "_": role "Capt", name "Ann Lee", 30, 70 and 80 give "UMMUCREW Capt-Ann_Lee-30-70-80".
std::string CrewLine(const Member& m) {
  std::string name = m.name;
  for (char& c : name)
    if (c == ' ') c = '_';
  std::string full = m.role + "-" + name;  // no role code: the value begins with "-"
  return "  UMMUCREW " + full + "-" + std::to_string(m.age) + "-" + std::to_string(m.pulse) + "-" +
         std::to_string(m.weight) + "\n";
}

// The sample world's cargo masses, kg, as its definition files give them.
int CargoMass(const std::string& cargo) {
  // A name other than these two counts as 20 kg, so cargo of another mass needs a case of its own.
  return cargo == "CargoBox" ? 150 : cargo == "CargoFuel" ? 400 : 20;
}

// The cargo line of the units aboard `ship` at the start; empty for none.
std::string CargoLine(const StartSpec& setup, const std::string& ship) {
  // All units share one line: a CargoBox in slot 0 and a CargoFuel in slot 2 give
  // "@@0,1,1,150,CargoBox,@@2,1,1,400,CargoFuel,".
  std::string entries;
  for (const SlotUnit& u : setup.aboard)
    if (u.ship == ship)
      entries += "@@" + std::to_string(u.slot) + ",1,1," + std::to_string(CargoMass(u.cargo)) +
                 "," + u.cargo + ",";
  return entries.empty() ? "" : "  UCGO " + entries + "\n";
}

// The ship named by a block's first line "name:class" of a ship class; empty
// for any other line.
std::string ShipOfBlock(const std::string& key) {
  // "Miner1:Vorkel" gives "Miner1"; "UMmu_Ann_Lee:UMmu" gives "", so the callers pass over the
  // blocks of crew vessels and cargo units.
  size_t colon = key.find(':');
  if (colon == std::string::npos || !IsShipClass(key.substr(colon + 1))) return "";
  return key.substr(0, colon);
}

// The crew add-on's EVA record naming `m`, so a crew vessel made next carries
// the member's age, pulse and weight.
void WriteEvaRecord(const Member& m) {
  // Two text fields of 40 bytes, then six 32-bit integers from byte 80, make 104 bytes. snprintf
  // cuts a text at 39 characters to keep its terminator, and the zero fill pads the rest.
  unsigned char record[104] = {0};
  std::string full = "UMmu_" + (m.role.empty() ? m.name : m.role + "-" + m.name);
  std::snprintf(reinterpret_cast<char*>(record), 40, "%s", full.c_str());
  std::snprintf(reinterpret_cast<char*>(record + 40), 40, "%s", "UMmu/UMmu");
  int32_t values[6] = {m.age, m.pulse, 100, m.weight, 0, 0};
  std::memcpy(record + 80, values, sizeof values);
  // The path is relative, so the run's folder must be the working folder by the time this is
  // called.
  fs::create_directories("config");
  std::ofstream out("config/UMmutmp.cfg", std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(record), sizeof record);
}

}  // namespace

DriverWorld::DriverWorld(const StartSpec& setup, double step, uint32_t hostSeed)
    : step_(step), hostSeed_(hostSeed) {
  // Taken before the run can change the working folder, so that the destructor can return to it.
  previous_ = fs::current_path().string();
  root_ = vorkel_test::MakeFreshFolder("vorkel-driver");
  vorkel_test::CopySampleWorldInstall(root_);
  fs::create_directories(fs::path(root_) / "Scenarios");
  BuildStart(setup);
}

DriverWorld::~DriverWorld() {
  // The order matters: the world may still use its files, and Windows does not remove a folder
  // that is the current one. The error_code forms keep exceptions out of the destructor.
  world_.reset();
  std::error_code ec;
  fs::current_path(previous_, ec);
  fs::remove_all(root_, ec);
}

void DriverWorld::NewWorld() {
  // The old world has to be gone first; the assignment below alone would construct the new one
  // while the old still lived.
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
  // When the save fails the present world stays as it was. When the load fails the old world is
  // already gone and the fresh one is left in its place.
  if (!Save(name, error)) return false;
  return LoadFresh(name, error);
}

bool DriverWorld::LoadFresh(const std::string& name, std::string& error) {
  NewWorld();
  return Load(name, error);
}

namespace {

std::string ReadText(const std::string& path) {
  // Binary mode keeps line ends as they are, so a line may still carry "\r", at which FirstWord
  // stops. A file that cannot be opened reads as empty text.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteText(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

std::string FirstWord(const std::string& line) {
  size_t from = line.find_first_not_of(" \t");
  if (from == std::string::npos) return "";
  size_t to = line.find_first_of(" \t\r", from);
  return line.substr(from, to == std::string::npos ? std::string::npos : to - from);
}

// The scenario text without the lines whose first word is one of `keys`.
std::string WithoutLines(const std::string& text, const std::vector<std::string>& keys) {
  std::istringstream in(text);
  std::string line, out;
  // getline takes the newline off and each kept line gets one back, so the result ends in a
  // newline even where the input did not.
  while (std::getline(in, line)) {
    std::string key = FirstWord(line);
    bool drop = false;
    for (const std::string& k : keys) drop |= key == k;
    if (!drop) out += line + "\n";
  }
  return out;
}

}  // namespace

// Remembers the ship whose block it is in, from its "name:class" line to END, and whether a
// UMMUSCAN line came between. Blocks of other classes leave `ship` empty and add nothing.
std::set<std::string> DriverWorld::ShipsWithoutScanLines(const std::string& name) const {
  std::istringstream in(ReadText(root_ + "/Scenarios/" + name));
  std::set<std::string> ships;
  std::string line, ship;
  bool scanned = false;
  while (std::getline(in, line)) {
    std::string key = FirstWord(line);
    if (!ShipOfBlock(key).empty()) {
      ship = ShipOfBlock(key), scanned = false;
    } else if (key == "UMMUSCAN") {
      scanned = true;
    } else if (key == "END" && !ship.empty()) {
      if (!scanned) ships.insert(ship);
      ship.clear();
    }
  }
  return ships;
}

std::map<std::string, std::set<std::string>> DriverWorld::LeaverLines(
    const std::string& name) const {
  std::istringstream in(ReadText(root_ + "/Scenarios/" + name));
  std::map<std::string, std::set<std::string>> leavers;
  std::string line, ship;
  while (std::getline(in, line)) {
    std::string key = FirstWord(line);
    if (!ShipOfBlock(key).empty()) {
      ship = ShipOfBlock(key);
    } else if (key == "UMMULEFT" && !ship.empty()) {
      // 8 is the length of "UMMULEFT"; the rest of the line, trimmed at both ends, is the vessel's
      // name.
      size_t at = line.find("UMMULEFT") + 8;
      size_t begin = line.find_first_not_of(" \t", at);
      size_t end = line.find_last_not_of(" \t\r");
      // A line without a name is skipped. If only "\r" follows the key, `begin` stands on it and
      // `end` before it, which the second test catches. A ship gets an entry in the map with its
      // first name, so a missing key means no leavers.
      if (begin != std::string::npos && end >= begin)
        leavers[ship].insert(line.substr(begin, end - begin + 1));
    } else if (key == "END") {
      ship.clear();
    }
  }
  return leavers;
}

// Holds the scan lines back and puts them out just before the END of the same block, in their old
// order. "END" must match the whole first word, so END_SHIPS does not count as a block's end.
void DriverWorld::MoveScanLinesLast(const std::string& name) {
  std::string path = root_ + "/Scenarios/" + name;
  std::istringstream in(ReadText(path));
  std::string line, out, held;
  while (std::getline(in, line)) {
    std::string key = FirstWord(line);
    if (key == "UMMUSCAN") {
      held += line + "\n";
      continue;
    }
    if (key == "END") out += held, held.clear();
    out += line + "\n";
  }
  WriteText(path, out + held);
}

bool DriverWorld::RunProcess(const std::string& in, const std::string& out, int steps,
                             uint32_t seed, std::string& error) {
#ifdef _WIN32
  (void)steps, (void)seed;
  // On Windows no process is started: this process loads the file afresh and saves it again,
  // without playing the steps, and the present world is replaced. The other branch leaves this
  // object's world alone.
  return SaveAndReload(in, error) && Save(out, error);
#else
  const std::string sim = std::string(VORKEL_BINARY_DIR) + "/bin/vorkel-sim";
  char duration[32], stepText[32];
  // 5 steps of 0.1 s are passed as "0.500" for the duration and "0.1" for the step.
  std::snprintf(duration, sizeof duration, "%.3f", steps * step_);
  std::snprintf(stepText, sizeof stepText, "%g", step_);
  std::vector<std::string> args = {sim,
                                   "run",
                                   root_ + "/Scenarios/" + in,
                                   "--world",
                                   root_,
                                   "--step",
                                   stepText,
                                   "--for",
                                   duration,
                                   "--seed",
                                   std::to_string(seed),
                                   "--save",
                                   root_ + "/Scenarios/" + out};
  // execv wants a null-terminated array of writable pointers. They point into `args`, which must
  // not change from here on.
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t child = fork();
  if (child == 0) {
    // From here to _exit only the child runs: its output is discarded, and the variables it sets
    // do not reach this process.
    int quiet = open("/dev/null", O_WRONLY);
    if (quiet >= 0) dup2(quiet, 1), dup2(quiet, 2);
    // The other process's host is as strict as this one's.
    sim::WorldConfig strict;
    sim::UseStrictHost(strict);
    // Handing on the resolved flags, not the defaults, keeps a setting turned off here turned off
    // there too.
    setenv("VORKEL_REUSE_HANDLES", strict.reuseHandles ? "1" : "0", 1);
    setenv("VORKEL_REORDER_ON_DELETE", strict.reorderOnDelete ? "1" : "0", 1);
    setenv("VORKEL_TRAP_STALE_HANDLES", strict.trapStaleHandles ? "1" : "0", 1);
    execv(argv[0], argv.data());
    // Reached only when execv fails. _exit skips the exit handlers and stream buffers copied from
    // the parent, which would otherwise run or be written twice.
    _exit(127);
  }
  int status = 0;
  // The test for a failed fork comes first, since waitpid given -1 would wait for any child.
  // `status` is the raw wait status, so on Linux an exit code of 127 is reported as 32512.
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
      WEXITSTATUS(status) != 0) {
    error = "vorkel-sim run " + in + " failed (status " + std::to_string(status) + ")";
    return false;
  }
  return true;
#endif
}

// Either call may be repeated: removing a file already gone is no error, and the copy from the
// source tree overwrites one that is there.
void DriverWorld::SetAddonPresent(bool crew, bool present) {
  const char* part = crew ? "Modules/UMmu.dll" : "Meshes/UniversalCars/bin/ConfigDarkScreen.msh";
  fs::path installed = fs::path(root_) / part;
  std::error_code ec;
  if (present) {
    fs::copy_file(fs::path(VORKEL_SOURCE_DIR) / "world" / part, installed,
                  fs::copy_options::overwrite_existing, ec);
  } else {
    fs::remove(installed, ec);
  }
}

// Starts from the source tree's file, not the folder's, so edits do not add up and kEditOriginal
// undoes an earlier one.
void DriverWorld::EditDefinition(const std::string& cargo, int edit) {
  const std::string file = "config/vessels/UCGO/Cargos/" + cargo + ".cfg";
  std::istringstream in(ReadText(std::string(VORKEL_SOURCE_DIR) + "/world/" + file));
  std::string line, out;
  bool named = false;
  while (std::getline(in, line)) {
    std::string key = FirstWord(line);
    if (key == "Mass" && edit == kEditMassComment) line += " ; kg per crate";
    if (key == "Mass" && edit == kEditMassUnreadable) line = "Mass = abc";
    if (key == "P" && edit == kEditMarkText) line += " grapple mark";
    // An existing name line is dropped, so the one put in before the first MeshName line is the
    // only one; `named` keeps a second MeshName from adding another.
    if (key == "ucForceName" && (edit == kEditNameColon || edit == kEditNameSemicolon)) continue;
    if (key == "MeshName" && !named) {
      if (edit == kEditNameColon) out += "ucForceName = Ro:ck\n";
      if (edit == kEditNameSemicolon) out += "ucForceName = ;Rock\n";
      named = true;
    }
    out += line + "\n";
  }
  WriteText(root_ + "/" + file, out);
}

// A ship in flight, 12 m above the third ship and climbing at 1.2 m/s while
// it drifts and turns about all three axes: its airlock box and its release
// and EVA points move through the others' ground.
void DriverWorld::MakeFlyer(const StartSpec& setup) {
  std::string error;
  // Needs at least three ships in the start. The new ship is first made 8 m to the side of the
  // third, then lifted.
  sim::Vessel* ref = world_->FindVessel(setup.ships[2]);
  sim::Vessel* v =
      ref ? world_->CreateVesselAt(setup.flyer, kShipClass, *ref, _V(8, 0, 0), &error) : nullptr;
  if (!v) throw std::runtime_error("flying ship refused: " + error);
  // The position's direction from the body's centre serves as the local vertical, scaled to length
  // 1 so that the factors below are metres and metres per second.
  double r = std::sqrt(v->rpos.x * v->rpos.x + v->rpos.y * v->rpos.y + v->rpos.z * v->rpos.z);
  VECTOR3 up = _V(v->rpos.x / r, v->rpos.y / r, v->rpos.z / r);
  v->landed = false;
  v->rpos = _V(v->rpos.x + 12 * up.x, v->rpos.y + 12 * up.y, v->rpos.z + 12 * up.z);
  // The drift (0.2 * up.y, -0.2 * up.x, 0) is at right angles to `up`, so the climb stays at
  // exactly 1.2 m/s and the drift is at most 0.2 m/s.
  v->vel = _V(1.2 * up.x + 0.2 * up.y, 1.2 * up.y - 0.2 * up.x, 1.2 * up.z);
  v->angVel = _V(0.05, 0.4, -0.03);
  // The cast holds because the vessel was just created with kShipClass. Its crew is added
  // directly, as this ship has no block in the written scenario.
  Vorkel* ship = static_cast<Vorkel*>(v->iface);
  for (const Member& m : setup.flyerCrew)
    ship->crew.AddMember(m.name.c_str(), m.age, m.pulse, m.weight, m.role.c_str());
}

// The ships come from a written scenario (their keys and crew lines), the
// crew vessels and loose units are made in it by the host as a pilot's
// session would. The whole is saved and, without the ships' scan lines,
// becomes the start that every replay loads: a scenario written elsewhere,
// in which whoever stands in a box has not been outside it yet.
void DriverWorld::BuildStart(const StartSpec& setup) {
  std::string text = "BEGIN_ENVIRONMENT\n  Time " + setup.startTime + "\nEND_ENVIRONMENT\n" +
                     kScenarioBody + "BEGIN_SHIPS\n";
  for (size_t i = 0; i < setup.ships.size(); ++i) {
    std::string extra;
    // Members with an empty `ship` match no ship here; they are made as crew vessels once the
    // ships are loaded.
    for (const Placement& p : setup.crew)
      if (p.ship == setup.ships[i]) extra += CrewLine(p.member);
    extra += CargoLine(setup, setup.ships[i]);
    // These follow the first ship's own crew lines, so its seat is already taken when they are
    // read.
    if (i == 0)
      for (const std::string& line : setup.refusedLines) extra += "  " + line + "\n";
    // Miner1's place in the docked layout, and the common point of the crowd layout's ring.
    double lng = 12.5, lat = -3.25, heading = 0;
    if (setup.layout == Layout::Docked) {
      // Miner1 and Miner2 nose to nose, 7 m apart; Miner3 about 46 m south;
      // a fourth ship 25 m east of Miner1.
      if (i == 0) extra = "  DOCKINFO 0:0,Miner2\n" + extra;
      if (i == 1) {
        // 7 m are about 0.00153 degrees, which puts Miner2 at latitude -3.24847, north of Miner1
        // and heading back to it. Each block of a docked pair must name the other ship.
        lat = -3.25 + 7 / kMetresPerDegree;
        heading = 180;
        extra = "  DOCKINFO 0:0,Miner1\n" + extra;
      }
      const std::string& name = setup.ships[i];
      double east = 1 / (kMetresPerDegree * std::cos(-3.26 * kPi / 180));  // degrees per metre
      if (name == "Miner3") {
        lat = -3.26, heading = 90;
        if (setup.secondPair) extra = "  DOCKINFO 0:0,Miner4\n" + extra;
      }
      // Miner4 7 m east of Miner3, nose to nose and docked to it.
      if (name == "Miner4")
        lat = -3.26, lng += 7 * east, heading = 270, extra = "  DOCKINFO 0:0,Miner3\n" + extra;
      if (name == "UMmuTruck") lng += 25 * east, heading = 270;
    } else {
      // On a ring around a common point, facing it: the point lies in every box.
      double angle = 2 * kPi * static_cast<double>(i) / kCrowdShips;
      // Ship 0 stands 6 m north of the point with heading 180. Ship 9, at 270 degrees, stands to
      // the west, and its 270 + 180 = 450 is brought back to heading 90.
      lng += kCrowdRing * std::sin(angle) / (kMetresPerDegree * std::cos(lat * kPi / 180));
      lat += kCrowdRing * std::cos(angle) / kMetresPerDegree;
      heading = std::fmod(angle * 180 / kPi + 180, 360);
    }
    const char* className = setup.wide.count(setup.ships[i]) ? kWideShipClass : kShipClass;
    text += ShipBlock(setup.ships[i], className, lng, lat, heading, setup.oreLevels[i], extra);
  }
  text += "END_SHIPS\n";
  WriteText(root_ + "/Scenarios/Ships.scn", text);
  NewWorld();
  std::string error;
  // The loops below place vessels in the frames of ships found by name, so the ships have to be in
  // the world first.
  if (!Load("Ships.scn", error)) throw std::runtime_error("start scenario refused: " + error);
  for (const Placement& p : setup.crew) {
    if (!p.ship.empty()) continue;
    // Written anew before each creation, or the vessel would carry the data of the member before
    // it.
    WriteEvaRecord(p.member);
    sim::Vessel* ref = world_->FindVessel(p.ref);
    if (!ref || !world_->CreateVesselAt(EvaVesselName(p.member), "UMmu", *ref, p.at, &error))
      throw std::runtime_error("crew vessel refused: " + error);
  }
  // Removed so that the crew-class look-alike made below does not take up the last member's
  // record.
  std::remove("config/UMmutmp.cfg");
  for (const LooseUnit& u : setup.units) {
    sim::Vessel* ref = world_->FindVessel(u.ref);
    if (!ref || !world_->CreateVesselAt(u.name, "UCGO\\Cargos\\" + u.cargo, *ref, u.at, &error))
      throw std::runtime_error("cargo unit refused: " + error);
  }
  for (const std::string& name : setup.lookalikes) {
    sim::Vessel* ref = world_->FindVessel(setup.ships[1]);
    // A "UMmuTruck" is already there as one of `ships`. The other look-alikes are put at (9, 0,
    // 12) from the second ship, outside its airlock box, which ends at x = 3 and z = 7.
    if (name.rfind("UMmuTruck", 0) != 0 &&
        (!ref || !world_->CreateVesselAt(name, "UMmu", *ref, _V(9, 0, 12), &error)))
      throw std::runtime_error("look-alike refused: " + error);
  }
  // Has to come before the save, because the run starts from the saved file and not from this
  // world.
  if (!setup.flyer.empty()) MakeFlyer(setup);
  if (!Save("Built.scn", error)) throw std::runtime_error("start refused: " + error);
  WriteText(root_ + "/Scenarios/Start.scn",
            WithoutLines(ReadText(root_ + "/Scenarios/Built.scn"), {"UMMUSCAN", "UMMULEFT"}));
  if (!LoadFresh("Start.scn", error)) throw std::runtime_error("start refused: " + error);
}

}  // namespace conservation
