/*
 * Runs tables of short strings through the scenario key match and the two number readers, then
 * checks the whole-second clock arithmetic at its limits. The readers return whether a number was
 * found and must leave the output alone when it was not.
 */
#include "vessel/scenario_text.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "vessel/whole_seconds.h"

// Only the key's own length is compared, so in "ORETANKLEVEL42" the match ends before the 4 and
// the digits are left for a number reader.
TEST(ScenarioText, KeysMatchIgnoringAsciiCaseOverTheirOwnLength) {
  struct Case {
    const char* line;
    const char* key;
    bool matches;
  } cases[] = {
      {"OreTankLevel 42.5", "OreTankLevel", true},
      {"oretanklevel 42.5", "OreTankLevel", true},
      {"ORETANKLEVEL42", "OreTankLevel", true},
      {"SpawnTimeX 5", "SpawnTime", true},  // a prefix is enough
      {"SpawnTim", "SpawnTime", false},     // the line ends inside the key
      {"Spawn Time 5", "SpawnTime", false},
      {" Autospawn 1", "Autospawn", false},  // no blanks before the key
      // Bytes of 128 and above are no letters: 0xC1 is not 'A' + 0x80 in any case.
      {"\xC1utospawn 1", "Autospawn", false},
      {"\xE1utospawn 1", "\xC1utospawn", false},
      {"\xC1utospawn 1", "\xC1utospawn", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StartsWithNoCase(c.line, c.key), c.matches) << c.line << " / " << c.key;
  }
}

// Text after the number is ignored. 1e300 fits a double, while 1e400 overflows to infinity and is
// refused, not clamped.
TEST(ScenarioText, NumbersAreReadLikeLfAndOnlyWhenFinite) {
  struct Case {
    const char* text;
    bool readable;
    double value;
  } cases[] = {
      {" 42.5", true, 42.5},       {"\t-3", true, -3},  {"1e300", true, 1e300},
      {"0.5 trailing", true, 0.5}, {"", false, 0},      {"   ", false, 0},
      {"abc", false, 0},           {"nan", false, 0},   {" inf", false, 0},
      {"-INFINITY", false, 0},     {"1e400", false, 0}, {"-1e400", false, 0},
  };
  for (const Case& c : cases) {
    // 7 is not a value in the table, so finding it afterwards shows that a failed read did not
    // touch the output.
    double value = 7;
    EXPECT_EQ(ReadFiniteNumber(c.text, value), c.readable) << c.text;
    EXPECT_EQ(value, c.readable ? c.value : 7) << c.text;
  }
}

// Overflow counts as readable here, unlike in the finite-number reader, and gives the nearest
// limit. " 120.000" stops at the point and gives 120; a leading 0 makes "010" octal, so 8.
TEST(ScenarioText, IntegersAreReadLikeLiAndSaturate) {
  struct Case {
    const char* text;
    bool readable;
    int64_t value;
  } cases[] = {
      {" 120.000", true, 120},
      {"2147483647", true, 2147483647},
      {"-5x", true, -5},
      {"0x10", true, 16},  // "%li" takes the base from the digits
      {"010", true, 8},
      {"99999999999999999999999", true, INT64_MAX},
      {"-99999999999999999999999", true, INT64_MIN},
      {"", false, 0},
      {" .5", false, 0},
      {"x1", false, 0},
  };
  for (const Case& c : cases) {
    int64_t value = 7;
    EXPECT_EQ(ReadLeadingInteger(c.text, value), c.readable) << c.text;
    EXPECT_EQ(value, c.readable ? c.value : 7) << c.text;
  }
}

TEST(WholeSeconds, CutsTowardZeroAndHoldsTheClocksWholeRange) {
  EXPECT_EQ(WholeSeconds(0), 0);
  EXPECT_EQ(WholeSeconds(14.99), 14);
  // Rounding down would give -2.
  EXPECT_EQ(WholeSeconds(-1.5), -1);
  EXPECT_EQ(WholeSeconds(0.1 + 2147483647.0), 2147483647);
  EXPECT_EQ(WholeSeconds(3000000000.75), 3000000000);
  // Doubles of this size are whole numbers one apart, so the 0.5 is already rounded away before
  // the call.
  EXPECT_EQ(WholeSeconds(9e15 + 0.5), 9000000000000000);
  // Far beyond any clock the cut is held at the end of the range.
  EXPECT_EQ(WholeSeconds(1e300), INT64_MAX);
  // Converting a double outside the int64_t range is undefined in C++, so the limit has to be
  // applied before the cast.
  EXPECT_EQ(WholeSeconds(-1e300), INT64_MIN);
  // The plain sum would pass INT64_MAX by 7, and signed overflow is undefined; the result is held
  // at the maximum.
  EXPECT_EQ(WholeSecondsAfter(INT64_MAX - 3, 10), INT64_MAX);
  EXPECT_EQ(WholeSecondsAfter(3000000000, 10), 3000000010);
}
