// The timed script of `vorkel-sim run`: one command a line,
// `<time> <command> [arguments]`. Every line is checked before the run; the
// commands themselves are read again as the run reaches them (ScriptCursor),
// so that a script of many hours costs no memory per line.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/key_label.h"
#include "host/api.h"
#include "sim/world.h"

namespace app {

enum class CommandKind {
  Key,     // key <label>
  Focus,   // focus <name>
  Hud,     // hud on|off
  Save,    // save <file>
  State,   // state <file>
  Map,     // map <file>: the SVG map of the moment
  Create,  // create <name> <class> <ref> <x> <y> <z>
  Place,   // place <name> <ref> <x> <y> <z>
  Delete,  // delete <name>
  Dock,    // dock <a> <port> <b> <port>
  Undock,  // undock <a> <port>
  Fault,   // fault open|create|mesh|attach|delete <count> [pattern]
  Expect,  // expect <form> ...
};

enum class ExpectKind {
  Hud,       // hud <vessel> <row> <text>: the row shows exactly the text
  NoHud,     // nohud <vessel> <row>: nothing on the row
  Debug,     // debug [<text>]: the debug line is exactly the text (empty without one)
  Vessel,    // vessel <name> [<class>]: the vessel exists (of that class)
  NoVessel,  // novessel <name>
  Mass,      // mass <vessel> <kg>: empty mass within 0.001 kg
  At,        // at <name> <ref> <x> <y> <z> <tolerance>: position in ref's frame
  File,      // file <path> exists|missing
};

// One script line. Only the fields of its kind are set.
struct ScriptCommand {
  double time = 0;  // simulation seconds, >= 0
  int line = 0;     // line number in the script file, from 1
  CommandKind kind = CommandKind::Key;
  std::string text;  // the command as written, without its time and comment

  std::string name;       // vessel (key: its label; save/state/file: the path)
  std::string other;      // second vessel: ref of create/place/at, b of dock
  std::string className;  // create; expect vessel (empty = any class)
  VECTOR3 pos{0, 0, 0};   // create/place/at: point of the ref's frame, m
  int port = 0;           // dock/undock: port of `name`
  int otherPort = 0;      // dock: port of `other`
  bool flag = false;      // hud: on; expect file: exists
  KeyPress key;           // key
  sim::FaultKind fault = sim::FaultKind::Open;
  int count = 0;        // fault: number of failing operations
  std::string pattern;  // fault: path pattern, empty = every path
  ExpectKind expect = ExpectKind::Hud;
  int row = 0;           // expect hud/nohud: HUD row
  std::string expected;  // expect hud/debug: the exact text
  double value = 0;      // expect mass: kg; expect at: tolerance, m
};

// A stretch of the script's lines whose commands are in time order; a
// command timed before the one above it starts the next stretch. A script
// written in time order is one stretch.
struct ScriptRun {
  uint64_t begin = 0;  // byte offset of its first line
  uint64_t end = 0;    // byte offset just past its last line
  int line = 1;        // line number of its first line
};

// A checked script: where its lines are read from and what the run needs to
// know before it starts. ScriptCursor hands out the commands.
struct Script {
  std::string file;             // as named on the command line
  std::string path;             // read again from here; empty: from `content`
  std::string content;          // the lines, when not read from a file
  std::vector<ScriptRun> runs;  // in file order
  size_t count = 0;             // commands
  size_t expects = 0;           // of them expect lines
  double lastTime = 0;          // latest command time, s
};

// Largest script, bytes: some 3,000 hours of the soak's script. A script in
// a regular file is read again as the run goes and costs no memory per line;
// one from a pipe is held in memory, so this bounds that too.
constexpr uint64_t kScriptMaxBytes = uint64_t{64} << 20;
// Most stretches a script may have (places where the time goes back, plus
// one): each costs the run some 100 to 170 bytes, so an unsorted script
// costs at most about 11 MB more than a sorted one.
constexpr size_t kScriptStretchesMax = size_t{1} << 16;

// Parses a whole script. When a line is bad: false, and `error` holds one
// "<file>:<line>: <what is wrong>" for every bad line, joined by line ends.
bool ParseScript(const std::string& content, const std::string& file, Script& out,
                 std::string& error);

// Reads and parses a script file; an unreadable file is an error too, and so
// is a folder, a device or a file beyond kScriptMaxBytes. A regular file is
// read again by the cursor; a pipe is read once and kept. "-" is standard
// input, read as a pipe and named "stdin" in messages.
bool LoadScript(const std::string& path, Script& out, std::string& error);

// Parses one line (without its line end). Returns false with `error` for a
// bad line; true with `isCommand` false for a blank or comment line.
bool ParseScriptLine(const std::string& line, ScriptCommand& out, bool& isCommand,
                     std::string& error);

}  // namespace app
