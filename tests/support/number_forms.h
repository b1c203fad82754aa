// The texts a number reader takes as strtod and strtoll take them in the
// "C" locale (C11 7.22.1.3 and 7.22.1.4), with the value and the length
// read. Both sides read numbers by these rules, each with its own reader:
// the module (base/number_reading.h) and the simulated host
// (sim/number_text.h); their tests run this one table, in the "C" locale
// and in a decimal-comma one.
#pragma once

#include <cmath>
#include <cstdint>

namespace vorkel_test {

struct NumberForm {
  const char* text;
  double value;  // what strtod gives; NAN for a not-a-number
  int length;    // bytes read; 0 = no number (the value is then 0)
};

inline const NumberForm kNumberForms[] = {
    {"20.5", 20.5, 4},
    {"20,5", 20, 2},  // a comma ends the number in the "C" locale
    {"  \t-3.25kg", -3.25, 8},
    {"\n\v\f\r+7", 7, 6},
    {".5", 0.5, 2},
    {"5.", 5, 2},
    {"1e3", 1000, 3},
    {"1E-2x", 0.01, 4},
    {"1e", 1, 1},  // an exponent needs a digit
    {"1e+", 1, 1},
    {"0x1p3", 8, 5},
    {"0X.8", 0.5, 4},
    {"0x", 0, 1},  // "0", then an x that starts nothing
    {"0xg", 0, 1},
    {"inf", INFINITY, 3},
    {"-Infinity!", -INFINITY, 9},
    {"nan", NAN, 3},
    {"nan(12)x", NAN, 7},
    {"1e309", INFINITY, 5},  // beyond a double: an infinity of its sign
    {"-1e400", -INFINITY, 6},
    {"1e-400", 0, 6},  // below one: a zero
    {"4.9406564584124654e-324", 4.9406564584124654e-324, 23},
    {"123456789012345678901234567890", 123456789012345678901234567890.0, 30},
    {"0.1000000000000000055511151231257827", 0.1000000000000000055511151231257827, 36},
    {"", 0, 0},
    {"-", 0, 0},
    {"+-1", 0, 0},
    {".", 0, 0},
    {"e5", 0, 0},
    {",5", 0, 0},
};

struct IntegerForm {
  const char* text;
  int base;       // 10, or 0 for strtoll's own choice
  int64_t value;  // saturated at the 64-bit range
  int length;     // bytes read; 0 = no number
};

inline const IntegerForm kIntegerForms[] = {
    {"42", 10, 42, 2},
    {" \t-17 kg", 10, -17, 5},
    {"+8", 10, 8, 2},
    {"1.5", 10, 1, 1},
    {"1,5", 10, 1, 1},
    {"0x2E", 10, 0, 1},
    {"0x2E", 0, 46, 4},
    {"0x", 0, 0, 1},
    {"010", 0, 8, 3},
    {"08", 0, 0, 1},  // octal stops at 8
    {"9223372036854775807", 10, INT64_MAX, 19},
    {"99999999999999999999999", 10, INT64_MAX, 23},
    {"-9223372036854775808", 10, INT64_MIN, 20},
    {"-99999999999999999999999", 0, INT64_MIN, 24},
    {"", 10, 0, 0},
    {"x1", 10, 0, 0},
    {"--1", 10, 0, 0},
};

}  // namespace vorkel_test
