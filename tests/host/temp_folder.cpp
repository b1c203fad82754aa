/*
 * Moves the process into a new folder for each test and back again, so relative names given to the
 * host's file calls resolve there. The helpers instead build paths from root_.
 */
#include "temp_folder.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/world_files.h"
#include "support/fresh_folder.h"

namespace fs = std::filesystem;

namespace host_test {

void TempFolder::SetUp() {
  previous_ = fs::current_path().string();
  root_ = vorkel_test::MakeFreshFolder("vorkel-host");
  fs::current_path(root_);
}

void TempFolder::TearDown() {
  SetWorldFileFaultHook(nullptr);
  std::error_code ec;
  // Leave the folder before deleting it, as some systems refuse to remove a working directory; the
  // error codes keep teardown from throwing.
  fs::current_path(previous_, ec);
  fs::remove_all(root_, ec);
}

void TempFolder::WriteFile(const std::string& name, const std::string& content) const {
  fs::path p = fs::path(root_) / name;
  fs::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << content;
}

std::string TempFolder::ReadFile(const std::string& name) const {
  std::ifstream in(fs::path(root_) / name, std::ios::binary);
  std::ostringstream s;
  // A missing or empty file inserts nothing and only sets the stream's fail state, so the result
  // is "".
  s << in.rdbuf();
  return s.str();
}

std::string TempFolder::FirstLineThroughHost(const char* hostName) {
  FILE* f = OpenWorldFile(hostName, "r");
  if (!f) return "";
  char line[256] = "";
  // At most 255 characters are read, so a longer line comes back cut; a failed read may leave the
  // buffer undefined, hence the reset.
  if (!std::fgets(line, sizeof line, f)) line[0] = '\0';
  std::fclose(f);
  return line;
}

bool TempFolder::Exists(const std::string& name) const {
  return fs::exists(fs::path(root_) / name);
}

void TempFolder::MakeFolder(const std::string& name) const {
  fs::create_directories(fs::path(root_) / name);
}

}  // namespace host_test
