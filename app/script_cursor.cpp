#include "app/script_cursor.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace app {

namespace {
const size_t kNone = static_cast<size_t>(-1);
}  // namespace

ScriptCursor::ScriptCursor(const Script& script) : script_(script), at_(kNone), readOf_(kNone) {
  if (script.path.empty())
    in_ = std::make_unique<std::istringstream>(script.content);
  else
    in_ = std::make_unique<std::ifstream>(script.path, std::ios::binary);
  if (!*in_) {
    Fail(0, "cannot read the script again");
    return;
  }
  stretches_.reserve(script.runs.size());
  heap_.reserve(script.runs.size());
  for (const ScriptRun& r : script.runs) {
    Stretch st;
    st.pos = r.begin;
    st.end = r.end;
    st.line = r.line;
    stretches_.push_back(std::move(st));
  }
  for (size_t i = 0; i < stretches_.size() && error_.empty(); ++i) {
    Advance(i);
    if (stretches_[i].has) heap_.push_back(i);
  }
  auto later = [this](size_t a, size_t b) { return Before(b, a); };
  std::make_heap(heap_.begin(), heap_.end(), later);
  LoadNext();
}

// Earlier time first; at equal times the stretch higher in the file.
bool ScriptCursor::Before(size_t a, size_t b) const {
  double ta = stretches_[a].headTime, tb = stretches_[b].headTime;
  return ta < tb || (ta == tb && a < b);
}

const ScriptCommand* ScriptCursor::Peek() const {
  return heap_.empty() ? nullptr : &next_;
}

bool ScriptCursor::Next(ScriptCommand& out) {
  if (heap_.empty()) return false;
  auto later = [this](size_t a, size_t b) { return Before(b, a); };
  std::pop_heap(heap_.begin(), heap_.end(), later);
  size_t s = heap_.back();
  heap_.pop_back();
  out = std::move(next_);
  ++taken_;
  Advance(s);
  if (stretches_[s].has) {
    heap_.push_back(s);
    std::push_heap(heap_.begin(), heap_.end(), later);
  }
  LoadNext();
  return true;
}

// Makes `next_` the command of the stretch on top: the one just read when it
// is that stretch's (always so in a script written in time order), else read
// again from where that stretch's next line begins.
void ScriptCursor::LoadNext() {
  if (heap_.empty() || !error_.empty()) return;
  size_t top = heap_.front();
  if (readOf_ == top) {
    next_ = std::move(read_);
    readOf_ = kNone;
    return;
  }
  const Stretch& st = stretches_[top];
  in_->clear();
  in_->seekg(static_cast<std::streamoff>(st.headPos));
  at_ = kNone;
  std::string line;
  bool isCommand = false;
  std::string why;
  if (!std::getline(*in_, line) || !ParseScriptLine(line, next_, isCommand, why) || !isCommand)
    return Fail(st.headLine, "changed since it was checked" + (why.empty() ? "" : ": " + why));
  next_.line = st.headLine;
}

// Reads the stretch's lines up to its next command.
void ScriptCursor::Advance(size_t s) {
  Stretch& st = stretches_[s];
  st.has = false;
  if (at_ != s) {
    in_->clear();
    in_->seekg(static_cast<std::streamoff>(st.pos));
    at_ = s;
  }
  std::string line;
  readOf_ = kNone;
  while (st.pos < st.end && std::getline(*in_, line)) {
    uint64_t begin = st.pos;
    st.pos += line.size() + (in_->eof() ? 0 : 1);
    int number = st.line++;
    bool isCommand = false;
    std::string why;
    if (!ParseScriptLine(line, read_, isCommand, why))
      return Fail(number, "changed since it was checked: " + why);
    if (!isCommand) continue;
    read_.line = number;
    readOf_ = s;
    st.headPos = begin;
    st.headTime = read_.time;
    st.headLine = number;
    st.has = true;
    return;
  }
  if (st.pos < st.end) Fail(st.line, "changed since it was checked: it ends early");
}

// The script cannot be read as it was checked: no more commands.
void ScriptCursor::Fail(int line, const std::string& why) {
  if (!error_.empty()) return;
  error_ = script_.file + (line > 0 ? ":" + std::to_string(line) : std::string()) + ": " + why;
  heap_.clear();
  for (Stretch& st : stretches_) st.has = false;
}

}  // namespace app
