// `vorkel-sim play` where the program is built without a terminal screen (on
// Windows, which has no curses): the mode exists and says why it cannot run,
// so a user learns what to do instead of meeting an unknown command.
#include <cstdio>

#include "app/play_mode.h"

namespace app {

int PlayMode(const Options& /*options*/) {
  std::fprintf(stderr,
               "vorkel-sim: play needs a curses terminal screen, which this build has not "
               "(Windows); use `vorkel-sim run` with a script, or the Linux build\n");
  return 2;
}

}  // namespace app
