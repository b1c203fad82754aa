/*
 * Turns script text, one timed command a line, into checked commands and a compact record of where
 * they stand. ParseScriptLine takes the time off a line and hands the rest to CommandParser, which
 * pulls the arguments from a shared LineCursor. ScanScript runs this over a whole stream and drops
 * the commands again, keeping counts, the latest time and the byte ranges of the stretches in time
 * order. LoadScript streams a regular file but holds a pipe's content, and ParseScript serves text
 * already in memory. When a call returns false, the output may be partly filled and must not be
 * used.
 */
#include "app/script.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/did_you_mean.h"
#include "app/text.h"

namespace app {

namespace {

// Walks the blank-separated tokens of one line. A token that begins with '#'
// starts a comment: it and the rest of the line are no tokens.
class LineCursor {
 public:
  // Keeps a reference, not a copy, so the line must outlive the cursor.
  explicit LineCursor(const std::string& line) : line_(line) {}

  bool Next(std::string& token) {
    size_t p = pos_;
    while (p < line_.size() && IsBlank(line_[p])) ++p;
    // Only a '#' at the start of a token ends the line: "a#b" is one token, while "a #b" is the
    // token "a" and a comment. On false, the token and both positions stay as they were.
    if (p >= line_.size() || line_[p] == '#') return false;
    size_t e = p;
    while (e < line_.size() && !IsBlank(line_[e])) ++e;
    token = line_.substr(p, e - p);
    start_ = p;
    pos_ = e;
    return true;
  }

  // Looks ahead by taking a token and then putting both positions back, so an optional argument
  // can be tested for without using it up.
  bool AtEnd() {
    std::string ignored;
    size_t keep = pos_, keepStart = start_;
    bool more = Next(ignored);
    pos_ = keep;
    start_ = keepStart;
    return !more;
  }

  // Free text: everything after the one blank that follows the last token,
  // comment marks and trailing blanks included. False when nothing follows.
  bool TakeRest(std::string& text) {
    if (pos_ >= line_.size()) return false;
    // pos_ is below the size here, so pos_ + 1 is at most the size and substr cannot throw; a lone
    // trailing blank gives an empty text. Of several blanks only the first is dropped, the others
    // belong to the text.
    text = line_.substr(pos_ + 1);
    pos_ = line_.size();
    return true;
  }

  size_t start() const { return start_; }  // of the last token
  size_t pos() const { return pos_; }      // just after the last token

 private:
  const std::string& line_;
  size_t pos_ = 0;
  size_t start_ = 0;
};

// Reads the arguments of one command into a ScriptCommand.
class CommandParser {
 public:
  CommandParser(LineCursor& cursor, ScriptCommand& out, std::string& error)
      : in_(cursor), out_(out), error_(error) {}

  bool Parse(const std::string& command) {
    if (command == "key") return Key();
    // The && chain reads the arguments in their written order and stops at the first failure, so
    // the error names the first argument that is wrong.
    if (command == "focus") return Word(out_.name, "a vessel name") && Done(CommandKind::Focus);
    if (command == "hud") return Hud();
    if (command == "save") return Word(out_.name, "a file") && Done(CommandKind::Save);
    if (command == "state") return Word(out_.name, "a file") && Done(CommandKind::State);
    if (command == "map") return Word(out_.name, "a file") && Done(CommandKind::Map);
    if (command == "create") return Create();
    if (command == "place") return Place();
    if (command == "delete") return Word(out_.name, "a vessel name") && Done(CommandKind::Delete);
    if (command == "dock") return Dock();
    if (command == "undock") return Undock();
    if (command == "fault") return Fault();
    if (command == "expect") return Expect();
    // These names serve the suggestion only. A new command needs its test above, an entry here and
    // a place in the message below.
    static const std::vector<std::string> kCommands = {
        "key",   "focus",  "hud",  "save",   "state", "map",   "create",
        "place", "delete", "dock", "undock", "fault", "expect"};
    return Fail("unknown command \"" + command + "\"" + DidYouMean(command, kCommands) +
                " (key, focus, hud, save, state, map, create, place, delete, dock, undock, "
                "fault, expect)");
  }

 private:
  bool Fail(const std::string& message) {
    error_ = message;
    return false;
  }

  // No further tokens may follow.
  bool Done(CommandKind kind) {
    out_.kind = kind;
    std::string extra;
    if (in_.Next(extra)) return Fail("unexpected \"" + extra + "\"");
    return true;
  }

  bool Word(std::string& into, const char* what) {
    if (!in_.Next(into)) return Fail(std::string("missing ") + what);
    return true;
  }

  bool Number(double& into, const char* what) {
    std::string token;
    if (!in_.Next(token)) return Fail(std::string("missing ") + what);
    if (!ParseNumber(token, into)) return Fail(std::string("bad ") + what + " \"" + token + "\"");
    return true;
  }

  bool Integer(int& into, int min, int max, const char* what) {
    std::string token;
    long long value = 0;
    if (!in_.Next(token)) return Fail(std::string("missing ") + what);
    // The bounds are ints, so a value that passes this check fits the cast below.
    if (!ParseInteger(token, min, max, value))
      return Fail(std::string("bad ") + what + " \"" + token + "\"");
    into = static_cast<int>(value);
    return true;
  }

  bool Point(VECTOR3& into) {
    return Number(into.x, "x") && Number(into.y, "y") && Number(into.z, "z");
  }

  bool Key() {
    if (!Word(out_.name, "a key")) return false;
    if (!ParseKeyLabel(out_.name, out_.key, error_)) return false;
    return Done(CommandKind::Key);
  }

  bool Hud() {
    std::string state;
    if (!Word(state, "on or off")) return false;
    if (state != "on" && state != "off") return Fail("hud takes on or off, not \"" + state + "\"");
    out_.flag = state == "on";
    return Done(CommandKind::Hud);
  }

  bool Create() {
    return Word(out_.name, "a vessel name") && Word(out_.className, "a class") &&
           Word(out_.other, "a reference vessel") && Point(out_.pos) && Done(CommandKind::Create);
  }

  bool Place() {
    return Word(out_.name, "a vessel name") && Word(out_.other, "a reference vessel") &&
           Point(out_.pos) && Done(CommandKind::Place);
  }

  bool Dock() {
    return Word(out_.name, "a vessel name") && Integer(out_.port, 0, 1000000, "port") &&
           Word(out_.other, "a second vessel name") &&
           Integer(out_.otherPort, 0, 1000000, "port") && Done(CommandKind::Dock);
  }

  bool Undock() {
    return Word(out_.name, "a vessel name") && Integer(out_.port, 0, 1000000, "port") &&
           Done(CommandKind::Undock);
  }

  bool Fault() {
    std::string kind;
    if (!Word(kind, "a fault kind")) return false;
    if (kind == "open") {
      out_.fault = sim::FaultKind::Open;
    } else if (kind == "create") {
      out_.fault = sim::FaultKind::Create;
    } else if (kind == "mesh") {
      out_.fault = sim::FaultKind::Mesh;
    } else if (kind == "attach") {
      out_.fault = sim::FaultKind::Attach;
    } else if (kind == "delete") {
      out_.fault = sim::FaultKind::Delete;
    } else if (kind == "write") {
      out_.fault = sim::FaultKind::Write;
    } else {
      return Fail("unknown fault kind \"" + kind + "\"" +
                  DidYouMean(kind, {"open", "create", "mesh", "attach", "delete", "write"}) +
                  " (open, create, mesh, attach, delete, write)");
    }
    if (!Integer(out_.count, 0, 1000000000, "count")) return false;
    // The pattern is optional: in "fault open 2 # note" the cursor is at its end after the 2 and
    // the pattern stays empty. A second word after the count is refused by Done.
    if (!in_.AtEnd()) in_.Next(out_.pattern);
    return Done(CommandKind::Fault);
  }

  bool Expect() {
    std::string form;
    if (!Word(form, "an expect form")) return false;
    // Set before the form is read because the hud and debug forms end in free text and return
    // without passing through Done.
    out_.kind = CommandKind::Expect;
    if (form == "hud") return ExpectHud();
    if (form == "nohud") {
      out_.expect = ExpectKind::NoHud;
      return Word(out_.name, "a vessel name") && Integer(out_.row, 0, 100000, "row") &&
             Done(CommandKind::Expect);
    }
    if (form == "debug") {
      out_.expect = ExpectKind::Debug;
      in_.TakeRest(out_.expected);  // no text: the debug line is empty
      return true;
    }
    if (form == "vessel") {
      out_.expect = ExpectKind::Vessel;
      if (!Word(out_.name, "a vessel name")) return false;
      if (!in_.AtEnd()) in_.Next(out_.className);
      return Done(CommandKind::Expect);
    }
    if (form == "novessel") {
      out_.expect = ExpectKind::NoVessel;
      return Word(out_.name, "a vessel name") && Done(CommandKind::Expect);
    }
    if (form == "mass") {
      out_.expect = ExpectKind::Mass;
      return Word(out_.name, "a vessel name") && Number(out_.value, "mass") &&
             Done(CommandKind::Expect);
    }
    if (form == "at") return ExpectAt();
    if (form == "file") return ExpectFile();
    return Fail(
        "unknown expect form \"" + form + "\"" +
        DidYouMean(form, {"hud", "nohud", "debug", "vessel", "novessel", "mass", "at", "file"}) +
        " (hud, nohud, debug, vessel, novessel, mass, at, file)");
  }

  bool ExpectHud() {
    out_.expect = ExpectKind::Hud;
    if (!Word(out_.name, "a vessel name") || !Integer(out_.row, 0, 100000, "row")) return false;
    // Both tests are needed: TakeRest fails when the line stops right after the row, and gives an
    // empty text when just one blank follows it.
    if (!in_.TakeRest(out_.expected) || out_.expected.empty())
      return Fail("missing the row's text (use expect nohud for an empty row)");
    return true;
  }

  bool ExpectAt() {
    out_.expect = ExpectKind::At;
    if (!Word(out_.name, "a vessel name") || !Word(out_.other, "a reference vessel") ||
        !Point(out_.pos) || !Number(out_.value, "tolerance"))
      return false;
    if (out_.value < 0) return Fail("negative tolerance");
    return Done(CommandKind::Expect);
  }

  bool ExpectFile() {
    out_.expect = ExpectKind::File;
    std::string state;
    if (!Word(out_.name, "a file") || !Word(state, "exists or missing")) return false;
    if (state != "exists" && state != "missing")
      return Fail("expect file takes exists or missing, not \"" + state + "\"");
    out_.flag = state == "exists";
    return Done(CommandKind::Expect);
  }

  LineCursor& in_;
  ScriptCommand& out_;
  std::string& error_;
};

}  // namespace

bool ParseScriptLine(const std::string& rawLine, ScriptCommand& out, bool& isCommand,
                     std::string& error) {
  std::string line = rawLine;
  // The line is split at '\n' only, so a file with "\r\n" ends leaves a '\r' that would otherwise
  // become part of an expected text.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  isCommand = false;
  LineCursor in(line);
  std::string timeText;
  if (!in.Next(timeText)) return true;  // blank or comment
  isCommand = true;
  // Clears what an earlier line may have left in the caller's object, since the parser sets only
  // the fields its command uses. A blank or comment line returns before this and leaves the object
  // alone.
  out = ScriptCommand();
  if (!ParseNumber(timeText, out.time) || out.time < 0) {
    error = "bad time \"" + timeText + "\" (seconds, 0 or more)";
    return false;
  }
  if (out.time > sim::World::kMaxTime) {
    error = "bad time \"" + timeText + "\" (past the clock's range, " +
            FormatNumber(sim::World::kMaxTime) + " s)";
    return false;
  }
  std::string command;
  if (!in.Next(command)) {
    error = "missing command after the time";
    return false;
  }
  // Noted now, because each argument the parser takes moves the cursor's start on.
  size_t commandStart = in.start();
  CommandParser parser(in, out, error);
  if (!parser.Parse(command)) return false;
  // The cursor stands just after the last token taken, or at the line's end after free text. For
  // "5 hud on # x" the command starts at 2 and the cursor stops at 8, so the text is the 6
  // characters "hud on".
  out.text = line.substr(commandStart, in.pos() - commandStart);
  return true;
}

namespace {

std::string Mebibytes(uint64_t bytes) {
  return std::to_string(bytes >> 20) + " MiB";
}

// Checks every line of the script and notes its stretches in time order.
bool ScanScript(std::istream& lines, Script& out, std::string& error) {
  error.clear();
  std::string line;
  uint64_t offset = 0;
  bool any = false;
  double previous = 0;  // time of the command above
  for (int number = 1; std::getline(lines, line); ++number) {
    uint64_t begin = offset;
    // getline sets eof when the last line has no line end, so nothing is added for it. "a\nbc"
    // counts 1 + 1, then 2 + 0, which is its 4 bytes. The offsets are true file positions only if
    // the stream is binary and starts at byte 0.
    offset += line.size() + (lines.eof() ? 0 : 1);  // the line end that getline took
    // LoadScript tests a regular file's size beforehand, but text given straight to ParseScript
    // meets the bound first here.
    if (offset > kScriptMaxBytes) {
      error =
          out.file + ": larger than " + Mebibytes(kScriptMaxBytes) + ", the most a script may be";
      return false;
    }
    ScriptCommand command;
    bool isCommand = false;
    std::string why;
    if (!ParseScriptLine(line, command, isCommand, why)) {
      // Every bad line is reported, one a line, so that one pass fixes them all.
      if (!error.empty()) error += "\n";
      error += out.file + ":" + std::to_string(number) + ": " + why;
      continue;
    }
    if (out.runs.empty()) out.runs.push_back(ScriptRun{0, 0, 1});
    // Compared with the command just above, not with the latest so far; equal times stay together.
    // Times 0, 5, 3, 4 give two stretches, 0 5 and 3 4, the second opened by the 3.
    if (isCommand && any && command.time < previous) {
      // Reaching the limit ends the scan at once, and this message replaces those gathered from
      // bad lines.
      if (out.runs.size() == kScriptStretchesMax) {
        error = out.file + ":" + std::to_string(number) + ": the time goes back at more than " +
                std::to_string(kScriptStretchesMax) +
                " places; sort the lines by time (a sorted script costs no memory per line)";
        return false;
      }
      out.runs.push_back(ScriptRun{begin, 0, number});
    }
    // Blank and comment lines lengthen the current stretch too, so in an accepted script each
    // stretch ends where the next begins.
    out.runs.back().end = offset;
    if (!isCommand) continue;
    // The last command need not be the latest: times 0, 5, 3, 4 give 5.
    out.lastTime = any ? std::max(out.lastTime, command.time) : command.time;
    previous = command.time;
    any = true;
    ++out.count;
    if (command.kind == CommandKind::Expect) ++out.expects;
  }
  out.runs.shrink_to_fit();
  return error.empty();
}

// A script from a pipe is held in memory, up to the bound of every script.
bool ReadPipe(std::istream& in, std::string& content) {
  char chunk[1 << 16];
  // A short last read sets the stream's fail state but still delivers bytes, hence the gcount
  // test. 70000 bytes arrive as 65536 and then 4464; the read after that gets 0 and ends the loop.
  while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
    content.append(chunk, static_cast<size_t>(in.gcount()));
    // Tested after every chunk, so an endless pipe is given up at most one chunk past the bound.
    if (content.size() > kScriptMaxBytes) return false;
  }
  return true;
}

}  // namespace

bool ParseScript(const std::string& content, const std::string& file, Script& out,
                 std::string& error) {
  // The path stays empty after this reset, which marks the script as one to be read from its
  // content.
  out = Script();
  out.file = file;
  out.content = content;
  std::istringstream lines(content);
  return ScanScript(lines, out, error);
}

bool LoadScript(const std::string& path, Script& out, std::string& error) {
  if (path == "-") {  // standard input, kept in memory like any pipe, up to the same bound
    std::string content;
    if (!ReadPipe(std::cin, content)) {
      error = "stdin: larger than " + Mebibytes(kScriptMaxBytes) + ", the most a script may be";
      return false;
    }
    return ParseScript(content, "stdin", out, error);
  }
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::file_status status = fs::status(path, ec);
  if (fs::is_directory(status)) {
    error = path + ": is a folder, not a script";
    return false;
  }
  bool regular = fs::is_regular_file(status);
  // If the status query itself failed, this test is passed over and the attempt to open the file
  // decides.
  if (!ec && !regular && !fs::is_fifo(status)) {
    error = path + ": not a regular file or a pipe, so no script";
    return false;
  }
  // On failure file_size returns the largest value of its type, which would pass for an oversized
  // file; !ec rules that out and must be evaluated after the call.
  if (regular && fs::file_size(path, ec) > kScriptMaxBytes && !ec) {
    error = path + ": larger than " + Mebibytes(kScriptMaxBytes) + ", the most a script may be";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path + ": cannot read the script";
    return false;
  }
  // A pipe's bytes can be read only once, so they are kept for the run instead of a path.
  if (!regular) {
    std::string content;
    if (!ReadPipe(in, content)) {
      error = path + ": larger than " + Mebibytes(kScriptMaxBytes) + ", the most a script may be";
      return false;
    }
    return ParseScript(content, path, out, error);
  }
  out = Script();
  out.file = path;
  // Absolute: the run works in the world folder, not where the path was given.
  out.path = std::filesystem::absolute(path, ec).string();
  // absolute clears ec when it succeeds, so an error left by an earlier call does not count here.
  if (ec) out.path = path;
  // Reads straight from the file, so content stays empty and only the stretches and totals remain
  // in memory.
  return ScanScript(in, out, error);
}

}  // namespace app
