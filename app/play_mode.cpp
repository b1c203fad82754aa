#include "app/play_mode.h"

#include <curses.h>
#include <sys/stat.h>
#if defined(_WIN32)
#include <direct.h>
#endif
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "app/play_input.h"
#include "app/play_screen.h"
#include "app/text.h"
#include "app/vessel_lookup.h"
#include "app/world_path.h"
#include "sim/objects.h"
#include "sim/world.h"

namespace app {

namespace {

// Makes a folder if it is missing; an existing one is fine.
void MakeFolder(const char* path) {
#if defined(_WIN32)
  _mkdir(path);
#else
  mkdir(path, 0777);
#endif
}

const double kMaxWarp = 64, kMinWarp = 0.125;
const size_t kEventLines = 200;  // transcript lines kept for the screen
const int kFrameMs = 30;         // longest wait for a key between frames

// Curses for the lifetime of the screen; restores the terminal on every way out.
class CursesSession {
 public:
  CursesSession() {
    set_escdelay(25);
    initscr();
    raw();  // Ctrl with a letter reaches us as a key, not as a signal
    noecho();
    keypad(stdscr, TRUE);
    curs_set(0);
    timeout(kFrameMs);
  }
  ~CursesSession() { endwin(); }
};

class PlaySession {
 public:
  PlaySession(sim::World& world, double step) : world_(world), step_(step) {}

  void Loop() {
    auto last = std::chrono::steady_clock::now();
    double owed = 0;  // simulation seconds due but not yet stepped
    while (!quit_) {
      int ch = getch();
      if (ch != ERR) Handle(ch);
      auto now = std::chrono::steady_clock::now();
      double real = std::chrono::duration<double>(now - last).count();
      last = now;
      if (!view_.paused) owed = std::min(owed + real * view_.warp, 1.0 + 4 * step_);
      for (int n = 0; owed >= step_ && n < 1000; ++n) {
        world_.Step();
        owed -= step_;
        TakeEvents();
      }
      DrawPlayScreen(world_, view_);
    }
  }

 private:
  void TakeEvents() {
    for (const sim::World::Event& e : world_.TakeEvents()) {
      char time[32];
      std::snprintf(time, sizeof time, "%.2f ", e.time);
      view_.events.push_back(time + e.line);
      if (view_.events.size() > kEventLines) view_.events.pop_front();
    }
  }

  void Handle(int ch) {
    bool alt = false;
    if (ch == 27) {  // Esc alone quits; Esc and a key at once is Alt with the key
      nodelay(stdscr, TRUE);
      int next = getch();
      timeout(kFrameMs);
      if (next != ERR) {
        ch = next;
        alt = true;
      }
    }
    PlayKey key = TranslateTerminalKey(ch, alt);
    switch (key.action) {
      case PlayAction::None:
        break;
      case PlayAction::ModuleKey:
        SendKey(key);
        break;
      case PlayAction::NextFocus:
        NextFocus();
        break;
      case PlayAction::Pause:
        view_.paused = !view_.paused;
        break;
      case PlayAction::WarpUp:
        view_.warp = std::min(kMaxWarp, view_.warp * 2);
        break;
      case PlayAction::WarpDown:
        view_.warp = std::max(kMinWarp, view_.warp / 2);
        break;
      case PlayAction::WalkAhead:
        Walk({0, 0, 1});
        break;
      case PlayAction::WalkBack:
        Walk({0, 0, -1});
        break;
      case PlayAction::WalkLeft:
        Walk({-1, 0, 0});
        break;
      case PlayAction::WalkRight:
        Walk({1, 0, 0});
        break;
      case PlayAction::Save:
        Save();
        break;
      case PlayAction::Quit:
        quit_ = true;
        break;
    }
    TakeEvents();
  }

  void SendKey(const PlayKey& key) {
    if (!world_.Focus()) {
      view_.notice = "no focus vessel for the key";
      return;
    }
    world_.QueueKey(key.label, key.press.scanCode, key.press.modifiers);
    view_.notice = "key " + key.label + (view_.paused ? " (delivered when resumed)" : "");
  }

  void NextFocus() {
    std::vector<VesselRef> all = ListVessels(world_);
    if (all.empty()) return;
    size_t next = 0;
    for (size_t i = 0; i < all.size(); ++i)
      if (all[i].record == world_.Focus()) next = (i + 1) % all.size();
    world_.SetFocus(all[next].record);
    view_.notice = "focus " + all[next].name;
  }

  // One metre along the crew vessel's own axes, staying on the ground.
  void Walk(const VECTOR3& local) {
    VesselRef focus;
    if (!FocusRef(world_, focus) || focus.record->className != "UMmu") {
      view_.notice = "arrows walk a focus vessel of class UMmu";
      return;
    }
    world_.PlaceVessel(*focus.record, *focus.record, local);
    view_.notice = "walked " + focus.name;
  }

  void Save() {
    MakeFolder("Scenarios");
    MakeFolder("Scenarios/Saved");
    char name[64];
    std::snprintf(name, sizeof name, "Scenarios/Saved/%.2f.scn", world_.SimTime());
    std::string error;
    if (world_.SaveScenario(WorldFilePath(name), error)) {
      view_.notice = std::string("saved ") + name;
      char time[32];
      std::snprintf(time, sizeof time, "%.2f ", world_.SimTime());
      view_.events.push_back(std::string(time) + "save " + name);
    } else {
      view_.notice = "save failed: " + error;
    }
  }

  sim::World& world_;
  double step_;
  PlayView view_;
  bool quit_ = false;
};

}  // namespace

int PlayMode(const Options& options) {
  std::string world = AbsolutePath(options.world), tried;
  std::string scenario = AbsolutePath(ResolveScenario(options.scenario, world, tried));
  if (scenario.empty()) {
    std::fprintf(stderr, "vorkel-sim: no scenario \"%s\" (looked for %s)\n",
                 EscapedText(options.scenario).c_str(), EscapedText(tried).c_str());
    return 2;
  }
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    std::fprintf(stderr, "vorkel-sim: play needs a terminal\n");
    return 2;
  }
  sim::WorldConfig config;
  config.worldDir = world;
  config.step = options.step;
  sim::World sim(config);
  std::string error;
  if (!sim.LoadScenario(scenario, error)) {
    std::fprintf(stderr, "vorkel-sim: %s\n", EscapedText(error.empty() ? scenario : error).c_str());
    return 2;
  }
  {
    CursesSession screen;
    PlaySession session(sim, options.step);
    session.Loop();
  }
  return 0;
}

}  // namespace app
