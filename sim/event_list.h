// The transcript events of a world, in a list whose slots and strings are
// kept from take to take: a world and a caller that swap two lists back and
// forth make no heap allocation once the lists have room for the longest
// step seen, so the host's frame stays allocation-free while it reports.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

// One transcript line: "<kind> <fields> [text]" without the time.
struct Event {
  double time;
  std::string line;
};

class EventList {
 public:
  size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  const Event& operator[](size_t i) const { return events_[i]; }
  const Event* begin() const { return events_.data(); }
  const Event* end() const { return events_.data() + count_; }

  // Drops the events; their slots and strings stay for the next ones.
  void clear() { count_ = 0; }
  // A new last event: its line is the parts joined.
  void Add(double time, std::initializer_list<std::string_view> parts);
  // Moves the last event to place `at`; those from `at` on move one later.
  void MoveLastTo(size_t at);
  void swap(EventList& other) noexcept;
  // The events as a vector of their own, for callers that keep them; the
  // list is left empty, its slots gone with them.
  std::vector<Event> TakeAll();

 private:
  std::vector<Event> events_;  // slots; the first `count_` are the events
  size_t count_ = 0;
};

}  // namespace sim
