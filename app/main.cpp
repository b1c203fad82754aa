// vorkel-sim: runs scenarios of the simulated host with the Vorkel module,
// headless with a timed script (run) or in a terminal screen (play).
#include <cstdio>
#include <string>

#include "app/binary_output.h"
#include "app/options.h"
#include "app/play_mode.h"
#include "app/run_mode.h"
#include "app/text.h"

int main(int argc, char** argv) {
  app::UseBinaryStandardStreams();
  app::Options options;
  std::string error;
  if (!app::ParseOptions(argc, argv, options, error)) {
    std::fprintf(stderr, "vorkel-sim: %s\n", app::EscapedText(error).c_str());
    return 2;
  }
  switch (options.mode) {
    case app::Mode::Help:
    case app::Mode::Version:
      std::fputs(options.message.c_str(), stdout);
      return 0;
    case app::Mode::Run:
      return app::RunMode(options);
    case app::Mode::Play:
      return app::PlayMode(options);
  }
  return 2;
}
