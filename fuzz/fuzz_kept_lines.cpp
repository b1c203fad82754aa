// Fuzzes the store of scenario lines a Vorkel keeps to write back unchanged:
// the input's lines, offered three times over so that the store overflows,
// go to Keep. A line is kept whole or not at all: every line Keep took reads
// back exactly, in order; every line it refused would not have fitted in the
// room left at that moment; the counts of kept and lost lines agree with what
// Keep answered; Clear empties the store.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_world.h"
#include "vessel/kept_lines.h"

namespace {

const int kRounds = 3;  // 3 x the longest input is beyond the store's room

void CheckStore(const KeptLines& kept, const std::vector<std::string>& expected, int lost) {
  if (kept.Count() != static_cast<int>(expected.size()) || kept.Lost() != lost) std::abort();
  for (int i = 0; i < kept.Count(); ++i) {
    const char* line = kept.Line(i);
    if (!line || expected[i] != line) std::abort();
  }
  if (kept.Line(-1) != nullptr || kept.Line(kept.Count()) != nullptr) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static KeptLines kept;  // about 8 KB: kept off the fuzzer's stack
  kept.Clear();
  std::vector<std::string> expected;
  int lost = 0, used = 0;
  for (int round = 0; round < kRounds; ++round) {
    vorkel_fuzz::ForEachLine(data, size, [&](char* line) {
      const int need = static_cast<int>(std::strlen(line)) + 1;
      if (kept.Keep(line)) {
        expected.emplace_back(line);
        used += need;
      } else {
        if (used + need <= KeptLines::kTextSize) std::abort();  // it would have fitted
        ++lost;
      }
    });
  }
  if (used > KeptLines::kTextSize) std::abort();
  CheckStore(kept, expected, lost);
  kept.Clear();
  CheckStore(kept, {}, 0);
  return 0;
}
