// The module's one reading of numbers: the forms strtod and strtoll take in
// the "C" locale, alike in a decimal-comma locale.
#include "base/number_reading.h"

#include <gtest/gtest.h>

#include "support/decimal_comma_locale.h"
#include "support/number_form_checks.h"

namespace {

double Scan(const char* text, const char** end) {
  return ScanNumber(text, end);
}
int64_t ScanWhole(const char* text, int base, const char** end) {
  return ScanInteger(text, base, end);
}

TEST(ModuleNumberReading, TakesTheFormsOfTheCLocale) {
  vorkel_test::ExpectNumberForms(Scan);
  vorkel_test::ExpectIntegerForms(ScanWhole);
}

TEST(ModuleNumberReading, ReadsAlikeInADecimalCommaLocale) {
  vorkel_test::DecimalCommaLocale comma;
  VORKEL_REQUIRE_DECIMAL_COMMA(comma);
  vorkel_test::ExpectNumberForms(Scan);
  vorkel_test::ExpectIntegerForms(ScanWhole);
}

// The crew add-on's version file holds a decimal number only: no hexadecimal
// form, no infinity or not-a-number words.
TEST(ModuleNumberReading, DecimalDigitsOnly) {
  const struct {
    const char* text;
    double value;
    int length;
  } cases[] = {
      {" 2.0", 2, 4}, {"-1.5e1x", -15, 6}, {".5", 0.5, 2}, {"0x2", 0, 1},
      {"inf", 0, 0},  {"nan", 0, 0},       {".", 0, 0},    {"1e999", HUGE_VAL, 5},
  };
  for (const auto& c : cases) {
    const char* end = nullptr;
    EXPECT_EQ(ScanNumber(c.text, &end, NumberForms::kDecimalDigits), c.value) << c.text;
    EXPECT_EQ(end - c.text, c.length) << c.text;
  }
}

}  // namespace
