// The transcript events of a world as typed records, in a list whose slots
// and strings are kept from take to take: a world and a caller that swap two
// lists back and forth make no heap allocation once the lists have room for
// the longest step seen, so the host's frame stays allocation-free while it
// reports. vorkel-sim's transcript turns the records into its lines.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

enum class EventKind {
  Key,     // a key press was delivered to `vessel` (empty: no focus vessel)
  Hud,     // the text on HUD row `number` of `vessel` changed (empty `text`: went blank)
  Debug,   // the debug line changed to `text`
  Create,  // `vessel` of class `className` was created, landed when `flag`
  Delete,  // `vessel` was deleted (at the end of the step)
  Focus,   // the focus moved to `vessel`
  Dock,    // port `number` of `vessel` docked to port `otherPort` of `other`
  Undock,  // port `number` of `vessel` undocked
  Mass,    // the empty mass of `vessel` changed to `mass`
};

// One event. Only the fields its kind names are set; the others keep
// whatever the slot held before and mean nothing.
struct Event {
  double time = 0;  // simulation time, s
  EventKind kind = EventKind::Key;
  std::string vessel;     // the vessel the event is about
  std::string other;      // dock: the other vessel
  std::string className;  // create: the vessel's class
  std::string label;      // key: the key as the caller named it ("shift+C")
  std::string text;       // hud: the row's text; debug: the line
  int number = 0;         // key: the scan code; hud: the row; dock, undock: the port of `vessel`
  int otherPort = 0;      // dock: the port of `other`
  bool flag = false;      // key: the vessel's key handler took it; create: landed
  double mass = 0;        // mass: the empty mass, kg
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
  // A new last event of `kind` about `vessel`; the caller fills in the
  // fields its kind names. The reference holds until the next Add.
  Event& Add(double time, EventKind kind, std::string_view vessel);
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
