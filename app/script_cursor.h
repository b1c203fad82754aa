// Hands out a checked script's commands in time order, equal times in file
// order, reading each stretch of the script's lines as the run reaches it.
// It holds one parsed command, the next, and for each stretch only where its
// next command lies and when it runs (some 100 bytes with the stretch's entry
// in the script): a script written in time order costs the same memory
// whether it runs for a minute or for days, and one whose time goes back at
// many places at most kScriptStretchesMax such entries.
#pragma once

#include <cstdint>
#include <istream>
#include <memory>
#include <string>
#include <vector>

#include "app/script.h"

namespace app {

class ScriptCursor {
 public:
  explicit ScriptCursor(const Script& script);

  // The next command, or null at the end of the script.
  const ScriptCommand* Peek() const;
  // Takes the next command into `out`; false at the end.
  bool Next(ScriptCommand& out);
  // Commands taken so far.
  size_t taken() const { return taken_; }
  // Why the script ended early ("<file>:<line>: ..."): it could not be read
  // again as it was checked. Empty while all is well.
  const std::string& error() const { return error_; }

 private:
  struct Stretch {
    uint64_t pos;          // next byte to read
    uint64_t end;          // just past its last line
    uint64_t headPos = 0;  // where the line of its next command begins
    double headTime = 0;   // time of its next command, s
    int line;              // number of the line at `pos`
    int headLine = 0;      // number of the line of its next command
    bool has = false;      // it has a next command
  };

  void Advance(size_t stretch);
  void LoadNext();
  void Fail(int line, const std::string& why);
  bool Before(size_t a, size_t b) const;

  const Script& script_;
  std::unique_ptr<std::istream> in_;
  std::vector<Stretch> stretches_;
  std::vector<size_t> heap_;  // stretches with a next command, the earliest on top
  size_t at_;                 // stretch whose `pos` the stream stands at, or none
  ScriptCommand next_;        // the command of the stretch on top
  ScriptCommand read_;        // the command Advance read last
  size_t readOf_;             // the stretch `read_` belongs to, or none
  size_t taken_ = 0;
  std::string error_;
};

}  // namespace app
