// The text of the play screen's help overlay: the Vorkel's keys and what
// they do, the host's keys, and the scenario's own description.
#pragma once

#include <string>
#include <vector>

namespace app {

// Lines of at most `width` characters (at least 20): the key tables, then
// "Scenario <name>" and its description flowed to the width.
std::vector<std::string> HelpOverlayLines(const std::string& scenarioName,
                                          const std::vector<std::string>& description,
                                          size_t width);

}  // namespace app
