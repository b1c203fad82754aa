// --seed takes every 32-bit unsigned value, on every system: a bound or a
// reading kept in a `long` loses the upper half on Windows, where `long`
// has 32 bits.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "app/options.h"

namespace {

TEST(SeedOption, TakesTheWholeUnsignedThirtyTwoBitRange) {
  struct Case {
    const char* text;
    uint32_t seed;
  };
  const Case cases[] = {{"0", 0u},
                        {"42", 42u},
                        {"2147483647", 2147483647u},
                        {"2147483648", 2147483648u},
                        {"4294967295", 4294967295u}};
  for (const Case& c : cases) {
    std::vector<const char*> args = {"vorkel-sim", "run", "Demo", "--seed", c.text};
    app::Options o;
    std::string error;
    ASSERT_TRUE(app::ParseOptions(static_cast<int>(args.size()), args.data(), o, error))
        << c.text << ": " << error;
    EXPECT_EQ(o.seed, c.seed) << c.text;
  }
}

}  // namespace
