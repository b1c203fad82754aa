// Numbers as the host reads and writes them in its text files: strict
// parsing of whole tokens, and writing with the fewest digits that read back
// to the same double.
#pragma once

#include <string>
#include <vector>

namespace sim {

// True when `token` is one whole finite number; `out` is untouched otherwise.
bool ParseNumber(const std::string& token, double& out);
// The same for an integer in the 32-bit range (decimal, or hex with 0x).
bool ParseInteger(const std::string& token, long& out);

// The shortest "%.<p>g" text (p <= maxDigits) that strtod reads back to
// exactly `value`, in plain digits whenever plain digits of at most 24
// characters read back too (10000, not 1e+04), else with an exponent; with maxDigits below 17 a
// value that needs more digits is written with maxDigits (used for degrees converted from radians,
// whose last bits are rounding noise). 120 -> "120", 0.5 -> "0.5".
std::string FormatNumber(double value, int maxDigits = 17);

// Blank-separated words of a line.
std::vector<std::string> SplitWords(const std::string& line);

// The line without leading and trailing blanks (spaces, tabs, CR, LF).
std::string Trimmed(const std::string& line);

// ASCII-only letter-case-insensitive equality and prefix test.
bool EqualsNoCase(const std::string& a, const std::string& b);
bool StartsWithNoCase(const std::string& text, const std::string& prefix);

}  // namespace sim
