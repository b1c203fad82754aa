// `vorkel-sim` run in-process as its main runs it, its standard output and
// error captured in files of a test's own folder ("out.txt", "err.txt"):
// not tmpfile(), which can fail (it does on Windows under parallel runs),
// where a null stream would crash.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace app_test {

struct CapturedRun {
  int status = -1;  // -1: the options were refused or the files could not be opened
  std::string out, err;
};

// Parses `args` (args[0] the program's name) and runs them; a refused
// option or an output file that cannot be opened is a test failure.
CapturedRun RunCaptured(const std::vector<const char*>& args, const std::filesystem::path& folder);

}  // namespace app_test
