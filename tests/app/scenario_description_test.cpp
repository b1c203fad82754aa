/*
 * Checks how a scenario file's description is read, from marker to marker with trimmed lines, and
 * how WrapText fits paragraphs to a width.
 */
#include "app/scenario_description.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "support/fresh_folder.h"

namespace {

TEST(ScenarioDescription, TakesTheLinesBetweenTheMarkersInAnyLetterCase) {
  std::string folder = vorkel_test::MakeFreshFolder("desc");
  std::string path = folder + "/s.scn";
  std::ofstream(path) << "; comment\r\nbegin_desc\r\n  Press E to go out.  \r\n\r\n"
                         "Walk back in.\r\nEnd_Desc\r\nBEGIN_SHIPS\r\nEND_SHIPS\r\n";
  std::vector<std::string> lines = app::ReadScenarioDescription(path);
  std::vector<std::string> expected = {"Press E to go out.", "", "Walk back in."};
  EXPECT_EQ(lines, expected);
  // No markers and no file look the same to the caller: an empty vector.
  std::ofstream(path) << "BEGIN_SHIPS\nEND_SHIPS\n";
  EXPECT_TRUE(app::ReadScenarioDescription(path).empty());
  EXPECT_TRUE(app::ReadScenarioDescription(folder + "/missing.scn").empty());
  std::remove(path.c_str());
  std::remove(folder.c_str());
}

TEST(WrapText, FlowsWordsToTheWidthAndKeepsParagraphs) {
  std::vector<std::string> out =
      app::WrapText({"one two three", "four", "", "five sixseveneight"}, 9);
  // "three four" would take 10 columns of 9, so it breaks; a word of 13 letters is cut at 9.
  std::vector<std::string> expected = {"one two", "three", "four", "", "five", "sixsevene"};
  EXPECT_EQ(out, expected);
}

}  // namespace
