// Reading the vessel's own scenario keys: saturating number conversions. Keys
// are matched with StartsWithNoCase (base/ascii_case.h): only the key's own
// length is compared, so "SpawnTimeX 5" begins with "SpawnTime". Scenario text
// comes from files that users edit, so every number is read into a temporary,
// checked and clamped before it reaches a member.
//
// These reads keep rules of their own beside the shared ReadClampedLong: the
// vessel's keys have always been read as "%lf" and "%li" read them in the "C"
// locale (hexadecimal and octal forms too, 64-bit range, false without a
// digit), and saved scenarios rely on reading back the same numbers. Both go
// through the module's one number reading (base/number_reading.h), so they
// read alike in every locale.
#pragma once

#include <cstdint>

#include "base/ascii_case.h"

// Reads a decimal or hexadecimal floating-point number after optional blanks,
// as "%lf" would. False, leaving `value` alone, when no number can be read or the
// number is not finite (nan, inf, or too large for a double).
bool ReadFiniteNumber(const char* text, double& value);

// Reads an integer after optional blanks, as "%li" would (leading sign, then
// decimal, 0x hexadecimal or 0 octal digits; whatever follows is ignored).
// Saturates at the 64-bit range. False, leaving `value` alone, when no digit
// can be read.
bool ReadLeadingInteger(const char* text, int64_t& value);
