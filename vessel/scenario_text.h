// Reading the vessel's own scenario keys: ASCII key matching and saturating
// number conversions. Scenario text comes from files that users edit, so every
// number is read into a temporary, checked and clamped before it reaches a member.
#pragma once

#include <cstdint>

// True when `line` begins with `key`, letters compared without regard to case.
// Only the key's own length is compared, so "SpawnTimeX 5" begins with "SpawnTime".
// ASCII only: bytes of 128 and above match only themselves.
bool StartsWithKeyIgnoringCase(const char* line, const char* key);

// Reads a decimal or hexadecimal floating-point number after optional blanks,
// as "%lf" would. False, leaving `value` alone, when no number can be read or the
// number is not finite (nan, inf, or too large for a double).
bool ReadFiniteNumber(const char* text, double& value);

// Reads an integer after optional blanks, as "%li" would (leading sign, then
// decimal, 0x hexadecimal or 0 octal digits; whatever follows is ignored).
// Saturates at the 64-bit range. False, leaving `value` alone, when no digit
// can be read.
bool ReadLeadingInteger(const char* text, int64_t& value);
