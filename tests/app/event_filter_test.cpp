/*
 * Checks which transcript lines a list of kinds lets through, which HUD events count as status
 * updates, and how events are written as text. Small builders fill only the fields that their kind
 * uses, and the tests pass the events to app::EventFilter, app::IsStatusUpdate and app::EventText.
 * No state is shared: a new filter is made for every list.
 */
#include "app/event_filter.h"

#include <gtest/gtest.h>

#include "app/event_text.h"

namespace {

// The HUD row travels in the event's general number field, which a dock event uses for its port.
sim::Event Hud(const char* vessel, int row, const char* text) {
  sim::Event e;
  e.kind = sim::EventKind::Hud;
  e.vessel = vessel;
  e.number = row;
  e.text = text;
  return e;
}

// `taken` goes into flag, written as "taken" or "passed"; a create event uses the same flag for
// "landed" or "flight".
sim::Event Key(const char* vessel, const char* label, bool taken) {
  sim::Event e;
  e.kind = sim::EventKind::Key;
  e.vessel = vessel;
  e.label = label;
  e.flag = taken;
  return e;
}

sim::Event Mass(const char* vessel, double kg) {
  sim::Event e;
  e.kind = sim::EventKind::Mass;
  e.vessel = vessel;
  e.mass = kg;
  return e;
}

TEST(EventFilter, KindListsChooseTheLines) {
  const sim::Event status = Hud("Miner1", 21, "Status: Autospawn disabled. Rock tanks at 40%");
  const sim::Event released = Hud("Miner1", 21, "Rock cargo released.");
  const sim::Event key = Key("Miner1", "7", true);
  const sim::Event mass = Mass("Miner1", 2020);
  struct Case {
    const char* kinds;
    bool status, released, key, expect, mass;
  };
  // A list that begins with a plain kind starts from nothing shown, one that begins with a minus
  // from everything. So "key" shows the key line alone, while "-hud" still shows key, expect and
  // mass. "status" is a part of "hud": it picks the first HUD event but not "Rock cargo released."
  // on the same row 21.
  const Case cases[] = {
      {"all", true, true, true, true, true},
      {"-status", false, true, true, true, true},  // other lines of the status row stay
      {"hud,expect", true, true, false, true, false},
      {"key", false, false, true, false, false},
      {"status", true, false, false, false, false},
      {"-hud", true, false, true, true, true},
      {"all,-mass,-key", true, true, false, true, false},
      {"-all,expect", false, false, false, true, false},
  };
  for (const Case& c : cases) {
    app::EventFilter f;
    std::string error;
    ASSERT_TRUE(f.Parse(c.kinds, error)) << c.kinds << ": " << error;
    EXPECT_EQ(f.Shows(status), c.status) << c.kinds;
    EXPECT_EQ(f.Shows(released), c.released) << c.kinds;
    EXPECT_EQ(f.Shows(key), c.key) << c.kinds;
    // An expect line is asked for by its kind's name, as there is no event for it here.
    EXPECT_EQ(f.Shows("expect"), c.expect) << c.kinds;
    EXPECT_EQ(f.Shows(mass), c.mass) << c.kinds;
  }
}

TEST(EventFilter, UnknownKindsAreRefusedByName) {
  // An empty entry, an empty list and a minus without a kind are all refused. "status,Hud" shows
  // that kinds are case-sensitive and that one good entry does not save the list.
  for (const char* kinds : {"keys", "hud,,expect", "", "-", "status,Hud"}) {
    app::EventFilter f;
    std::string error;
    EXPECT_FALSE(f.Parse(kinds, error)) << kinds;
    EXPECT_FALSE(error.empty());
  }
}

TEST(EventFilter, StatusUpdatesAreTheStatusTextOnAnyVessel) {
  EXPECT_TRUE(
      app::IsStatusUpdate(Hud("Miner2", 21, "Status: Autospawn enabled. Rock tanks at 100%")));
  EXPECT_FALSE(app::IsStatusUpdate(Hud("Miner1", 18, "Rock mined. Rock tanks at 50%")));
  EXPECT_FALSE(app::IsStatusUpdate(Hud("Miner1", 21, "")));  // the row going blank
  // The text begins like a status line, but the kind is Debug, so the text alone must not decide.
  sim::Event debug;
  debug.kind = sim::EventKind::Debug;
  debug.text = "Status: of something";
  EXPECT_FALSE(app::IsStatusUpdate(debug));
}

// Each kind as the transcript writes it: "<kind> <fields> [text]".
TEST(EventText, EveryKindIsWrittenWithItsFieldsInOrder) {
  sim::Event create;
  create.kind = sim::EventKind::Create;
  create.vessel = "CARG01";
  create.className = "UCGO\\Cargos\\CargoRock";
  create.flag = true;
  sim::Event flight = create;
  flight.flag = false;
  sim::Event dock;
  dock.kind = sim::EventKind::Dock;
  dock.vessel = "Miner1";
  dock.number = 0;
  dock.other = "Miner2";
  dock.otherPort = 1;
  sim::Event undock;
  undock.kind = sim::EventKind::Undock;
  undock.vessel = "Miner1";
  undock.number = 2;
  sim::Event del;
  del.kind = sim::EventKind::Delete;
  del.vessel = "CARG01";
  sim::Event focus;
  focus.kind = sim::EventKind::Focus;
  focus.vessel = "Miner1";
  sim::Event debug;
  debug.kind = sim::EventKind::Debug;
  debug.text = "UCGO SDK ERROR: x";
  // Without a text the line ends after its last field, with no trailing space, as for the blank
  // HUD row.
  sim::Event blankDebug = debug;
  blankDebug.text.clear();
  // An empty vessel name is written as "-", which keeps the number of fields the same. The mass
  // 1234567.0001 needs eleven significant digits; the usual six of a stream would give
  // 1.23457e+06.
  const std::pair<sim::Event, const char*> cases[] = {
      {Key("Miner1", "7", true), "key Miner1 7 taken"},
      {Key("Miner1", "4", false), "key Miner1 4 passed"},
      {Key("", "shift+C", false), "key - shift+C passed"},
      {Hud("Miner1", 18, "Rock cargo produced."), "hud Miner1 18 Rock cargo produced."},
      {Hud("Miner1", 12, ""), "hud Miner1 12"},
      {Mass("Miner1", 2020), "mass Miner1 2020"},
      {Mass("Miner1", 12075.25), "mass Miner1 12075.25"},
      {Mass("Big", 1234567.0001), "mass Big 1234567.0001"},
      {create, "create CARG01 UCGO\\Cargos\\CargoRock landed"},
      {flight, "create CARG01 UCGO\\Cargos\\CargoRock flight"},
      {del, "delete CARG01"},
      {focus, "focus Miner1"},
      {dock, "dock Miner1 0 Miner2 1"},
      {undock, "undock Miner1 2"},
      {debug, "debug UCGO SDK ERROR: x"},
      {blankDebug, "debug"},
  };
  for (const auto& c : cases) EXPECT_EQ(app::EventText(c.first), c.second);
}

}  // namespace
