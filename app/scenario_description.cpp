/*
 * Pulls the text between two marker lines out of a file, and flows such text into lines of bounded
 * width.
 */
#include "app/scenario_description.h"

#include <fstream>
#include <sstream>

#include "app/text.h"

namespace app {

namespace {

std::string Trimmed(const std::string& s) {
  size_t first = s.find_first_not_of(" \t\r");
  if (first == std::string::npos) return "";
  size_t last = s.find_last_not_of(" \t\r");
  return s.substr(first, last - first + 1);
}

}  // namespace

std::vector<std::string> ReadScenarioDescription(const std::string& path) {
  std::vector<std::string> lines;
  std::ifstream in(path, std::ios::binary);
  std::string line;
  bool inside = false;
  while (std::getline(in, line)) {
    std::string t = Trimmed(line);
    if (!inside) {
      inside = EqualsNoCase(t, "BEGIN_DESC");
    } else if (EqualsNoCase(t, "END_DESC")) {
      return lines;
    } else {
      lines.push_back(t);
    }
  }
  // A block still open at the end of the file yields the lines read so far; without a begin
  // marker, or when the file cannot be opened, the result is empty.
  return inside ? lines : std::vector<std::string>();
}

std::vector<std::string> WrapText(const std::vector<std::string>& lines, size_t width) {
  std::vector<std::string> out;
  if (width == 0) return out;
  std::string current;
  auto flush = [&]() {
    if (!current.empty()) out.push_back(current);
    current.clear();
  };
  for (const std::string& line : lines) {
    if (Trimmed(line).empty()) {
      flush();
      out.push_back("");
      continue;
    }
    std::istringstream words(line);
    std::string word;
    while (words >> word) {
      if (word.size() > width) word = word.substr(0, width);
      // The 1 is the joining blank: at width 10, "abcd" and "efghi" make 4 + 1 + 5 = 10 and share
      // a line; one letter more flushes first.
      if (!current.empty() && current.size() + 1 + word.size() > width) flush();
      current += (current.empty() ? "" : " ") + word;
    }
  }
  flush();
  return out;
}

}  // namespace app
