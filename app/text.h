// Small text helpers of vorkel-sim: ASCII-only character classes and
// comparisons on unsigned bytes, and strict number parsing.
#pragma once

#include <string>

namespace app {

bool IsBlank(char c);  // space or tab
bool IsHexDigit(char c);
bool EqualsNoCase(const std::string& a, const std::string& b);
bool StartsWithNoCase(const std::string& text, const std::string& prefix);
bool EndsWithNoCase(const std::string& text, const std::string& suffix);

// The whole text is one finite decimal number ("12", "-3.5", "1e3").
bool ParseNumber(const std::string& text, double& out);
// The whole text is a decimal integer within [min, max]. 64 bits on every
// system: `long` has 32 on Windows, too few for a seed up to 4294967295.
bool ParseInteger(const std::string& text, long long min, long long max, long long& out);

// The number with the fewest digits that reads back to the same double,
// for command lines and messages ("0.1", "2000", "1e+300").
std::string FormatNumber(double value);

}  // namespace app
