// Runs a script's commands against the world: the plain commands before the
// step they belong to, the expect lines after its HUD draw.
#pragma once

#include <functional>
#include <string>

#include "app/script.h"
#include "app/transcript.h"
#include "app/vessel_lookup.h"
#include "sim/world.h"

namespace app {

// Where the runner's messages go: a whole message without the program's
// name or a line end ("<script>:<line>: <command>: <why>"). `run` writes
// them to standard error, `play` onto its screen.
using MessageSink = std::function<void(const std::string& message)>;

class ScriptRunner {
 public:
  // `file` names the script in messages ("mission.script"); empty for the
  // commands typed into play, whose messages then begin with the command.
  ScriptRunner(sim::World& world, const std::string& file, Transcript& transcript,
               MessageSink errors, MessageSink failedExpects);

  // Runs the plain (non-expect) command. A command that cannot be carried out
  // is reported on the error stream with the script's file and line, and the
  // run goes on. A refusal of the host (creation refused, a file that cannot
  // be written) is a possible outcome that the expect lines judge; a command
  // that names no live vessel is a fault of the script, counted in
  // commandErrors().
  void Execute(const ScriptCommand& command);
  // Checks an expect line and writes "expect ok|FAILED ..." to the
  // transcript; a failure also goes to the failed-expects sink as
  // "<script>:<line>: expect FAILED ...", whatever the transcript shows.
  // True when the line held.
  bool Check(const ScriptCommand& expect);

  int passedExpects() const { return passed_; }
  int failedExpects() const { return failed_; }
  int commandErrors() const { return errors_; }

 private:
  bool Vessel(const std::string& name, const ScriptCommand& c, VesselRef& out);
  void Report(const ScriptCommand& c, const std::string& message);
  std::string Where(const ScriptCommand& c) const;  // "<file>:<line>: ", or empty
  void Key(const ScriptCommand& c);
  void Focus(const ScriptCommand& c);
  void Save(const ScriptCommand& c);
  void State(const ScriptCommand& c);
  void Map(const ScriptCommand& c);
  void Create(const ScriptCommand& c);
  void Place(const ScriptCommand& c);
  void Delete(const ScriptCommand& c);
  void Dock(const ScriptCommand& c);
  void Undock(const ScriptCommand& c);

  sim::World& world_;
  std::string file_;
  Transcript& transcript_;
  MessageSink errorSink_;
  MessageSink failedExpects_;
  int passed_ = 0;
  int failed_ = 0;
  int errors_ = 0;
};

}  // namespace app
