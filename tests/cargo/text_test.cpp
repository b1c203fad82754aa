// The cargo manager's text helpers: case-free search, bounded copies and
// conversions that saturate.
#include "cargo/text.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace {

using namespace cargo_text;

TEST(CargoText, CaseFreeSearchIsAsciiOnly) {
  const char* text = "Add\\ucgo\\CARGOS\\Box";
  EXPECT_EQ(FindNoCase(text, "UCGO\\Cargos\\"), text + 4);
  // The two bytes differ only by 0x20, as ASCII letter pairs do, so folding by that bit alone
  // would match them.
  EXPECT_EQ(FindNoCase("\xe9ucgo", "\xc9UCGO"), nullptr);  // no case outside ASCII
  EXPECT_EQ(FindNoCase("abc", "abcd"), nullptr);
  EXPECT_TRUE(EndsWithNoCase("Box.CFG", ".cfg"));
  // The suffix is longer than the text, so the length must be compared before stepping back from
  // the end.
  EXPECT_FALSE(EndsWithNoCase("cfg", ".cfg"));
}

TEST(CargoText, CopiesAreCutToTheFieldAndTheCount) {
  char field[5];
  // Five bytes hold four characters and the terminator, whatever the count allows.
  CopyText(field, sizeof field, "abcdefgh", 100);
  EXPECT_STREQ(field, "abcd");
  CopyText(field, sizeof field, "abcdefgh", 2);
  EXPECT_STREQ(field, "ab");
  CopyWord(field, sizeof field, "  xy z", 7);
  EXPECT_STREQ(field, "xy");
  CopyWord(field, sizeof field, "\t", 7);
  EXPECT_STREQ(field, "");
}

TEST(CargoText, IntegerConversionsSaturate) {
  const char* end = nullptr;
  // The end pointer stops on the comma, so a caller can read on from there.
  EXPECT_EQ(ReadClampedLong(" 12,x", -1, 40, &end), 12);
  EXPECT_EQ(*end, ',');
  EXPECT_EQ(ReadClampedLong("abc", -1, 40), 0);
  EXPECT_EQ(ReadClampedLong("99999999999999999999999", -1, 40), 40);
  EXPECT_EQ(ReadClampedLong("-99999999999999999999999", -1, 40), -1);
  EXPECT_EQ(ReadClampedLong("4294967296", -1, 40), 40);  // no wrap to 0 through int
}

TEST(CargoText, TruncationClampsToTheRange) {
  EXPECT_EQ(TruncateClamped(20.9, INT_MIN, INT_MAX), 20);
  // Rounding is toward zero; a floor would give -21.
  EXPECT_EQ(TruncateClamped(-20.9, INT_MIN, INT_MAX), -20);
  EXPECT_EQ(TruncateClamped(1e300, INT_MIN, INT_MAX), INT_MAX);
  // NaN compares false with both bounds, so range comparisons alone would not catch it before the
  // cast.
  EXPECT_EQ(TruncateClamped(std::nan(""), INT_MIN, INT_MAX), 0);
}

}  // namespace
