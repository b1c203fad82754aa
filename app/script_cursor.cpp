#include "app/script_cursor.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace app {

ScriptCursor::ScriptCursor(const Script& script) : script_(script), at_(script.runs.size()) {
  if (script.path.empty())
    in_ = std::make_unique<std::istringstream>(script.content);
  else
    in_ = std::make_unique<std::ifstream>(script.path, std::ios::binary);
  if (!*in_) {
    Fail(0, "cannot read the script again");
    return;
  }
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
}

// Earlier time first; at equal times the stretch higher in the file.
bool ScriptCursor::Before(size_t a, size_t b) const {
  double ta = stretches_[a].head.time, tb = stretches_[b].head.time;
  return ta < tb || (ta == tb && a < b);
}

const ScriptCommand* ScriptCursor::Peek() const {
  return heap_.empty() ? nullptr : &stretches_[heap_.front()].head;
}

bool ScriptCursor::Next(ScriptCommand& out) {
  if (heap_.empty()) return false;
  auto later = [this](size_t a, size_t b) { return Before(b, a); };
  std::pop_heap(heap_.begin(), heap_.end(), later);
  size_t s = heap_.back();
  heap_.pop_back();
  out = std::move(stretches_[s].head);
  ++taken_;
  Advance(s);
  if (stretches_[s].has) {
    heap_.push_back(s);
    std::push_heap(heap_.begin(), heap_.end(), later);
  }
  return true;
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
  while (st.pos < st.end && std::getline(*in_, line)) {
    st.pos += line.size() + (in_->eof() ? 0 : 1);
    int number = st.line++;
    bool isCommand = false;
    std::string why;
    if (!ParseScriptLine(line, st.head, isCommand, why))
      return Fail(number, "changed since it was checked: " + why);
    if (!isCommand) continue;
    st.head.line = number;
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
