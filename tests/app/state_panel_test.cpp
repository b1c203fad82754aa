// The play screen's state panel: a fixed height whatever it holds, and the
// set-down countdown and places as the panel is told them.
#include "app/state_panel.h"

#include <gtest/gtest.h>

namespace {

app::PlayView ShipView() {
  app::PlayView view;
  view.site.valid = true;
  view.site.site = "Miner1";
  view.site.hasSlot = true;
  view.panel.known = true;
  app::ShipState& s = view.panel.state;
  s.hasTank = true;
  s.tank = 80;
  s.hasAutospawn = true;
  s.hasInterval = true;
  s.interval = 300;
  s.declaredSlots = 1;
  s.crew.push_back({"Capt", "Ann Lee", 34, 70, 62});
  return view;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& l : lines) text += l + "\n";
  return text;
}

// Whatever the panel holds and however wide the screen, it keeps its height,
// so that the list, the events and the map below it keep their rows.
TEST(StatePanel, KeepsItsHeightWhateverItHolds) {
  app::PlayView full = ShipView();
  full.panel.state.cargo.push_back({0, 20, "CargoRock"});
  full.panel.setDownAt = 12;
  full.panel.slotPlace = 1;
  full.panel.nextPlace = 2;
  full.panel.insideBox = {"UMmu_Capt-Ann_Lee", "UMmu_Second"};
  full.site.docks.push_back({"Miner1", "Miner2", 0, 0});
  app::PlayView none;  // nothing has the focus
  app::PlayView plain = ShipView();
  for (int width : {40, 80, 120, 200}) {
    for (const app::PlayView* view : {&full, &none, &plain}) {
      std::vector<std::string> lines = app::PanelLines(*view, 5, width);
      EXPECT_EQ(lines.size(), static_cast<size_t>(app::kPanelLines)) << width;
      for (const std::string& l : lines) EXPECT_LE(static_cast<int>(l.size()), width) << l;
    }
  }
  // Cut, not lost silently: the last line says more would follow.
  std::vector<std::string> narrow = app::PanelLines(full, 5, 40);
  EXPECT_EQ(narrow.back().substr(narrow.back().size() - 3), "...");
}

// A unit made at 2.0 is set down at 12: at 5.0 the slot counts 7 s down,
// and names its place when that is known; the next unit's place is shown
// only when known.
TEST(StatePanel, CountsDownToTheSetDownAndNamesThePlaces) {
  app::PlayView view = ShipView();
  view.panel.state.cargo.push_back({0, 20, "CargoRock"});
  view.panel.setDownAt = 12;
  view.panel.slotPlace = 1;
  view.panel.nextPlace = 2;
  std::string text = Joined(app::PanelLines(view, 5, 200));
  EXPECT_NE(text.find("slot: CargoRock 20 kg, set down in 7 s at place 1"), std::string::npos)
      << text;
  EXPECT_NE(text.find("next unit to place 2 of 6"), std::string::npos) << text;
  text = Joined(app::PanelLines(view, 11.95, 200));
  EXPECT_NE(text.find("set down in 1 s"), std::string::npos) << text;  // rounded up
  text = Joined(app::PanelLines(view, 12, 200));
  EXPECT_NE(text.find("set down now"), std::string::npos) << text;

  view.panel.slotPlace = 0;  // autospawn ran: the places are not known
  view.panel.nextPlace = 0;
  text = Joined(app::PanelLines(view, 5, 200));
  EXPECT_NE(text.find("slot: CargoRock 20 kg, set down in 7 s"), std::string::npos) << text;
  EXPECT_EQ(text.find("at place"), std::string::npos) << text;
  EXPECT_EQ(text.find("next unit"), std::string::npos) << text;
  view.panel.setDownAt = -1;  // not known
  text = Joined(app::PanelLines(view, 5, 200));
  EXPECT_EQ(text.find("set down"), std::string::npos) << text;
}

}  // namespace
