// Wildcard patterns of the host: file faults by path and the directory search
// by name. One rule for both, so a pattern means the same wherever it is given.
#pragma once

namespace sim {

// True when `text` matches `pattern`: '*' stands for any run of bytes, '?'
// for one, ASCII letter case is ignored and '\' is taken as '/', as the
// simulator's file names allow. Iterative, with one backtrack point for the
// last '*': linear in practice and without recursion, whatever the pattern.
bool GlobMatch(const char* pattern, const char* text);

}  // namespace sim
