#include "support/fresh_folder.h"

#include <filesystem>
#include <random>
#include <stdexcept>
#include <system_error>

namespace fs = std::filesystem;

namespace vorkel_test {

// create_directory reports whether it made the folder, so a name that another
// process took between the choice and the creation is never shared: the next
// name is tried.
std::string MakeFreshFolder(const std::string& prefix) {
  std::random_device seed;
  std::mt19937_64 pick((static_cast<unsigned long long>(seed()) << 32) ^ seed());
  const char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  std::error_code ec;
  fs::path base = fs::temp_directory_path(ec);
  if (ec) throw std::runtime_error("no temporary folder: " + ec.message());
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = prefix + "-";
    for (int i = 0; i < 12; ++i) name += digits[pick() % (sizeof digits - 1)];
    fs::path candidate = base / name;
    if (fs::create_directory(candidate, ec)) return fs::absolute(candidate).string();
  }
  throw std::runtime_error("cannot make a temporary folder under " + base.string());
}

}  // namespace vorkel_test
