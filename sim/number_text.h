// Numbers as the host reads and writes them in its text files: strict
// parsing of whole tokens, and writing with the fewest digits that read back
// to the same double.
//
// Every number the host and vorkel-sim read from a file, a script or a
// command line goes through ScanNumber or ScanInteger, which take the forms
// of the C library's strtod and strtoll in the "C" locale whatever locale
// the process runs in; numbers are written with a point in every locale. A
// simulator may set a decimal comma for its own display, and its files
// still read and write "0.5".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sim {

// Reads a floating-point number at `text` as strtod does in the "C" locale:
// C blanks skipped, an optional sign, then a decimal or 0x hexadecimal
// number, inf, infinity, nan or nan(...). A number beyond a double's range
// reads as an infinity of its sign, one below it as a zero of its sign, and
// sets `outOfRange` (when given) as strtod sets ERANGE, also for a result
// below the smallest normal double. `end` (when given) receives the first
// byte after the number, or `text` when there is none; the result is then 0.
double ScanNumber(const char* text, const char** end = nullptr, bool* outOfRange = nullptr);
// Reads an integer at `text` as strtoll does in the "C" locale: C blanks, an
// optional sign, digits of `base` (10, 16, or 0: "0x" hexadecimal, a leading
// 0 octal, else decimal), saturating at the 64-bit range and then setting
// `outOfRange`. `end` as for ScanNumber; 0 when there is no digit.
int64_t ScanInteger(const char* text, int base, const char** end = nullptr,
                    bool* outOfRange = nullptr);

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
