// The driver's settings that name a set of things by comma-separated words
// (VORKEL_DRIVER_PROPERTIES, _VARIANTS, _EVENTS): one reading for all.
#pragma once

#include <cstddef>
#include <sstream>
#include <string>
#include <utility>

namespace conservation {

// The bits of the words of `names` found in `table`; unknown words count for
// nothing, and an empty text means `all`.
template <size_t N>
unsigned ParseNameBits(const std::string& names, const std::pair<const char*, unsigned> (&table)[N],
                       unsigned all) {
  if (names.empty()) return all;
  unsigned set = 0;
  std::stringstream in(names);
  std::string name;
  while (std::getline(in, name, ','))
    for (const auto& [text, bit] : table)
      if (name == text) set |= bit;
  return set;
}

}  // namespace conservation
