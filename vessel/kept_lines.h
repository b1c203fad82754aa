// Scenario lines that the vessel keeps to write back unchanged: crew and
// cargo lines of its block that no manager took on loading (the add-on is
// missing, the airlock table is full, the seat is taken, the line is
// malformed). Without them one load and save on a machine without an add-on
// would delete the crew or the cargo aboard.
//
// The lines are stored one after another in a fixed field inside the vessel
// object, each ended by a terminator, in the order they were read. A line is
// kept whole or not at all: when it does not fit in the room left, it is
// counted as lost and never cut, and the later lines that still fit are kept.
// The save then says how many were lost in a comment line of the block, so
// that the loss is visible in the file instead of silent.
#pragma once

#include "host/api.h"

class KeptLines {
 public:
  // Room for the text of all kept lines of one kind, terminators included. A
  // Vorkel block holds a crew line or two of some 60 characters and a cargo
  // line of at most some 100 per few slots, so this is room for dozens of
  // times what a block normally holds.
  static constexpr int kTextSize = 8192;

  // Forgets every kept line and the count of lost ones.
  void Clear();

  // Keeps a copy of `line`; false, nothing stored and one more line counted
  // as lost, when it does not fit whole.
  bool Keep(const char* line);

  // Writes every kept line back as one line of the block, then, when lines
  // were lost, a comment line that says how many and of what `kind`.
  void WriteTo(FILEHANDLE scn, const char* kind) const;

  int Count() const { return count; }
  int Lost() const { return lost; }
  // The kept line at `index` (0 = the first read); null outside 0..Count()-1.
  const char* Line(int index) const;

 private:
  char text[kTextSize] = {};  // the kept lines, each ended by '\0', in reading order
  int used = 0;               // bytes of `text` in use, terminators included
  int count = 0;              // lines kept
  int lost = 0;               // lines that did not fit and are not kept
};
