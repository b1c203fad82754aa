// Runs the number-form tables of number_forms.h through one side's reader.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "support/number_forms.h"

namespace vorkel_test {

// `scan(text, &end)` reads a double as strtod; every form must read as the table says.
template <typename Scan>
void ExpectNumberForms(Scan scan) {
  for (const NumberForm& f : kNumberForms) {
    const char* end = nullptr;
    double value = scan(f.text, &end);
    EXPECT_EQ(end - f.text, f.length) << '"' << f.text << '"';
    if (std::isnan(f.value)) {
      EXPECT_TRUE(std::isnan(value)) << '"' << f.text << "\" read " << value;
    } else {
      EXPECT_EQ(value, f.value) << '"' << f.text << '"';
      EXPECT_EQ(std::signbit(value), std::signbit(f.value)) << '"' << f.text << '"';
    }
  }
}

// `scan(text, base, &end)` reads an integer as strtoll.
template <typename Scan>
void ExpectIntegerForms(Scan scan) {
  for (const IntegerForm& f : kIntegerForms) {
    const char* end = nullptr;
    int64_t value = scan(f.text, f.base, &end);
    EXPECT_EQ(value, f.value) << '"' << f.text << "\" base " << f.base;
    EXPECT_EQ(end - f.text, f.length) << '"' << f.text << "\" base " << f.base;
  }
}

}  // namespace vorkel_test
