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
#include "app/event_text.h"
#include "app/key_help.h"
#include "app/play_input.h"
#include "app/play_screen.h"
#include "app/release_schedule.h"
#include "app/scenario_description.h"
#include "app/script.h"
#include "app/script_runner.h"
#include "app/ship_state.h"
#include "app/text.h"
#include "app/transcript.h"
#include "app/untaken_lines.h"
#include "app/vessel_lookup.h"
#include "app/vorkel_vessel.h"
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
    InitPlayColours();
  }
  ~CursesSession() { endwin(); }
};

class PlaySession : public TranscriptListener {
 public:
  PlaySession(sim::World& world, double step, std::FILE* transcript, const std::string& scenario)
      : world_(world),
        step_(step),
        transcript_(transcript),
        runner_(
            world_, "", transcript_, [this](const std::string& m) { Warn(m); },
            [this](const std::string& m) { Warn(m); }) {
    transcript_.Listen(this);
    view_.filter.Set("status", false);  // the status line's rewrites drown everything else
    view_.scenarioName = std::filesystem::path(scenario).stem().string();
    // The world keeps the description it loaded, and a save writes it back.
    view_.description = world_.Description();
    if (view_.description.empty()) view_.description = ReadScenarioDescription(scenario);
    ObserveShips();
    // A scenario line nobody took is told at once, as run tells it, the
    // file by its name alone: the line has a screen's width.
    std::vector<std::string> untaken = UntakenLineWarnings(world_);
    if (!untaken.empty()) {
      std::string first = untaken.front();
      if (first.compare(0, scenario.size(), scenario) == 0)
        first = std::filesystem::path(scenario).filename().string() + first.substr(scenario.size());
      if (untaken.size() > 1)
        first += " (and " + std::to_string(untaken.size() - 1) + " more; run --check lists all)";
      Warn(first);
    }
  }

  // The last scenario saved in the session, an absolute path; empty when
  // none was.
  const std::string& lastSave() const { return lastSave_; }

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
        ObserveShips();
      }
      view_.site = BuildSiteMap(world_);
      view_.site.nextPlace = view_.panel.nextPlace - 1;  // computed, or -1: not known
      sincePanel += real;
      if (sincePanel >= kPanelEvery) {
        ReadPanel();
        sincePanel = 0;
      }
      DrawPlayScreen(world_, view_);
    }
  }

 private:
  void OnEvent(const sim::Event& e) override {
    Record(e.time, EventKindWord(e.kind), IsStatusUpdate(e), EventText(e));
    NoteToggleKey(e);
    schedule_.OnEvent(e);
  }
  void OnLine(double time, const std::string& kind, const std::string& line) override {
    Record(time, kind, false, line);
    // After "save ", the name as the script or F2 gave it, in the world folder
    // the process works in.
    if (kind == "save") lastSave_ = AbsolutePath(WorldFilePath(line.substr(5)));
  }

  // Every Vorkel after a step, for when and where its units are set down.
  void ObserveShips() {
    for (const VesselRef& v : ListVessels(world_)) {
      if (!IsVorkelVessel(*v.record)) continue;
      ShipState s;
      if (ReadShipState(world_, v.name, s))
        schedule_.Observe(v.name, world_.SimTime(), s.tank, !s.cargo.empty(), s.autospawn);
    }
  }

  void Notice(const std::string& text) {
    view_.notice = text;
    view_.noticeWarns = false;
  }
  void Warn(const std::string& text) {
    view_.notice = text;
    view_.noticeWarns = true;
  }

  void Record(double time, const std::string& kind, bool status, const std::string& line) {
    view_.events.push_back({TimeStamp(time), kind, status, line});
    if (view_.events.size() > kEventLines) view_.events.pop_front();
  }

  void TakeEvents() { transcript_.TakeEvents(world_); }

  // A 4 key: when autospawn was switched, for the estimate of its next
  // production.
  void NoteToggleKey(const sim::Event& e) {
    if (e.kind == sim::EventKind::Key && (e.label == "4" || e.label == "alt+4"))
      toggleKey_[e.vessel] = e.time;
  }

  void ReadPanel() {
    ShipPanel panel;
    const SiteMap& site = view_.site;
    if (site.valid && site.hasSlot) panel.known = ReadShipState(world_, site.site, panel.state);
    if (panel.known) {
      auto key = toggleKey_.find(site.site);
      AutospawnClock& clock = clocks_[site.site];
      clock.Observe(world_.SimTime(), panel.state.autospawn, panel.state.interval,
                    key == toggleKey_.end() ? -1 : key->second);
      panel.nextSpawnKnown = clock.known();
      panel.nextSpawn = clock.next();
      int at = 0, place = 0;
      if (schedule_.SetDownTime(site.site, at)) panel.setDownAt = at;
      if (schedule_.SlotPlace(site.site, place)) panel.slotPlace = place;
      if (schedule_.NextPlace(site.site, place)) panel.nextPlace = place;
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
    if (view_.promptOpen) return HandlePrompt(ch);
    if (view_.pickOpen) return HandlePicker(ch);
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
        StepFocus(+1);
        break;
      case PlayAction::PrevFocus:
        StepFocus(-1);
        break;
      case PlayAction::PickFocus:
        OpenPicker();
        break;
      case PlayAction::Prompt:
        view_.promptOpen = true;
        view_.prompt.clear();
        history_.push_back("");
        historyAt_ = history_.size() - 1;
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
        Notice(view_.filter.ShowsKind("status") ? "status updates shown" : "status updates hidden");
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
      Warn("no focus vessel for the key");
      return;
    }
    world_.QueueKey(key.label, key.press.scanCode, key.press.modifiers);
    std::string why = ExplainIgnoredKey(key.press, IsVorkelVessel(*world_.Focus()));
    if (why.empty())
      Notice("key " + key.label);
    else
      Warn(why);
    if (view_.paused) view_.notice += " (delivered when resumed)";
  }

  // The focus to the next (+1) or the previous (-1) vessel in creation order.
  void StepFocus(int by) {
    std::vector<VesselRef> all = ListVessels(world_);
    if (all.empty()) return;
    size_t n = all.size(), next = by > 0 ? 0 : n - 1;
    for (size_t i = 0; i < n; ++i)
      if (all[i].record == world_.Focus()) next = (i + (by > 0 ? 1 : n - 1)) % n;
    world_.SetFocus(all[next].record);
    Notice("focus " + all[next].name);
  }

  void OpenPicker() {
    view_.pickNames.clear();
    view_.pickIndex = 0;
    for (const VesselRef& v : ListVessels(world_)) {
      if (v.record == world_.Focus()) view_.pickIndex = static_cast<int>(view_.pickNames.size());
      view_.pickNames.push_back(v.name);
    }
    view_.pickOpen = !view_.pickNames.empty();
  }

  // Up and Down move, Enter gives the focus, Esc or q closes.
  void HandlePicker(int ch) {
    int last = static_cast<int>(view_.pickNames.size()) - 1;
    if (ch == KEY_UP) view_.pickIndex = std::max(0, view_.pickIndex - 1);
    if (ch == KEY_DOWN) view_.pickIndex = std::min(last, view_.pickIndex + 1);
    if (ch == KEY_HOME || ch == KEY_PPAGE) view_.pickIndex = 0;
    if (ch == KEY_END || ch == KEY_NPAGE) view_.pickIndex = last;
    if (ch == 27 || ch == 'q' || ch == KEY_F(4)) view_.pickOpen = false;
    if (ch == '\n' || ch == '\r' || ch == KEY_ENTER) {
      view_.pickOpen = false;
      VesselRef v;
      const std::string& name = view_.pickNames[static_cast<size_t>(view_.pickIndex)];
      if (FindVesselRef(world_, name, v)) {
        world_.SetFocus(v.record);
        Notice("focus " + name);
      }
      TakeEvents();
    }
  }

  // The command line: printable characters are typed, Backspace takes one
  // back, Up and Down go through the commands typed before, Enter runs the
  // line, Esc drops it.
  void HandlePrompt(int ch) {
    std::string& text = view_.prompt;
    if (ch == 27) {
      view_.promptOpen = false;
      history_.pop_back();
    } else if (ch == KEY_BACKSPACE || ch == 127 || ch == 8) {
      if (!text.empty()) text.pop_back();
    } else if (ch == KEY_UP || ch == KEY_DOWN) {
      if (ch == KEY_UP && historyAt_ > 0) --historyAt_;
      if (ch == KEY_DOWN && historyAt_ + 1 < history_.size()) ++historyAt_;
      text = history_[historyAt_];
    } else if (ch == '\n' || ch == '\r' || ch == KEY_ENTER) {
      view_.promptOpen = false;
      history_.back() = text;
      if (text.empty()) history_.pop_back();
      RunCommand(text);
    } else if (ch >= 0x20 && ch < 0x7F) {
      text.push_back(static_cast<char>(ch));
    }
  }

  // A line typed after ':' is a script line without its time: it runs now,
  // and an expect line is checked against the world as it stands.
  void RunCommand(const std::string& text) {
    if (text.find_first_not_of(" \t") == std::string::npos) return;
    ScriptCommand c;
    bool isCommand = false;
    std::string error;
    if (!ParseScriptLine(FormatNumber(world_.SimTime()) + " " + text, c, isCommand, error)) {
      Warn(":" + text + ": " + error);
      return;
    }
    if (!isCommand) return;
    Notice(":" + text);
    if (c.kind == CommandKind::Expect) {
      if (runner_.Check(c)) Notice("expect ok " + text.substr(text.find("expect") + 7));
    } else {
      runner_.Execute(c);
    }
    TakeEvents();
  }

  // One metre along the crew vessel's own axes, as placed by the host.
  void Walk(const VECTOR3& local) {
    VesselRef focus;
    if (!FocusRef(world_, focus) || focus.record->className != "UMmu") {
      Warn("arrows walk a focus vessel of class UMmu (Tab or F4 to one)");
      return;
    }
    world_.PlaceVessel(*focus.record, *focus.record, local);
    Notice("walked " + focus.name);
  }

  void Save() {
    MakeFolder("Scenarios");
    MakeFolder("Scenarios/Saved");
    char name[64];
    std::snprintf(name, sizeof name, "Scenarios/Saved/%.2f.scn", world_.SimTime());
    std::string error;
    if (world_.SaveScenario(WorldFilePath(name), error)) {
      Notice(std::string("saved ") + name);
      transcript_.Line(world_.SimTime(), "save", std::string("save ") + name);
    } else {
      Warn("save failed: " + error);
    }
  }

  sim::World& world_;
  double step_;
  Transcript transcript_;  // into the --transcript file, or none; every line reaches the view
  PlayView view_;
  ScriptRunner runner_;  // the commands typed after ':'
  ReleaseSchedule schedule_;
  std::vector<std::string> history_;  // commands typed, the one being typed last
  size_t historyAt_ = 0;
  std::string lastSave_;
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
  void Close(bool saved) {
    namespace fs = std::filesystem;
    if (path_.empty() || saved) return;
    std::error_code ec;
    fs::remove_all(path_, ec);
  }

 private:
  std::string path_;
};

// A word for a POSIX shell: as it is when it holds only safe characters,
// else in single quotes.
std::string ShellWord(const std::string& word) {
  if (!word.empty() && word.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                                              "0123456789_./-+:,=@%") == std::string::npos)
    return word;
  std::string quoted = "'";
  for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// On quit after a save: where it is, and the exact command that plays it
// again (this program, the saved file, the world folder it was saved in).
void TellReloadCommand(const std::string& world, const std::string& saved) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path program = fs::read_symlink("/proc/self/exe", ec);
  std::string exe = ec ? "vorkel-sim" : program.string();
  const std::string& file = saved;
  std::fprintf(stderr, "vorkel-sim: saved %s\nPlay it again with:\n  %s play %s --world %s\n",
               EscapedText(file).c_str(), EscapedText(ShellWord(exe)).c_str(),
               EscapedText(ShellWord(file)).c_str(), EscapedText(ShellWord(world)).c_str());
}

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
  std::string saved;  // the last scenario saved, an absolute path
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
    config.flushSaves = true;  // F2 saves are to survive a power cut too
    sim::World sim(config);
    if (!sim.LoadScenario(scenario, error)) {
      std::fprintf(stderr, "vorkel-sim: %s\n",
                   EscapedText(error.empty() ? scenario : error).c_str());
      status = 2;
    } else {
      CursesSession screen;
      PlaySession session(sim, options.step, transcript, scenario);
      session.Loop();
      saved = session.lastSave();
    }
  }
  if (transcript) std::fclose(transcript);
  scratch.Close(!saved.empty());
  if (!saved.empty()) TellReloadCommand(world, saved);
  return status;
}

}  // namespace app
