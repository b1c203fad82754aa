// The seeds a driver test plays. A default run's seeds come in blocks, one
// test case each, so that every case stays short (under an emulator too,
// where each fresh world costs more) and CTest spreads them over the cores.
// Seeds asked for through the environment all go to block 0, which plays
// them in one go as before; the other blocks then play nothing.
#pragma once

#include <cstdint>
#include <cstdlib>

namespace conservation {

const int kSeedBlocks = 20;  // blocks of every default run

struct SeedRange {
  uint32_t first;  // first seed
  int count;       // seeds from `first` on; 0: nothing to play in this block
};

inline int DriverEnvInt(const char* name, int fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::atoi(v) : fallback;
}

// Block `block` (0 to kSeedBlocks - 1) of a run of `defaultSeeds` seeds from 1.
inline SeedRange BlockSeeds(int defaultSeeds, int block) {
  const char* asked = std::getenv("VORKEL_DRIVER_SEEDS");
  if (asked && *asked) {
    if (block != 0) return SeedRange{1, 0};
    uint32_t first = static_cast<uint32_t>(DriverEnvInt("VORKEL_DRIVER_FIRST_SEED", 1));
    return SeedRange{first, std::atoi(asked)};
  }
  int begin = defaultSeeds * block / kSeedBlocks;
  int end = defaultSeeds * (block + 1) / kSeedBlocks;
  return SeedRange{static_cast<uint32_t>(begin + 1), end - begin};
}

}  // namespace conservation
