#include "app/play_mode.h"

#include <curses.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "app/autospawn_clock.h"
#include "app/key_help.h"
#include "app/play_input.h"
#include "app/play_screen.h"
#include "app/scenario_description.h"
#include "app/ship_state.h"
#include "app/text.h"
#include "app/transcript.h"
#include "app/vessel_lookup.h"
#include "app/world_path.h"
#include "sim/objects.h"
#include "sim/world.h"

namespace app {

namespace {

// Makes a folder if it is missing; an existing one is fine. (The play screen
// is built only where there is curses, never for Windows.)
void MakeFolder(const char* path) {
  mkdir(path, 0777);
}

const double kMaxWarp = 64, kMinWarp = 0.125;
const size_t kEventLines = 200;  // transcript lines kept for the screen
const int kFrameMs = 30;         // longest wait for a key between frames
const double kPanelEvery = 0.1;  // s of wall clock between readings of the site ship's state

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

// The site ship's state as its save callback writes it: the only view of its
// tank, autospawn, cargo and crew that a host has. Saved into a file of its
// own in the system's temporary folder, never into the world folder.
class ShipReader {
 public:
  ShipReader() {
    namespace fs = std::filesystem;
    std::string templ = (fs::temp_directory_path() / "vorkel-state-XXXXXX").string();
    int fd = mkstemp(templ.data());
    if (fd >= 0) {
      close(fd);
      path_ = templ;
    }
  }
  ~ShipReader() {
    if (!path_.empty()) std::remove(path_.c_str());
  }
  bool Read(sim::World& world, const std::string& ship, ShipState& out) {
    std::string error;
    if (path_.empty() || !world.SaveScenario(path_, error)) return false;
    std::ifstream in(path_, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::vector<std::string> lines;
    if (!FindShipBlock(text.str(), ship, lines)) return false;
    out = ParseShipBlock(lines);
    return true;
  }

 private:
  std::string path_;
};

class PlaySession {
 public:
  PlaySession(sim::World& world, double step, std::FILE* transcript, const std::string& scenario)
      : world_(world), step_(step), transcript_(transcript) {
    view_.filter.Set("status", false);  // the status line's rewrites drown everything else
    view_.scenarioName = std::filesystem::path(scenario).stem().string();
    view_.description = ReadScenarioDescription(scenario);
  }

  void Loop() {
    auto last = std::chrono::steady_clock::now();
    double owed = 0;  // simulation seconds due but not yet stepped
    double sincePanel = kPanelEvery;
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
      view_.site = BuildSiteMap(world_);
      sincePanel += real;
      if (sincePanel >= kPanelEvery) {
        ReadPanel();
        sincePanel = 0;
      }
      DrawPlayScreen(world_, view_);
    }
  }

 private:
  void Record(const std::string& time, const std::string& line) {
    if (transcript_) WriteTranscriptLine(transcript_, time, line);
    view_.events.push_back({time, line});
    if (view_.events.size() > kEventLines) view_.events.pop_front();
  }

  void TakeEvents() {
    world_.TakeEvents(events_);
    for (const sim::World::Event& e : events_) {
      char time[32];
      std::snprintf(time, sizeof time, "%.2f", e.time);
      Record(time, e.line);
      NoteToggleKey(e);
    }
  }

  // "key <ship> 4 ..." : when autospawn was switched, for the estimate of its
  // next production.
  void NoteToggleKey(const sim::World::Event& e) {
    std::istringstream words(e.line);
    std::string kind, ship, key;
    words >> kind >> ship >> key;
    if (kind == "key" && (key == "4" || key == "alt+4")) toggleKey_[ship] = e.time;
  }

  void ReadPanel() {
    ShipPanel panel;
    const SiteMap& site = view_.site;
    if (site.valid && site.hasSlot) panel.known = reader_.Read(world_, site.site, panel.state);
    if (panel.known) {
      auto key = toggleKey_.find(site.site);
      AutospawnClock& clock = clocks_[site.site];
      clock.Observe(world_.SimTime(), panel.state.autospawn, panel.state.interval,
                    key == toggleKey_.end() ? -1 : key->second);
      panel.nextSpawnKnown = clock.known();
      panel.nextSpawn = clock.next();
      panel.insideBox = CrewInsideBox(site);
    }
    view_.panel = panel;
  }

  // Crew vessels whose centre stands inside the site ship's airlock box.
  std::vector<std::string> CrewInsideBox(const SiteMap& site) {
    std::vector<std::string> names;
    VesselRef ship;
    if (!site.airlock.known || !FindVesselRef(world_, site.site, ship)) return names;
    for (const VesselRef& v : ListVessels(world_)) {
      if (v.record->className != "UMmu") continue;
      if (InsideAirlockBox(site.airlock, sim::PositionInFrame(*ship.record, *v.record)))
        names.push_back(v.name);
    }
    return names;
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
    if (view_.helpOpen && HandleHelp(ch, alt)) return;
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
      case PlayAction::Help:
        view_.helpOpen = true;
        view_.helpScroll = 0;
        break;
      case PlayAction::ToggleStatus:
        view_.filter.Set("status", !view_.filter.ShowsKind("status"));
        view_.notice =
            view_.filter.ShowsKind("status") ? "status updates shown" : "status updates hidden";
        break;
      case PlayAction::Quit:
        quit_ = true;
        break;
    }
    TakeEvents();
  }

  // Keys of the open help overlay: ?, F1, Esc and q close it, the arrows and
  // the page keys scroll it. True when the key was the overlay's; every other
  // key works as without it.
  bool HandleHelp(int ch, bool alt) {
    if (alt) return false;
    switch (ch) {
      case '?':
      case 'q':
      case 27:
        view_.helpOpen = false;
        return true;
      case KEY_UP:
        --view_.helpScroll;
        return true;
      case KEY_DOWN:
        ++view_.helpScroll;
        return true;
      case KEY_PPAGE:
        view_.helpScroll -= 10;
        return true;
      case KEY_NPAGE:
        view_.helpScroll += 10;
        return true;
      case KEY_LEFT:
      case KEY_RIGHT:
        return true;
      default:
        break;
    }
    if (ch == KEY_F(1)) {
      view_.helpOpen = false;
      return true;
    }
    return false;
  }

  void SendKey(const PlayKey& key) {
    if (!world_.Focus()) {
      view_.notice = "no focus vessel for the key";
      return;
    }
    world_.QueueKey(key.label, key.press.scanCode, key.press.modifiers);
    std::string why = ExplainIgnoredKey(key.press, world_.Focus()->className);
    view_.notice = why.empty() ? "key " + key.label : why;
    if (view_.paused) view_.notice += " (delivered when resumed)";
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

  // One metre along the crew vessel's own axes, as placed by the host.
  void Walk(const VECTOR3& local) {
    VesselRef focus;
    if (!FocusRef(world_, focus) || focus.record->className != "UMmu") {
      view_.notice = "arrows walk a focus vessel of class UMmu (Tab to one)";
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
      std::snprintf(time, sizeof time, "%.2f", world_.SimTime());
      Record(time, std::string("save ") + name);
    } else {
      view_.notice = "save failed: " + error;
    }
  }

  sim::World& world_;
  sim::EventList events_;  // of the last step, kept for the next take
  double step_;
  std::FILE* transcript_;  // --transcript, or null
  PlayView view_;
  ShipReader reader_;
  std::map<std::string, double> toggleKey_;  // ship -> time of its latest 4 key
  std::map<std::string, AutospawnClock> clocks_;
  bool quit_ = false;
};

// A scratch copy of the world for one session, so that saves and the crew
// exchange files stay out of the folder played from. Kept when the session
// saved something (its path is told), else removed.
class ScratchWorld {
 public:
  bool Make(const std::string& source, std::string& error) {
    namespace fs = std::filesystem;
    std::string templ = (fs::temp_directory_path() / "vorkel-play-XXXXXX").string();
    if (!mkdtemp(templ.data())) {
      error = "cannot make a scratch folder in " + fs::temp_directory_path().string();
      return false;
    }
    path_ = templ;
    std::error_code ec;
    fs::copy(source, path_, fs::copy_options::recursive, ec);
    if (ec) error = "cannot copy the world " + source + " to " + path_ + ": " + ec.message();
    return !ec;
  }
  const std::string& path() const { return path_; }
  // Removes the copy unless a scenario was saved into it.
  void Close() {
    namespace fs = std::filesystem;
    if (path_.empty()) return;
    std::error_code ec;
    fs::path saved = fs::path(path_) / "Scenarios" / "Saved";
    if (fs::is_directory(saved, ec) && !fs::is_empty(saved, ec)) {
      std::fprintf(stderr, "vorkel-sim: saved scenarios are in %s\n", saved.string().c_str());
      return;
    }
    fs::remove_all(path_, ec);
  }

 private:
  std::string path_;
};

}  // namespace

int PlayMode(const Options& options) {
  std::string world = AbsolutePath(options.world), scenario, error;
  if (!FindScenario(options.scenario, world, scenario, error)) {
    std::fprintf(stderr, "vorkel-sim: %s\n", EscapedText(error).c_str());
    return 2;
  }
  scenario = AbsolutePath(scenario);
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    std::fprintf(stderr, "vorkel-sim: play needs a terminal\n");
    return 2;
  }
  std::string transcriptPath = AbsolutePath(options.transcript);
  if (!CheckOutputPath(transcriptPath, error)) {
    std::fprintf(stderr, "vorkel-sim: --transcript %s\n", EscapedText(error).c_str());
    return 2;
  }
  ScratchWorld scratch;
  if (!options.inPlace) {
    if (!scratch.Make(world, error)) {
      std::fprintf(stderr, "vorkel-sim: %s\n", EscapedText(error).c_str());
      return 2;
    }
    world = scratch.path();
  }
  std::FILE* transcript = nullptr;
  if (!transcriptPath.empty()) transcript = std::fopen(transcriptPath.c_str(), "w");
  int status = 0;
  {
    sim::WorldConfig config;
    config.worldDir = world;
    config.step = options.step;
    sim::World sim(config);
    if (!sim.LoadScenario(scenario, error)) {
      std::fprintf(stderr, "vorkel-sim: %s\n",
                   EscapedText(error.empty() ? scenario : error).c_str());
      status = 2;
    } else {
      CursesSession screen;
      PlaySession session(sim, options.step, transcript, scenario);
      session.Loop();
    }
  }
  if (transcript) std::fclose(transcript);
  scratch.Close();
  return status;
}

}  // namespace app
