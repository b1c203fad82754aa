// Small text helpers of vorkel-sim: ASCII-only character classes and
// comparisons on unsigned bytes, and strict number parsing.
#pragma once

#include <string>
#include <string_view>

#include "sim/number_text.h"

namespace app {

bool IsBlank(char c);  // space or tab
bool IsHexDigit(char c);
// Whole texts and prefixes compared regardless of ASCII case: the simulated
// host's rule, so that a name the app matches is the one the host finds.
using sim::EqualsNoCase;
using sim::StartsWithNoCase;
bool EndsWithNoCase(const std::string& text, const std::string& suffix);

// The whole text is one finite decimal number ("12", "-3.5", "1e3").
bool ParseNumber(const std::string& text, double& out);
// The whole text is a decimal integer within [min, max]. 64 bits on every
// system: `long` has 32 on Windows, too few for a seed up to 4294967295.
bool ParseInteger(const std::string& text, long long min, long long max, long long& out);

// The number with the fewest digits that reads back to the same double,
// for command lines and messages ("0.1", "2000", "1e+300").
std::string FormatNumber(double value);

// The text fit for a message on a terminal: every byte outside printable
// ASCII (control characters such as ESC and NUL, DEL, bytes from 0x80) as
// \xNN with two upper-case hex digits, so that bytes from a file or an
// argument can never drive the terminal.
std::string EscapedText(const std::string& text);
// The same, appended to `out`.
void AppendEscapedText(std::string& out, std::string_view text);

}  // namespace app
