// The host's one reading of numbers (files, scripts, command lines): the
// forms strtod and strtoll take in the "C" locale, alike in a decimal-comma
// locale; and numbers written with a point in every locale.
#include "sim/number_text.h"

#include <gtest/gtest.h>

#include "support/decimal_comma_locale.h"
#include "support/number_form_checks.h"

namespace {

double Scan(const char* text, const char** end) {
  return sim::ScanNumber(text, end);
}
int64_t ScanWhole(const char* text, int base, const char** end) {
  return sim::ScanInteger(text, base, end);
}

TEST(HostNumberReading, TakesTheFormsOfTheCLocale) {
  vorkel_test::ExpectNumberForms(Scan);
  vorkel_test::ExpectIntegerForms(ScanWhole);
}

// As strtod sets ERANGE: beyond a double, and below the smallest normal one.
TEST(HostNumberReading, TellsANumberOutOfRange) {
  const struct {
    const char* text;
    bool outOfRange;
  } cases[] = {{"1e308", false}, {"1e309", true},  {"-1e309", true},       {"2.3e-308", false},
               {"1e-310", true}, {"1e-400", true}, {"0.0000e-999", false}, {"0", false}};
  for (const auto& c : cases) {
    bool outOfRange = !c.outOfRange;
    sim::ScanNumber(c.text, nullptr, &outOfRange);
    EXPECT_EQ(outOfRange, c.outOfRange) << c.text;
  }
  bool outOfRange = false;
  EXPECT_EQ(sim::ScanInteger("9223372036854775808", 10, nullptr, &outOfRange), INT64_MAX);
  EXPECT_TRUE(outOfRange);
  EXPECT_EQ(sim::ScanInteger("9223372036854775807", 10, nullptr, &outOfRange), INT64_MAX);
  EXPECT_FALSE(outOfRange);
}

TEST(HostNumberReading, ReadsAndWritesAlikeInADecimalCommaLocale) {
  vorkel_test::DecimalCommaLocale comma;
  VORKEL_REQUIRE_DECIMAL_COMMA(comma);
  vorkel_test::ExpectNumberForms(Scan);
  vorkel_test::ExpectIntegerForms(ScanWhole);
  double value = 0;
  EXPECT_TRUE(sim::ParseNumber("0.65", value));
  EXPECT_EQ(value, 0.65);
  EXPECT_FALSE(sim::ParseNumber("0,65", value));
  EXPECT_EQ(sim::FormatNumber(0.5), "0.5");
  EXPECT_EQ(sim::FormatNumber(2020.5), "2020.5");
  EXPECT_EQ(sim::FormatNumber(1.5e-30), "1.5e-30");
}

}  // namespace
