// The crew add-on's vessel class "UMmu": one crew member outside a ship. It
// is compiled into the host, so a world needs no class file for it.
//
// What peers rely on:
// - A crew vessel has at least two attachment points towards a parent; the
//   last one has the id "U-Mm" and carries the member's (age, pulse, weight)
//   in its position vector, direction and rotation (0, 0, 0). Ships scanning
//   their airlock recognise an entering member by it.
// - A vessel named for an EVA ("UMmu_" + full name, spaces as '_', perhaps
//   made unique by a number) takes mesh, age, pulse and weight from the EVA
//   exchange file "config\UMmutmp.cfg" when the file's record names it.
// - A transfer vessel ("UMmuT" + the receiving ship's name) carries only the
//   carry point: its sender adds "U-Mm" as the last point itself. It keeps
//   the member's exchange record from "config\UMmutmpT.cfg" in its saved
//   state, and on load writes the file again when it is missing.
#pragma once

#include "host/api.h"
#include "sim/addons/transfer_record.h"

namespace sim {
struct Vessel;
}

namespace sim::addons {

// Class name of crew vessels.
extern const char kCrewClassName[];  // "UMmu"

// What a crew vessel knows of its member.
struct CrewMemberData {
  char mesh[40];  // mesh name, relative to Meshes\ without ".msh"
  int age;        // years
  int pulse;      // beats per minute
  int weight;     // kg; also the vessel's empty mass
};

// The member a crew vessel carries when no EVA record names it.
CrewMemberData DefaultCrewMember();

// True when a mesh name taken from outside stays inside the mesh folder: one
// or more plain components separated by '/' or '\', printable ASCII without
// blanks or ':', no "." or ".." component, no leading separator.
bool IsSafeMeshName(const char* name);

class CrewVessel : public VESSEL2 {
 public:
  CrewVessel(OBJHANDLE handle, int flightModel);

  void clbkSetClassCaps(HostConfig* cfg) override;
  // The standard lines, then "UMMU <age> <pulse> <weight> <mesh>" while the
  // vessel carries a "U-Mm" point, so a saved member comes back whole, and
  // for a transfer vessel "TRANSFER <208 hex digits>": its exchange record.
  void clbkSaveState(FILEHANDLE scn) override;
  void clbkLoadStateEx(FILEHANDLE scn, void* status) override;
  // Writes back a transfer file the load could not write, and makes the
  // points whole once the host lets it (MakePointsWhole).
  void clbkPostStep(double simt, double simdt, double mjd) override;

  const CrewMemberData& member() const { return member_; }
  // True while the transfer file holds the record this vessel kept: until
  // the receiver takes the member, or she leaves the hand-over on EVA.
  bool CarriesHandedOverMember() const;

 private:
  // Takes mesh, age, pulse and weight from the EVA file if it names us.
  void TakeEvaRecord();
  // Keeps the transfer file that the sender has just written, and takes the
  // member's weight from it.
  void TakeTransferRecord();
  void SaveTransferRecord(FILEHANDLE scn);
  // Writes the kept record to the transfer file, in place of what it holds.
  void RestoreTransferFile();
  // True unless the transfer file is known to be missing from the folder.
  static bool TransferFileOnDisk();
  void MakePointsWhole();
  static bool PointsAreWhole(const sim::Vessel& record);

 public:
  // Whether the next post-step has anything to do: a transfer file to write
  // back, or points to make whole. The host's frame runs the post-step only
  // then, and asks again whenever a point of the vessel is made.
  bool HasStepWork(const sim::Vessel& record) const {
    return restorePending_ || !PointsAreWhole(record);
  }

 private:
  ATTACHMENTHANDLE CreateCarryPoint();
  bool IsTransferVessel() const;
  // The last parent point if its id is "U-Mm", else null.
  ATTACHMENTHANDLE MemberPoint() const;
  // Publishes member_ on the "U-Mm" point, creating it if missing.
  void PublishMember();
  // Reads a saved "UMMU ..." value; false when it is malformed.
  bool ParseMemberLine(const char* value);
  void ReplaceMesh(const char* mesh);

  CrewMemberData member_;
  TransferRecord transfer_;      // held only for a transfer vessel that found the file
  bool restorePending_ = false;  // the load could not write the record to the file yet
};

}  // namespace sim::addons
