/*
 * Builds the overlay as one list of lines from top to bottom: two titled key tables, then the
 * scenario's name and description. Long text is wrapped or cut to one common width before it is
 * appended, so the lines can be drawn as they are.
 */
#include "app/help_overlay.h"

#include <algorithm>

#include "app/key_help.h"
#include "app/scenario_description.h"

namespace app {

namespace {

const size_t kKeyColumn = 9;  // width of the key column of the tables

// "key      meaning", the meaning flowed under itself when it is long.
void AddKeyRows(const std::vector<KeyMeaning>& keys, size_t width, std::vector<std::string>& out) {
  // Width 80 leaves 71 columns for the meaning, and the least width that HelpOverlayLines passes,
  // 20, leaves 11. The test also keeps the unsigned subtraction from wrapping round.
  size_t room = width > kKeyColumn + 10 ? width - kKeyColumn : 10;
  for (const KeyMeaning& k : keys) {
    std::vector<std::string> meaning = WrapText({k.meaning}, room);
    for (size_t i = 0; i < meaning.size(); ++i) {
      // Only the first line of a meaning carries its key. The resize pads or cuts the key to the
      // column's width, so that the meanings line up.
      std::string key = i == 0 ? k.key : "";
      key.resize(kKeyColumn, ' ');
      out.push_back((key + meaning[i]).substr(0, width));
    }
  }
}

}  // namespace

std::vector<std::string> HelpOverlayLines(const std::string& scenarioName,
                                          const std::vector<std::string>& description,
                                          size_t width) {
  width = std::max<size_t>(width, 20);
  std::vector<std::string> out;
  auto title = [&](const char* text) {
    std::vector<std::string> lines = WrapText({text}, width);
    out.insert(out.end(), lines.begin(), lines.end());
  };
  title("Keys of the Vorkel (type them as shown: e, not E)");
  AddKeyRows(VorkelKeys(), width, out);
  out.push_back("");
  title("Keys of the screen");
  AddKeyRows(HostKeys(), width, out);
  out.push_back("");
  out.push_back(("Scenario " + scenarioName).substr(0, width));
  if (description.empty()) {
    out.push_back("(no description)");
  } else {
    std::vector<std::string> text = WrapText(description, width);
    out.insert(out.end(), text.begin(), text.end());
    out.push_back("");
    std::vector<std::string> note = WrapText(
        {"Key names in capitals (E, C) mean the key: type e and c; Shift+c (C) releases."}, width);
    out.insert(out.end(), note.begin(), note.end());
  }
  return out;
}

}  // namespace app
