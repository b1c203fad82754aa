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
    // Every line but the last (how to ask for help) is a problem.
    size_t hint = error.rfind('\n');
    std::string problems = hint == std::string::npos ? error : error.substr(0, hint);
    size_t start = 0;
    while (start <= problems.size()) {
      size_t end = problems.find('\n', start);
      if (end == std::string::npos) end = problems.size();
      std::fprintf(stderr, "vorkel-sim: %s\n", problems.substr(start, end - start).c_str());
      start = end + 1;
    }
    if (hint != std::string::npos) std::fprintf(stderr, "%s\n", error.c_str() + hint + 1);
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
