// Which vessels are Vorkels: those the module Vorkel made, whatever their
// class is named (Vorkel, or a class of more seats and slots such as
// VorkelWide). What vorkel-sim shows of a ship (its map, its timeline, its
// keys, its scenario lines) it shows for every one of them.
#pragma once

#include "sim/objects.h"

namespace app {

bool IsVorkelVessel(const sim::Vessel& v);

}  // namespace app
