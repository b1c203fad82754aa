// A generic ship for worlds built by tests, benchmarks and fuzz targets: the
// class file of a 1500 kg vessel whose centre stands 2 m above the ground,
// and a scenario with one such ship "Ship" landed on the usual body.
#pragma once

#include <string>

namespace vorkel_test {

inline const char* LandedShipClassFile() {
  return "Mass = 1500\n"
         "Size = 4\n"
         "TouchdownPoints = 0 -2 2  -1 -2 -1.5  1 -2 -1.5\n";
}

// The scenario text, with the ship of class `className` in focus.
inline std::string LandedShipScenario(const std::string& className) {
  return "BEGIN_ENVIRONMENT\n  Time 0\nEND_ENVIRONMENT\n"
         "BEGIN_BODY\n  Name Vesta\n  Radius 262700\n  Mass 2.59e20\n"
         "  Position 1e11 -2e10 3e10\n  Orientation 0.3 1.1 -0.4\nEND_BODY\n"
         "BEGIN_FOCUS\n  Ship Ship\nEND_FOCUS\n"
         "BEGIN_SHIPS\nShip:" +
         className +
         "\n  STATUS Landed Vesta\n  POS 12.5 -3.25\n  HEADING 45\nEND\n"
         "END_SHIPS\n";
}

}  // namespace vorkel_test
