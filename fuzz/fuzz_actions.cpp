// Fuzzes what a pilot and the world do to two docked Vorkels: the input is
// decoded into a sequence of actions (keys, several per step; focus changes
// and cockpit views;
// docks and undocks; walks of crew vessels; moves of loose units; host
// faults; saves with a reload into a fresh world; steps). After every step
// the cargo, crew and mass invariants must hold, and a reload must give back
// the units and people that were saved.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/event_text.h"
#include "fuzz_invariants.h"
#include "fuzz_world.h"

namespace {

const char kScenario[] =
    "BEGIN_ENVIRONMENT\n  Time 0\nEND_ENVIRONMENT\n"
    "BEGIN_BODY\n  Name Vesta\n  Radius 262700\n  Mass 2.59e20\n"
    "  Position 1e11 -2e10 3e10\n  Orientation 0.3 1.1 -0.4\nEND_BODY\n"
    "BEGIN_FOCUS\n  Ship Miner1\nEND_FOCUS\n"
    "BEGIN_SHIPS\n"
    "Miner1:Vorkel\n  STATUS Landed Vesta\n  POS 12.5 -3.25\n  HEADING 0\n"
    "  DOCKINFO 0:0,Miner2\n  OreTankLevel 55\n  UMMUCREW Capt-Ann_Lee-34-70-62\nEND\n"
    "Miner2:Vorkel\n  STATUS Landed Vesta\n  POS 12.5 -3.248473276\n  HEADING 180\n"
    "  DOCKINFO 0:0,Miner1\n  RefillRate 2\nEND\n"
    "END_SHIPS\n";

struct Key {
  const char* label;
  DWORD code;
  bool shift;
};
const Key kKeys[] = {{"4", 0x05, false}, {"6", 0x07, false}, {"7", 0x08, false},
                     {"8", 0x09, false}, {"C", 0x2E, false}, {"shift+C", 0x2E, true},
                     {"E", 0x12, false}};

// Where walks and moves put a vessel, in the frame of Miner1 or Miner2: in
// the airlock box, at its edge, close by, within grapple range, far off.
const VECTOR3 kSpots[] = {{0.5, 0, -2}, {2.9, 0, 6.9}, {1.7, 0, 5},
                          {8, 0, 8},    {45, 0, 10},   {0, 0, -90}};
const char* const kShips[] = {"Miner1", "Miner2"};
const char* const kOpenPatterns[] = {"", "*UMmutmp.cfg", "*UMmutmpT.cfg", "*Cargos*", "*.scn"};
const sim::FaultKind kFaults[] = {sim::FaultKind::Open,   sim::FaultKind::Create,
                                  sim::FaultKind::Mesh,   sim::FaultKind::Attach,
                                  sim::FaultKind::Delete, sim::FaultKind::Write};

const int kMaxSteps = 160;
const int kStepsAtTheEnd = 25;  // lets due releases and arrivals happen

class Run {
 public:
  Run(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  void Play() {
    vorkel_fuzz::Files().WriteFile("Scenarios\\FuzzActions.scn", kScenario);
    if (!Load("Scenarios\\FuzzActions.scn", false)) std::abort();
    while (at_ < size_ && steps_ < kMaxSteps) Act(Next());
    for (int i = 0; i < kStepsAtTheEnd; ++i) Step();
    world_.reset();
  }

 private:
  uint8_t Next() { return at_ < size_ ? data_[at_++] : 0; }

  bool Load(const char* name, bool reload) {
    sim::WorldConfig config;
    config.worldDir = vorkel_fuzz::Files().root();
    config.step = 0.5;
    sim::UseStrictHost(config);  // no kinder than a simulator
    world_.reset();
    world_ = std::make_unique<sim::World>(config);
    std::string error;
    if (!world_->LoadScenario(vorkel_fuzz::Files().Path(name), error)) {
      std::fprintf(stderr, "scenario refused: %s\n", error.c_str());
      return false;
    }
    world_->TakeEvents();
    check_.Start(*world_, reload);
    return true;
  }

  void Step() {
    sim::Vessel* focus = world_->Focus();
    world_->Step();
    for (const sim::World::Event& e : world_->TakeEvents())
      if (trace_) std::fprintf(stderr, "%.2f %s\n", e.time, app::EventText(e).c_str());
    check_.AfterStep(*world_, focus ? focus->name : "", miningKeys_);
    miningKeys_ = 0;
    ++steps_;
  }

  // The live vessels whose class is `cls` (crew vessels: not in transfer).
  std::vector<sim::Vessel*> Live(bool crew) {
    std::vector<sim::Vessel*> found;
    for (sim::Vessel* v : world_->Vessels()) {
      bool isCrew = v->className == "UMmu" && v->name.rfind("UMmuT", 0) != 0;
      bool isCargo = v->className.rfind(vorkel_fuzz::kCargoClassPrefix, 0) == 0;
      if (crew ? isCrew : isCargo) found.push_back(v);
    }
    return found;
  }

  void MoveTo(const std::vector<sim::Vessel*>& candidates) {
    uint8_t which = Next(), where = Next();
    sim::Vessel* ref = world_->FindVessel(kShips[where & 1]);
    if (candidates.empty() || !ref) return;
    world_->PlaceVessel(*candidates[which % candidates.size()], *ref,
                        kSpots[(where >> 1) % (sizeof kSpots / sizeof kSpots[0])]);
  }

  // The pilot switches the focus vessel's cockpit view, as the host asks a
  // vessel for its generic cockpit, a 2D panel or its virtual cockpit.
  void SwitchView(uint8_t how) {
    sim::Vessel* focus = world_->Focus();
    Vorkel* v = focus ? vorkel_fuzz::AsVorkel(focus) : nullptr;
    if (!v) return;
    if (how & 0x40)
      v->clbkLoadVC(how & 3);
    else if (how & 0x20)
      v->clbkLoadPanel(how & 3);
    else
      v->clbkLoadGenericCockpit();
  }

  void SaveAndReload() {
    std::string error;
    const char name[] = "Scenarios\\FuzzActionsSaved.scn";
    if (!world_->SaveScenario(vorkel_fuzz::Files().Path(name), error)) return;
    if (!Load(name, true)) std::abort();  // what was saved must load
  }

  void Act(uint8_t op) {
    switch (op % 16) {
      case 0:
      case 1:
      case 2:
      case 3:
      case 4:
      case 5:
      case 6: {
        const Key& k = kKeys[op % 16];
        world_->QueueKey(k.label, k.code,
                         k.shift ? std::vector<DWORD>{0x2A} : std::vector<DWORD>{});
        if (k.code == 0x07) ++miningKeys_;
        break;
      }
      case 7: {
        std::vector<sim::Vessel*> all = world_->Vessels();
        uint8_t which = Next();
        if (!all.empty()) world_->SetFocus(all[which % all.size()]);
        if (which & 0x80) SwitchView(which);
        break;
      }
      case 8: {
        sim::Vessel* a = world_->FindVessel("Miner1");
        sim::Vessel* b = world_->FindVessel("Miner2");
        if (a && b) world_->Dock(*a, 0, *b, 0);
        break;
      }
      case 9:
        if (sim::Vessel* v = world_->FindVessel(kShips[Next() & 1])) world_->Undock(*v, 0);
        break;
      case 10:
        MoveTo(Live(true));
        break;
      case 11:
        MoveTo(Live(false));
        break;
      case 12: {
        uint8_t kind = Next(), count = Next();
        sim::FaultKind fault = kFaults[kind % 5];
        std::string pattern = fault == sim::FaultKind::Open ? kOpenPatterns[(kind / 5) % 5] : "";
        world_->InjectFault(fault, 1 + count % 3, pattern);
        break;
      }
      case 13:
        SaveAndReload();
        break;
      case 14:
        for (int n = 1 + Next() % 24; n > 0 && steps_ < kMaxSteps; --n) Step();
        break;
      default:
        Step();
        break;
    }
  }

  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
  int steps_ = 0;
  int miningKeys_ = 0;
  std::unique_ptr<sim::World> world_;
  vorkel_fuzz::Invariants check_;
  // VORKEL_FUZZ_TRACE=1 prints the transcript events of every step, to see
  // what an input does.
  bool trace_ = std::getenv("VORKEL_FUZZ_TRACE") != nullptr;
};

}  // namespace

// The module is loaded before the fuzzer starts, so that its coverage
// counters are known from the first input on.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  return vorkel_fuzz::HeldModule() ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vorkel_fuzz::RemoveExchangeFiles();
  {
    Run run(data, size);
    run.Play();
  }
  vorkel_fuzz::ResetHeldModule();
  return 0;
}
