/*
 * Hash table from names to objects that points at the names instead of copying them. Adding,
 * removing and finding start at the slot given by the name's hash and step forward, wrapping at
 * the end, until a free entry stops them. The table therefore must not fill up, and a removal must
 * not leave a gap inside a run.
 */
#include "sim/name_index.h"

#include <cstring>

namespace sim {

namespace {

char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// FNV-1a over the lowered bytes.
uint64_t HashNoCase(const char* s, size_t n) {
  uint64_t h = 1469598103934665603ull;
  for (size_t i = 0; i < n; ++i) {
    h ^= static_cast<unsigned char>(Lower(s[i]));
    h *= 1099511628211ull;
  }
  return h;
}

bool SameNoCase(const std::string& a, const char* b, size_t n) {
  if (a.size() != n) return false;
  for (size_t i = 0; i < n; ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return true;
}

}  // namespace

void NameIndex::Grow() {
  std::vector<Entry> old;
  old.swap(entries_);
  entries_.assign(old.empty() ? 64 : old.size() * 2, Entry{0, nullptr, nullptr});
  for (const Entry& e : old) {
    if (!e.object) continue;
    size_t i = Home(e.hash);
    while (entries_[i].object) i = (i + 1) & (entries_.size() - 1);
    entries_[i] = e;
  }
}

void NameIndex::Add(HostObject* object, const std::string& name) {
  if (!object || name.empty()) return;
  // At most half the entries are used, so probes end: with 64 entries the 33rd Add gives 66 > 64
  // and doubles the table.
  if ((count_ + 1) * 2 > entries_.size()) Grow();
  uint64_t h = HashNoCase(name.data(), name.size());
  size_t i = Home(h);
  while (entries_[i].object) i = (i + 1) & (entries_.size() - 1);
  entries_[i] = Entry{h, object, &name};
  ++count_;
}

void NameIndex::Remove(const HostObject* object, const std::string& name) {
  if (!object || entries_.empty()) return;
  size_t mask = entries_.size() - 1;
  // The name only gives the starting slot; the match is by object pointer. It must still be the
  // name used in Add, so remove before renaming.
  size_t i = Home(HashNoCase(name.data(), name.size()));
  while (entries_[i].object && entries_[i].object != object) i = (i + 1) & mask;
  if (!entries_[i].object) return;
  // Backward shift: later entries of the run move up so that no probe
  // sequence is cut by the hole.
  size_t hole = i;
  for (size_t j = (i + 1) & mask; entries_[j].object; j = (j + 1) & mask) {
    size_t home = Home(entries_[j].hash);
    // An entry may not move ahead of its home. With the hole at 5 and j at 6, home 5 moves and
    // home 6 stays; with the hole at 63 and j wrapped to 0, home 63 moves.
    bool movable = hole <= j ? (home <= hole || home > j) : (home <= hole && home > j);
    if (movable) {
      entries_[hole] = entries_[j];
      hole = j;
    }
  }
  entries_[hole] = Entry{0, nullptr, nullptr};
  --count_;
}

HostObject* NameIndex::Find(const char* name) const {
  if (!name || !name[0] || entries_.empty()) return nullptr;
  size_t n = std::strlen(name);
  uint64_t h = HashNoCase(name, n);
  size_t mask = entries_.size() - 1;
  for (size_t i = Home(h); entries_[i].object; i = (i + 1) & mask)
    if (entries_[i].hash == h && SameNoCase(*entries_[i].name, name, n)) return entries_[i].object;
  return nullptr;
}

void NameIndex::Clear() {
  std::vector<Entry>().swap(entries_);
  count_ = 0;
}

bool NameIndex::SameName(const std::string& a, const char* b) {
  return SameNoCase(a, b, std::strlen(b));
}

}  // namespace sim
