#include "sim/event_list.h"

#include <algorithm>

namespace sim {

namespace {
// Room a new slot's line gets at once: most lines are shorter, so a slot
// seldom grows later.
const size_t kLineRoom = 128;
}  // namespace

void EventList::Add(double time, std::initializer_list<std::string_view> parts) {
  if (count_ == events_.size()) {
    events_.push_back(Event{0, std::string()});
    events_.back().line.reserve(kLineRoom);
  }
  Event& e = events_[count_++];
  e.time = time;
  e.line.clear();
  for (std::string_view p : parts) e.line.append(p.data(), p.size());
}

void EventList::MoveLastTo(size_t at) {
  if (at >= count_) return;
  auto first = events_.begin() + static_cast<std::ptrdiff_t>(at);
  auto last = events_.begin() + static_cast<std::ptrdiff_t>(count_);
  std::rotate(first, last - 1, last);
}

void EventList::swap(EventList& other) noexcept {
  events_.swap(other.events_);
  std::swap(count_, other.count_);
}

std::vector<Event> EventList::TakeAll() {
  std::vector<Event> out;
  out.swap(events_);
  out.resize(count_);
  count_ = 0;
  return out;
}

}  // namespace sim
