#include "app/did_you_mean.h"

#include <algorithm>
#include <cctype>

namespace app {

namespace {

char Lower(char c) {
  return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

// Edits between the two words, letters compared regardless of case: each
// insertion, deletion, change, and swap of two neighbours counts one.
size_t EditDistance(const std::string& a, const std::string& b) {
  const size_t n = a.size(), m = b.size();
  std::vector<std::vector<size_t>> d(n + 1, std::vector<size_t>(m + 1));
  for (size_t i = 0; i <= n; ++i) d[i][0] = i;
  for (size_t j = 0; j <= m; ++j) d[0][j] = j;
  for (size_t i = 1; i <= n; ++i) {
    for (size_t j = 1; j <= m; ++j) {
      size_t change = Lower(a[i - 1]) == Lower(b[j - 1]) ? 0 : 1;
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + change});
      if (i > 1 && j > 1 && Lower(a[i - 1]) == Lower(b[j - 2]) &&
          Lower(a[i - 2]) == Lower(b[j - 1]))
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
    }
  }
  return d[n][m];
}

bool StartsWith(const std::string& text, const std::string& start) {
  if (start.size() > text.size()) return false;
  for (size_t i = 0; i < start.size(); ++i)
    if (Lower(text[i]) != Lower(start[i])) return false;
  return true;
}

// The edits a word of this length may hold and still read as a typo of a
// candidate: one for short words, two from five letters on, three from nine.
size_t EditsAllowed(const std::string& word) {
  size_t letters = word.size() - std::min(word.find_first_not_of('-'), word.size());
  return letters >= 9 ? 3 : letters >= 5 ? 2 : 1;
}

}  // namespace

std::string ClosestWord(const std::string& word, const std::vector<std::string>& candidates) {
  if (word.empty()) return "";
  std::string best;
  size_t bestDistance = EditsAllowed(word) + 1;
  for (const std::string& c : candidates) {
    size_t distance = EditDistance(word, c);
    if (distance < bestDistance) {
      best = c;
      bestDistance = distance;
    }
  }
  if (!best.empty()) return best;
  // A word of three letters or more that begins exactly one candidate; a
  // short option ("-V") stands for the one long option of its letter.
  std::string only;
  std::string start = word;
  if (word.size() == 2 && word[0] == '-' && word[1] != '-')
    start = "--" + word.substr(1);
  else if (word.size() - std::min(word.find_first_not_of('-'), word.size()) < 3)
    return "";
  for (const std::string& c : candidates) {
    if (!StartsWith(c, start)) continue;
    if (!only.empty()) return "";
    only = c;
  }
  return only;
}

std::string DidYouMean(const std::string& word, const std::vector<std::string>& candidates) {
  std::string closest = ClosestWord(word, candidates);
  return closest.empty() ? "" : " (did you mean " + closest + "?)";
}

}  // namespace app
