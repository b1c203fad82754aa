#include "support/temp_world.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace vorkel_test {

namespace {

std::string Slashed(std::string name) {
  std::replace(name.begin(), name.end(), '\\', '/');
  return name;
}

}  // namespace

TempWorld::TempWorld(const sim::WorldConfig& config) {
  previous_ = fs::current_path().string();
  std::string templ = (fs::temp_directory_path() / "vorkel-test-XXXXXX").string();
  if (!mkdtemp(templ.data())) throw std::runtime_error("cannot make a temporary folder");
  root_ = templ;
  sim::WorldConfig c = config;
  c.worldDir = root_;
  world_ = std::make_unique<sim::World>(c);
}

TempWorld::~TempWorld() {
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

void TempWorld::CopyFromSampleWorld(const std::string& name) const {
  fs::path from = fs::path(VORKEL_SOURCE_DIR) / "world" / Slashed(name);
  fs::path to = Path(name);
  fs::create_directories(to.parent_path());
  fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

}  // namespace vorkel_test
