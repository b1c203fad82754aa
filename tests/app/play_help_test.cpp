// What the play screen tells a user about keys: the sentence after a press
// that the Vorkel ignores, and the help overlay's content.
#include <gtest/gtest.h>

#include <string>

#include "app/help_overlay.h"
#include "app/key_help.h"
#include "app/key_label.h"

namespace {

app::KeyPress Press(const std::string& label) {
  app::KeyPress press;
  std::string error;
  EXPECT_TRUE(app::ParseKeyLabel(label, press, error)) << error;
  return press;
}

std::string Explain(const std::string& label, bool toVorkel = true) {
  return app::ExplainIgnoredKey(Press(label), toVorkel);
}

// The Vorkel acts on plain 4, 6, 7, 8, e and c and on Shift+c; Shift or Ctrl
// with any other of them does nothing, and Alt is not looked at.
TEST(IgnoredKey, ShiftOrCtrlWithAVorkelKeyIsExplainedWithThePlainKey) {
  const struct {
    const char* label;
    const char* sentence;
  } cases[] = {
      {"shift+E", "Shift+E is not a key of the Vorkel; e is EVA"},
      {"rshift+E", "Shift+E is not a key of the Vorkel; e is EVA"},
      {"ctrl+E", "Ctrl+E is not a key of the Vorkel; e is EVA"},
      {"shift+4", "Shift+4 is not a key of the Vorkel; 4 is autospawn on/off"},
      {"shift+6", "Shift+6 is not a key of the Vorkel; 6 is mine ore"},
      {"ctrl+7", "Ctrl+7 is not a key of the Vorkel; 7 is produce rock cargo"},
      {"rctrl+8", "Ctrl+8 is not a key of the Vorkel; 8 is the cargo report"},
      {"ctrl+C", "Ctrl+C is not a key of the Vorkel; c is grapple, Shift+c releases"},
      {"ctrl+shift+C", "Ctrl+Shift+C is not a key of the Vorkel; c is grapple, Shift+c releases"},
      {"shift+X", "Shift+X is not a key of the Vorkel"},
      {"shift+Q", "Shift+Q is not a key of the Vorkel"},
  };
  for (const auto& c : cases) EXPECT_EQ(Explain(c.label), c.sentence) << c.label;
}

TEST(IgnoredKey, KeysTheVorkelTakesAsTheyAreNeedNoSentence) {
  for (const char* label :
       {"e", "c", "4", "6", "7", "8", "shift+C", "rshift+C", "alt+6", "alt+e", "x"})
    EXPECT_EQ(Explain(label), "") << label;
}

TEST(IgnoredKey, OnlyTheVorkelIsExplained) {
  EXPECT_EQ(Explain("shift+E", false), "");  // a crew vessel, a cargo unit
}

bool HasLine(const std::vector<std::string>& lines, const std::string& text) {
  for (const std::string& l : lines)
    if (l.find(text) != std::string::npos) return true;
  return false;
}

TEST(HelpOverlay, ShowsTheKeysTheirMeaningsAndTheScenarioDescription) {
  std::vector<std::string> lines = app::HelpOverlayLines(
      "CrewDemo", {"Miner1 landed on the body with its pilot.", "Press E to send her out."}, 70);
  for (const std::string& l : lines) EXPECT_LE(l.size(), 70u) << l;
  const char* expected[] = {
      "mine ore",
      "Rock Processors Full.",
      "20 % of the tank",
      "set down 10 s later",
      "cargo report",
      "autospawn",
      "within 50 m",
      "release the unit",
      "EVA",
      "docked at port 0",
      "Scenario CrewDemo",
      "Press E to send her out.",
      "walk a crew vessel",
      "F2",
      "Tab",
      "quit",
  };
  for (const char* text : expected) EXPECT_TRUE(HasLine(lines, text)) << text;
  // Each key of the Vorkel starts a row of its own, as typed.
  for (const char* key : {"6 ", "7 ", "8 ", "4 ", "c ", "C ", "e "}) {
    bool found = false;
    for (const std::string& l : lines) found = found || l.compare(0, 2, key) == 0;
    EXPECT_TRUE(found) << key;
  }
}

TEST(HelpOverlay, NarrowOverlayStillHoldsEveryWordOfTheDescription) {
  std::vector<std::string> lines = app::HelpOverlayLines(
      "Docked", {"press E to move her across to Miner2 through the docking port"}, 24);
  std::string joined;
  for (const std::string& l : lines) {
    EXPECT_LE(l.size(), 24u) << l;
    joined += l + " ";
  }
  for (const char* word : {"press", "across", "Miner2", "through", "docking", "port"})
    EXPECT_NE(joined.find(word), std::string::npos) << word;
}

}  // namespace

namespace {

// The help line fits the terminal and always begins with help and quit:
// at 80 columns too, where a cut line once lost "q quit".
TEST(PlayHelpLine, FitsTheWidthAndBeginsWithHelpAndQuit) {
  for (int width : {60, 80, 100, 120, 160, 200}) {
    std::string line = app::PlayHelpLine(width);
    EXPECT_LE(static_cast<int>(line.size()), width) << width;
    EXPECT_EQ(line.rfind("? help  q quit  : command", 0), 0u) << line;
    EXPECT_NE(line.find("F2 save"), std::string::npos) << line;
  }
  EXPECT_NE(std::string(app::PlayHelpLine(200)).find("e EVA"), std::string::npos);
}

}  // namespace
