// The installed crew add-on's version, read from its version file.
#pragma once

// Version as written in "meshes\UMmu\ver.dtf" (0 when its first line is no
// number, held within +-1e6); -1 when the file cannot be opened. A nonzero value is kept for the
// rest of the process; otherwise the next call reads the file again.
float ReadAddonVersion();

// The decimal number at the start of `text`: blanks, an optional sign, digits
// with at most one '.' (at least one digit), an optional decimal exponent
// ("e", a sign, digits). Reading stops at the first character that is not
// part of one, so "0x2" reads 0 and " 1.5abc" 1.5; "inf" and "nan" are no
// decimal numbers and read 0, as does text. A number too large for a double
// reads as an infinity of its sign. Independent of the C locale.
double ReadDecimalNumber(const char* text);
