// The module allocates nothing in a running step: its post-step (status
// line, tank, autospawn check, release check, notices, the arrivals scan)
// and its HUD draw work in fixed fields only. Every operator new of this
// test program, the module's included, is counted (support/counting_allocator.cpp).
#include <gtest/gtest.h>

#include <string>

#include "host/api.h"
#include "sim/hud_capture.h"
#include "sim/world.h"
#include "support/counting_allocator.h"
#include "vorkel_world.h"

namespace {

#if !defined(_WIN32)
void DiscardText(void*, int, int, const char*, int) {}
#endif

// The Vorkel among crew vessels and loose cargo, all outside its reach, with
// its airlock door open: each quarter second its post-step scans them all.
TEST(ModuleAllocations, NoneInTheStepsCallbacks) {
  vorkel_test::VorkelWorld w;
  Vorkel* v = w.LoadMiner({"OreTankLevel 50"});
  ASSERT_NE(v, nullptr);
  sim::World& world = w.tw.world();
  sim::Vessel* miner = world.FindVessel("Miner1");
  ASSERT_NE(miner, nullptr);
  std::string error;
  for (int i = 0; i < 30; ++i) {
    std::string cls = i % 2 ? "UMmu" : "UCGO\\Cargos\\CargoRock";
    std::string name = (i % 2 ? "UMmu_Far" : "CARGFAR") + std::to_string(i);
    ASSERT_NE(world.CreateVesselAt(name, cls, *miner, _V(-100.0 + 7 * i, 0, 200), &error), nullptr)
        << error;
  }
  const double dt = 1.0 / 60;
  w.Run(120, dt);  // warm-up through the host's own frames
  HUDPAINTSPEC hps{};
  hps.W = 1280;
  hps.H = 1024;
#if defined(_WIN32)
  // The system's device context (the host's, which records the texts rather
  // than rendering them in a font): whatever it does with the texts is not
  // the module's allocation.
  sim::HudCapture capture;
  HDC target = capture.dc();
#else
  HostDeviceContext dc{&DiscardText, nullptr};
  HDC target = &dc;
#endif
  double t = world.SimTime();
  long before = AllocationCount();
  for (int i = 0; i < 600; ++i) {
    t += dt;
    v->clbkPostStep(t, dt, 0);
    v->clbkDrawHUD(1, &hps, target);
  }
  EXPECT_EQ(AllocationCount() - before, 0) << "allocations in 600 steps";
}

}  // namespace
