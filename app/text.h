// Small text helpers of vorkel-sim: ASCII-only character classes and
// comparisons on unsigned bytes, and strict number parsing.
#pragma once

#include <string>

namespace app {

bool IsBlank(char c);  // space or tab
bool IsHexDigit(char c);
char LowerAscii(char c);  // bytes outside A-Z unchanged
bool EqualsNoCase(const std::string& a, const std::string& b);
bool StartsWithNoCase(const std::string& text, const std::string& prefix);
bool EndsWithNoCase(const std::string& text, const std::string& suffix);

// The whole text is one finite decimal number ("12", "-3.5", "1e3").
bool ParseNumber(const std::string& text, double& out);
// The whole text is a decimal integer within [min, max].
bool ParseInteger(const std::string& text, long min, long max, long& out);

// The number with the fewest digits that reads back to the same double,
// for command lines and messages ("0.1", "2000", "1e+300").
std::string FormatNumber(double value);

// The text fit for a message on a terminal: every byte outside printable
// ASCII (control characters such as ESC and NUL, DEL, bytes from 0x80) as
// \xNN with two upper-case hex digits, so that bytes from a file or an
// argument can never drive the terminal.
std::string EscapedText(const std::string& text);

}  // namespace app
