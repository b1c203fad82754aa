// The timeline of a run (`run --plot FILE.svg`): over simulation time, each
// Vorkel's rock tank and empty mass, the crew aboard each, and the cargo
// units made, released and grappled, with the run's notable events marked
// (docking, crew leaving and boarding, saves, failed expect lines).
//
// It listens to the transcript (every event, shown or not) and reads the
// Vorkels' saved lines after every step that changed something a host sees
// (a key, a vessel made or deleted, docking, a mass), and between those
// often enough for the tank's refill: 2000 times over the run. A value is
// kept only when it changes, so a long run costs a point per change.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/transcript.h"
#include "sim/world.h"

namespace app {

class Timeline : public TranscriptListener {
 public:
  // A point of a step series: the value holds from `time` to the next point.
  struct Point {
    double time;
    double value;
  };
  struct Mark {
    double time;
    std::string label;  // "dock Miner1-Miner2", "Miner1 crew out", "save", "expect FAILED"
  };

  // Takes the world's vessels as they stand at the start of a run that
  // ends at `end` (simulation seconds).
  void Start(sim::World& world, double end);
  // After a step: reads the Vorkels (tank, crew aboard, slot) when the step
  // changed something or the refill's time has come.
  void Sample(sim::World& world);
  void OnEvent(const sim::Event& event) override;
  void OnLine(double time, const std::string& kind, const std::string& line) override;

  // The whole picture, an SVG document of 980 by 800 pixels.
  std::string Svg() const;

  // The series, for tests: per ship, in the order the ships appeared.
  const std::vector<std::string>& ships() const { return ships_; }
  const std::vector<Point>& tank(const std::string& ship) const { return Series(tank_, ship); }
  const std::vector<Point>& emptyMass(const std::string& ship) const { return Series(mass_, ship); }
  const std::vector<Point>& crew(const std::string& ship) const { return Series(crew_, ship); }
  const std::vector<Point>& made() const { return made_; }
  const std::vector<Point>& released() const { return released_; }
  const std::vector<Point>& grappled() const { return grappled_; }
  const std::vector<Mark>& marks() const { return marks_; }

 private:
  using SeriesMap = std::map<std::string, std::vector<Point>>;
  static const std::vector<Point>& Series(const SeriesMap& map, const std::string& ship);
  void AddShip(const std::string& name);
  void Count(std::vector<Point>& series, double time);

  double start_ = 0, end_ = 0;
  double every_ = 0;                 // s between readings when nothing else calls for one
  double lastRead_ = 0;              // time of the last reading
  bool changed_ = false;             // an event since the last reading
  std::vector<std::string> ships_;   // Vorkels, in the order they appeared
  SeriesMap tank_, mass_, crew_;     // per ship
  std::map<std::string, int> slot_;  // units in each ship's slot at the last sample
  std::vector<Point> made_, released_, grappled_;  // running counts, all ships
  std::set<std::string> cargo_;                    // names of the loose cargo units
  bool unitGone_ = false;  // a loose unit was deleted since the last sample: a grapple
  bool unitMade_ = false;  // a loose unit was created since the last sample: a release
  std::vector<Mark> marks_;
};

}  // namespace app
