// Which command a buffered key event stands for. The vessel looks at the two
// Shift and the two Ctrl entries of the key-state array only; Alt and every
// other key held down are ignored.
#pragma once

#include "host/api.h"

enum class KeyCommand {
  None,             // not the vessel's key: left to the host
  ToggleAutospawn,  // 4
  MineOre,          // 6
  ProduceCargo,     // 7
  ReportCargo,      // 8
  SendCrewOut,      // E
  GrappleCargo,     // C
  ReleaseCargo,     // Shift+C
};

// Decodes one key event. `kstate` holds one byte per scan code (at least 256),
// bit 0x80 set while that key is down. Releases are never a command.
KeyCommand DecodeKey(DWORD key, bool down, const char* kstate);

// The cargo line's text for a result of the cargo manager's GrappleNearestCargo;
// every code not listed gives the "Misc error" text.
const char* GrappleResultText(int result);

// Why a unit in its slot could not be set down, for a result of the cargo
// manager's ReleaseSlotCargo; null for a release done or nothing to release.
// A unit that stays aboard says why, so the pilot is never left with a full
// slot and no word about it.
const char* ReleaseRefusalReason(int result);
