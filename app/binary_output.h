// Standard output and error carry exactly the bytes the program writes: the
// transcript ends its lines with "\n" on every system, so that a transcript
// made on Windows equals one made on Linux and a script reading it needs no
// second rule.
#pragma once

namespace app {

// Switches standard output and error to binary mode where the C library
// would otherwise turn "\n" into "\r\n" (Windows); elsewhere does nothing.
void UseBinaryStandardStreams();

}  // namespace app
