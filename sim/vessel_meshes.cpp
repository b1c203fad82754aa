// VESSEL: meshes by sparse index, visibility modes and group transforms.
#include "host/api.h"
#include "sim/vecmath.h"
#include "sim/vessel_access.h"

using sim::LiveRecord;

namespace {

const UINT kNoMesh = static_cast<UINT>(-1);  // index answered when nothing was added

// Lowest index not in use: AddMesh fills gaps before it appends.
UINT FirstFreeIndex(const sim::Vessel& v) {
  UINT i = 0;
  for (const auto& m : v.meshes) {
    if (m.first != i) break;
    ++i;
  }
  return i;
}

// The template behind a handle, if it is one this world loaded.
sim::MeshEntry EntryFor(MESHHANDLE h, const VECTOR3* ofs) {
  sim::MeshEntry e{std::string(), nullptr, ofs ? *ofs : VECTOR3{0, 0, 0}, MESHVIS_EXTERNAL, {}};
  sim::World::Impl* w = sim::CurrentWorld();
  if (!w || !h) return e;
  HostObject* o = w->store.Find(h);
  if (o && o->kind == HostObject::Kind::Mesh) {
    e.mesh = h;
    e.name = h->name;
  }
  return e;
}

}  // namespace

UINT VESSEL::AddMesh(const char* meshname, const VECTOR3* ofs) {
  sim::Vessel* v = LiveRecord(object);
  if (!v) return kNoMesh;
  sim::World::Impl& w = *sim::CurrentWorld();
  std::string name = meshname ? meshname : "";
  MESHHANDLE mesh = w.ConsumeFault(sim::FaultKind::Mesh, name) ? nullptr : w.LoadMesh(name);
  UINT idx = FirstFreeIndex(*v);
  // A mesh that cannot be loaded keeps its name and index all the same.
  v->meshes[idx] = sim::MeshEntry{name, mesh, ofs ? *ofs : VECTOR3{0, 0, 0}, MESHVIS_EXTERNAL, {}};
  return idx;
}

UINT VESSEL::AddMesh(MESHHANDLE hMesh, const VECTOR3* ofs) {
  sim::Vessel* v = LiveRecord(object);
  if (!v) return kNoMesh;
  UINT idx = FirstFreeIndex(*v);
  v->meshes[idx] = EntryFor(hMesh, ofs);
  return idx;
}

// An index in use gets the new mesh in place of the old one.
UINT VESSEL::InsertMesh(MESHHANDLE hMesh, UINT idx, const VECTOR3* ofs) {
  sim::Vessel* v = LiveRecord(object);
  if (!v || idx == kNoMesh) return kNoMesh;
  v->meshes[idx] = EntryFor(hMesh, ofs);
  return idx;
}

bool VESSEL::ShiftMesh(UINT idx, const VECTOR3& ofs) {
  sim::Vessel* v = LiveRecord(object);
  if (!v) return false;
  auto it = v->meshes.find(idx);
  if (it == v->meshes.end()) return false;
  it->second.offset = sim::Add(it->second.offset, ofs);
  return true;
}

bool VESSEL::DelMesh(UINT idx, bool /*retain_anim*/) {
  sim::Vessel* v = LiveRecord(object);
  return v && v->meshes.erase(idx) > 0;
}

void VESSEL::SetMeshVisibilityMode(UINT idx, WORD mode) {
  sim::Vessel* v = LiveRecord(object);
  if (!v) return;
  auto it = v->meshes.find(idx);
  if (it != v->meshes.end()) it->second.mode = mode;
}

// Recorded on the mesh when `vis` is this vessel's visual and the mesh
// index is in use.
bool VESSEL::MeshgroupTransform(VISHANDLE vis, const MESHGROUP_TRANSFORM& mt) const {
  sim::Vessel* v = LiveRecord(object);
  if (!v || !vis || vis != v->visual || mt.nmesh < 0) return false;
  auto it = v->meshes.find(static_cast<UINT>(mt.nmesh));
  if (it == v->meshes.end()) return false;
  it->second.transforms.push_back(mt);
  return true;
}
