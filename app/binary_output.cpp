/*
 * On Windows, flushes stdout and stderr before changing their mode, so text already buffered still
 * leaves under the old one.
 */
#include "app/binary_output.h"

#include <cstdio>

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#endif

namespace app {

void UseBinaryStandardStreams() {
#if defined(_WIN32)
  std::fflush(stdout);
  std::fflush(stderr);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
#endif
}

}  // namespace app
