/*
 * Parses a command line, runs the scenario in-process with two files in the caller's folder as its
 * output streams, and returns the status with both texts. Both early exits record a test failure
 * without stopping the test, and leave the status at -1 and the texts empty.
 */
#include "captured_run.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "app/options.h"
#include "app/run_mode.h"

namespace app_test {
namespace {

// What `f` holds, from its start; closes it.
std::string ReadAndClose(std::FILE* f) {
  std::string text;
  // C requires a positioning call between writing a stream and reading it; this one also goes back
  // to the first byte.
  std::rewind(f);
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
  std::fclose(f);
  return text;
}

}  // namespace

CapturedRun RunCaptured(const std::vector<const char*>& args, const std::filesystem::path& folder) {
  CapturedRun run;
  app::Options options;
  std::string error;
  if (!app::ParseOptions(static_cast<int>(args.size()), args.data(), options, error)) {
    ADD_FAILURE() << "options refused: " << error;
    return run;
  }
  // "w+" empties a file left by an earlier run in the same folder and allows reading back; "b"
  // keeps line ends as written.
  std::FILE* out = std::fopen((folder / "out.txt").string().c_str(), "w+b");
  std::FILE* err = std::fopen((folder / "err.txt").string().c_str(), "w+b");
  if (!out || !err) {
    if (out) std::fclose(out);
    if (err) std::fclose(err);
    ADD_FAILURE() << "cannot open the output files in " << folder;
    return run;
  }
  run.status = app::RunScenario(options, out, err);
  run.out = ReadAndClose(out);
  run.err = ReadAndClose(err);
  return run;
}

}  // namespace app_test
