// Suggestions for a mistyped word: the command, option, scenario or script
// command a user most likely meant.
#pragma once

#include <string>
#include <vector>

namespace app {

// The candidate nearest to `word`, or empty when none is near enough to be
// a likely typo. Near: few edits (a letter added, dropped, changed, or two
// neighbours swapped, as "scirpt" for "script"), letter case ignored, or
// `word` the start of exactly one candidate (a short option "-V" the start
// of one long option "--v...").
std::string ClosestWord(const std::string& word, const std::vector<std::string>& candidates);

// " (did you mean X?)" for the closest candidate, or empty.
std::string DidYouMean(const std::string& word, const std::vector<std::string>& candidates);

}  // namespace app
