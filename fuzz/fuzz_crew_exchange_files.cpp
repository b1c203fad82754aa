// Fuzzes the two crew exchange files as their readers meet them: the input's
// first half is the EVA file "config\UMmutmp.cfg", read by a crew vessel made
// under the name its record gives; the second half is the transfer file
// "config\UMmutmpT.cfg", read by the Vorkel that finds a transfer vessel
// "UMmuTMiner1" in its airlock, which carries the member's point as a
// sender gives it. Both vessels stand in the airlock box, so the ship's
// arrivals scan reads them; with an input of odd length the walker comes in
// first and the hand-over after her. Then it steps, saves and reloads, with
// the cargo, crew and mass invariants checked after every step.
#include <cstdint>
#include <string>

#include "crew/exchange_record.h"
#include "crew/member_mark.h"
#include "sim/objects.h"
#include "vorkel_run.h"

namespace {

// The crew vessel's name from the EVA record's name field: up to its first
// zero byte, spaces as '_'; a name no vessel could carry gives a fixed one.
std::string EvaVesselName(const std::string& record) {
  std::string name = record.substr(0, record.find('\0'));
  if (name.size() > 38) name.resize(38);
  for (char& c : name) {
    if (c == ' ') c = '_';
    unsigned char u = static_cast<unsigned char>(c);
    if (u < 0x21 || u > 0x7E || c == ':' || c == ';') return "UMmu_Fuzz_Walker";
  }
  return name.rfind("UMmu_", 0) == 0 && name.size() > 5 ? name : "UMmu_Fuzz_Walker";
}

// The transfer vessel for Miner1 with the member's point that a sender gives
// it, from the transfer record's numbers (a short record: a member of 30
// years, 70, 70 kg).
void MakeHandOver(sim::World& world, const sim::Vessel& ship, const VECTOR3& at,
                  const std::string& transfer) {
  sim::Vessel* handOver = world.CreateVesselAt("UMmuTMiner1", "UMmu", ship, at);
  if (!handOver || !handOver->iface) return;
  CrewExchangeRecord record = {};
  record.age = 30;
  record.pulse = 70;
  record.weight = 70;
  if (transfer.size() >= kExchangeRecordSize)
    DecodeExchangeRecord(reinterpret_cast<const unsigned char*>(transfer.data()), &record);
  AddMemberPoint(*handOver->iface, EncodeMemberMark(record.age, record.pulse, record.weight));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  return vorkel_fuzz::HeldModule() ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vorkel_test::TempWorld& files = vorkel_fuzz::Files();
  std::string bytes(reinterpret_cast<const char*>(data), size);
  std::string eva = bytes.substr(0, size / 2), transfer = bytes.substr(size / 2);
  files.WriteFile("config\\UMmutmp.cfg", eva);
  files.WriteFile("config\\UMmutmpT.cfg", transfer);
  files.WriteFile("Scenarios\\FuzzExchange.scn",
                  vorkel_fuzz::MinerScenarioHead() + "END\nEND_SHIPS\n");
  {
    vorkel_fuzz::VorkelRun run("Scenarios\\FuzzExchange.scn");
    sim::World& world = run.world();
    sim::Vessel* ship = world.FindVessel("Miner1");
    const VECTOR3 walkerInBox{0.5, 0, -2}, handOverInBox{-0.5, 0, 2}, away{0, 0, 40};
    const std::string walkerName = EvaVesselName(eva);
    sim::Vessel* walker = world.CreateVesselAt(walkerName, "UMmu", *ship, walkerInBox);
    // An input of odd length has the walker come in first and the hand-over
    // made after her, so that it meets a full ship (one seat) with no ship
    // docked to it. A hand-over is taken wherever it stands.
    if (size % 2 == 1 && walker) {
      run.Restart();
      run.Steps(4);
      // A walker made in the box is taken only once she has been outside.
      if (world.FindVessel(walkerName) == walker) world.PlaceVessel(*walker, *ship, away);
      run.Steps(1);
      if (world.FindVessel(walkerName) == walker) world.PlaceVessel(*walker, *ship, walkerInBox);
      run.Steps(2);
    }
    MakeHandOver(world, *ship, handOverInBox, transfer);
    run.Restart();
    run.Steps(4);
    run.Key("E", 0x12);  // and out again, through the EVA file's writer
    run.Steps(2);
    run.SaveAndReload();
    run.Steps(2);
  }
  vorkel_fuzz::ResetHeldModule();
  return 0;
}
