#include "sim/event_list.h"

#include <algorithm>

namespace sim {

namespace {
// Room a new slot's text gets at once: most HUD rows are shorter, so a
// slot seldom grows later.
const size_t kLineRoom = 128;
}  // namespace

Event& EventList::Add(double time, EventKind kind, std::string_view vessel) {
  if (count_ == events_.size()) {
    events_.emplace_back();
    events_.back().text.reserve(kLineRoom);
  }
  Event& e = events_[count_++];
  e.time = time;
  e.kind = kind;
  e.vessel.assign(vessel.data(), vessel.size());
  return e;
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
