/*
 * Gives a test a simulated world rooted in a fresh folder, with helpers that write, read and copy
 * files there. Names may use either slash, since paths are normalised before use. Sample files
 * come from the source tree and replace files of the same path, while others in the folder stay.
 */
#include "support/temp_world.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "support/fresh_folder.h"

namespace fs = std::filesystem;

namespace vorkel_test {

namespace {

std::string Slashed(std::string name) {
  std::replace(name.begin(), name.end(), '\\', '/');
  return name;
}

// Copies a file, or a folder with everything in it, onto `to`, replacing
// files that exist there. File by file, and each existing file removed
// first: fs::copy with overwrite_existing fails on an existing file with
// some standard libraries (MinGW's: "File exists").
// The crew add-on's exchange files, written by every EVA and hand-over.
bool IsExchangeFile(const fs::path& p) {
  return p.parent_path().filename() == "config" &&
         (p.filename() == "UMmutmp.cfg" || p.filename() == "UMmutmpT.cfg");
}

void CopyOver(const fs::path& from, const fs::path& to) {
  // Checked at each level of the recursion, so an exchange file is neither copied nor replaced:
  // one already in the target stays as it is.
  if (IsExchangeFile(from)) return;
  if (!fs::is_directory(from)) {
    fs::remove(to);
    fs::copy_file(from, to);
    return;
  }
  fs::create_directories(to);
  for (const fs::directory_entry& entry : fs::directory_iterator(from))
    CopyOver(entry.path(), to / entry.path().filename());
}

}  // namespace

TempWorld::TempWorld(const sim::WorldConfig& config) {
  previous_ = fs::current_path().string();
  root_ = MakeFreshFolder("vorkel-test");
  sim::WorldConfig c = config;
  c.worldDir = root_;
  world_ = std::make_unique<sim::World>(c);
}

TempWorld::~TempWorld() {
  // The world goes first, while its folder still exists. Leaving the folder comes before removing
  // it, as Windows refuses to remove a process's current folder. The error codes keep the
  // destructor from throwing.
  world_.reset();
  std::error_code ec;
  fs::current_path(previous_, ec);
  fs::remove_all(root_, ec);
}

std::string TempWorld::Path(const std::string& name) const {
  return (fs::path(root_) / Slashed(name)).string();
}

void TempWorld::WriteFile(const std::string& name, const std::string& content) const {
  fs::path p = Path(name);
  fs::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << content;
}

// A missing file reads as an empty string; Exists tells the two apart.
std::string TempWorld::ReadFile(const std::string& name) const {
  std::ifstream in(Path(name), std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

bool TempWorld::Exists(const std::string& name) const {
  return fs::exists(Path(name));
}

void TempWorld::RemoveFile(const std::string& name) const {
  std::error_code ec;
  fs::remove(Path(name), ec);
}

void CopySampleWorldPart(const std::string& root, const std::string& name) {
  fs::path from = fs::path(VORKEL_SOURCE_DIR) / "world" / Slashed(name);
  fs::path to = fs::path(root) / Slashed(name);
  // Copying a single file does not create its folders, so a part such as "config\vessels\A.cfg"
  // needs config/vessels made first.
  fs::create_directories(to.parent_path());
  CopyOver(from, to);
}

void CopySampleWorldInstall(const std::string& root) {
  for (const char* part : {"config", "Meshes", "Modules"}) CopySampleWorldPart(root, part);
}

void TempWorld::CopyFromSampleWorld(const std::string& name) const {
  CopySampleWorldPart(root_, name);
}

bool TempWorld::LoadSampleScenario(const std::string& name, std::string& error) {
  // Everything is copied before the load, so a test's own file at a sample's path is overwritten
  // by then.
  CopySampleWorldInstall(root_);
  CopySampleWorldPart(root_, "Scenarios");
  return world().LoadScenario(Path("Scenarios/" + name + ".scn"), error);
}

}  // namespace vorkel_test
