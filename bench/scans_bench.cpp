// The scans over every vessel of the world that the module makes: the
// vessel's whole post-step, the grapple search and the arrivals scan, each
// with 1 to 1000 vessels standing around the ship.
#include <benchmark/benchmark.h>

#include "bench_world.h"
#include "cargo/cargo_manager.h"
#include "crew/crew_manager.h"
#include "crew/module_state.h"
#include "sim/world.h"

namespace vorkel_bench {
namespace {

void CrowdSizes(benchmark::internal::Benchmark* b) {
  b->Arg(1)->Arg(10)->Arg(100)->Arg(1000);
}

// The Vorkel's post-step: status line, tank, autospawn, release, cargo notice,
// arrivals and crew notice, with crew vessels around it.
void BM_VorkelPostStep(benchmark::State& state) {
  CrowdedWorld w("Demo", "Miner1", static_cast<int>(state.range(0)), kCrewClass);
  VESSEL2* vorkel = static_cast<VESSEL2*>(oapiGetVesselInterface(w.ship()));
  double t = w.world().SimTime();
  for (auto _ : state) {
    t += 0.1;
    vorkel->clbkPostStep(t, 0.1, 0);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_VorkelPostStep)->Apply(CrowdSizes)->Complexity();

// GrappleNearestCargo with every loose unit out of range: the search looks at
// all of them and grapples nothing.
void BM_GrappleSearch(benchmark::State& state) {
  CrowdedWorld w("", "Ship", static_cast<int>(state.range(0)), kCargoUnitClass);
  CargoManager cargo;
  if (cargo.Init(w.ship()) != 1) {
    state.SkipWithError("cargo manager not set up");
    return;
  }
  cargo.DeclareCargoSlot(0, _V(0, 0, 1.65), _V(0, 0, 0));
  cargo.SetGrappleRange(50);
  for (auto _ : state) {
    benchmark::DoNotOptimize(cargo.GrappleNearestCargo(0));
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_GrappleSearch)->Apply(CrowdSizes)->Complexity();

// ProcessArrivals with the door open and crew vessels all outside the box. A
// step of 1 s makes every call a scan (the scan runs every 0.25 s).
void BM_ArrivalsScan(benchmark::State& state) {
  ResetCrewModuleState();
  CrowdedWorld w("", "Ship", static_cast<int>(state.range(0)), kCrewClass);
  w.world().Step(1.0);
  w.world().TakeEvents();
  {
    CrewManager crew;
    if (crew.Init(w.ship()) != 1) {
      state.SkipWithError("crew manager not set up");
      return;
    }
    crew.DefineAirlockBox(1, -1, 1, -2, 2, 2, 4);
    for (auto _ : state) {
      benchmark::DoNotOptimize(crew.ProcessArrivals());
    }
  }
  ResetCrewModuleState();
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ArrivalsScan)->Apply(CrowdSizes)->Complexity();

}  // namespace
}  // namespace vorkel_bench

BENCHMARK_MAIN();
