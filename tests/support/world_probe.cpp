/*
 * Reaches the current world's internals through one checked lookup, to expose fields by reference
 * or register a scenario block that writes into the capture's own string.
 */
#include "support/world_probe.h"

#include <cstdio>
#include <cstdlib>

#include "sim/world_impl.h"

namespace vorkel_test {

namespace {

// The inside of `world`, which must be the one the host calls act on.
sim::World::Impl& Inside(sim::World& world) {
  sim::World::Impl* inside = sim::CurrentWorld();
  if (!inside || inside->self != &world) {
    std::fprintf(stderr, "world_probe: the world probed is not the current world\n");
    std::abort();
  }
  return *inside;
}

}  // namespace

CockpitSettings Cockpit(sim::World& world) {
  sim::World::Impl& w = Inside(world);
  // The references bind to the live fields, so they must not outlive the world.
  return {w.defNavDisplay, w.defRcsDisplay, w.vcHud, w.vcHudRegistered, w.mfdMode};
}

ScenarioCapture::ScenarioCapture(sim::World& world)
    : world_(world), block_(std::make_unique<HostScenario>()) {
  block_->writing = true;
  block_->path = "test";
  block_->out = &text_;
  Inside(world_).scenarios.insert(block_.get());
}

ScenarioCapture::~ScenarioCapture() {
  // Taken out before block_ is freed, or the set would keep a dangling pointer; the world must
  // still be current here.
  Inside(world_).scenarios.erase(block_.get());
}

}  // namespace vorkel_test
