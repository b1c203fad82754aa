// Live objects by name, letter case ignored (ASCII), kept in step with
// creation, renaming and deletion: a lookup costs the same in a world of ten
// vessels as in one of ten thousand, and makes no copy of the name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "host/api.h"

namespace sim {

class NameIndex {
 public:
  // `name` is the object's own name field; it must stay unchanged (and in
  // place) until the object is removed again.
  void Add(HostObject* object, const std::string& name);
  void Remove(const HostObject* object, const std::string& name);
  HostObject* Find(const char* name) const;  // null for none or an empty name
  void Clear();                              // every entry gone, the memory given back

  // The index's notion of one name: equal but for ASCII letter case.
  static bool SameName(const std::string& a, const char* b);

 private:
  struct Entry {
    uint64_t hash;
    HostObject* object;  // null: a free entry
    const std::string* name;
  };
  size_t Home(uint64_t hash) const { return static_cast<size_t>(hash) & (entries_.size() - 1); }
  void Grow();

  std::vector<Entry> entries_;  // open addressing, linear probing; size a power of two
  size_t count_ = 0;
};

}  // namespace sim
