// Runs a script's commands against the world: the plain commands before the
// step they belong to, the expect lines after its HUD draw.
#pragma once

#include <cstdio>
#include <string>

#include "app/script.h"
#include "app/transcript.h"
#include "app/vessel_lookup.h"
#include "sim/world.h"

namespace app {

class ScriptRunner {
 public:
  ScriptRunner(sim::World& world, const Script& script, Transcript& transcript, std::FILE* errors);

  // Runs the plain (non-expect) command. A command that cannot be carried out
  // is reported on the error stream with the script's file and line, and the
  // run goes on. A refusal of the host (creation refused, a file that cannot
  // be written) is a possible outcome that the expect lines judge; a command
  // that names no live vessel is a fault of the script, counted in
  // commandErrors().
  void Execute(const ScriptCommand& command);
  // Checks an expect line and writes "expect ok|FAILED ..." to the transcript.
  void Check(const ScriptCommand& expect);

  int failedExpects() const { return failed_; }
  int commandErrors() const { return errors_; }

 private:
  bool Vessel(const std::string& name, const ScriptCommand& c, VesselRef& out);
  void Report(const ScriptCommand& c, const std::string& message);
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
  const Script& script_;
  Transcript& transcript_;
  std::FILE* errorStream_;
  int failed_ = 0;
  int errors_ = 0;
};

}  // namespace app
