// The description a scenario file carries between BEGIN_DESC and END_DESC,
// the text a newcomer is meant to read first. The host skips it on loading.
#pragma once

#include <string>
#include <vector>

namespace app {

// The description's lines as written (line ends and trailing blanks
// removed); empty when the file cannot be read or has none.
std::vector<std::string> ReadScenarioDescription(const std::string& path);

// Words of `lines` flowed into lines of at most `width` characters; a blank
// line of the text starts a new paragraph. A word longer than the width is
// cut.
std::vector<std::string> WrapText(const std::vector<std::string>& lines, size_t width);

}  // namespace app
