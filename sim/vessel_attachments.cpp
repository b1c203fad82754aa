// VESSEL: attachment points and docking ports.
#include "host/api.h"
#include "sim/vessel_access.h"

using sim::LiveRecord;

namespace {

HostAttach* Own(const sim::Vessel* v, ATTACHMENTHANDLE h) {
  if (!v || !h) return nullptr;
  for (const auto& a : v->attachments)
    if (a.get() == h) return a.get();
  return nullptr;
}

HostDock* OwnDock(const sim::Vessel* v, DOCKHANDLE h) {
  if (!v || !h) return nullptr;
  for (const auto& d : v->docks)
    if (d.get() == h) return d.get();
  return nullptr;
}

}  // namespace

ATTACHMENTHANDLE VESSEL::CreateAttachment(bool toparent, const VECTOR3& pos, const VECTOR3& dir,
                                          const VECTOR3& rot, const char* id, bool loose) {
  sim::Vessel* v = LiveRecord(object);
  if (!v) return nullptr;
  std::string name = id ? id : "";
  if (sim::CurrentWorld()->ConsumeFault(sim::FaultKind::Attach, name)) return nullptr;
  // Room for two at once: most vessels have one or two points (a crew
  // vessel its carry and member points), so the list grows at most once.
  if (v->attachments.empty()) v->attachments.reserve(2);
  v->attachments.push_back(std::unique_ptr<HostAttach>(
      new HostAttach{v, toparent, pos, dir, rot, name, loose, nullptr}));
  v->postStepsOf = nullptr;  // a new point may give the object's post-step work
  return v->attachments.back().get();
}

bool VESSEL::SetAttachmentParams(ATTACHMENTHANDLE attachment, const VECTOR3& pos,
                                 const VECTOR3& dir, const VECTOR3& rot) const {
  HostAttach* a = Own(LiveRecord(object), attachment);
  if (!a) return false;
  a->pos = pos;
  a->dir = dir;
  a->rot = rot;
  return true;
}

// An unknown handle reads as three zero vectors.
void VESSEL::GetAttachmentParams(ATTACHMENTHANDLE attachment, VECTOR3& pos, VECTOR3& dir,
                                 VECTOR3& rot) const {
  HostAttach* a = Own(LiveRecord(object), attachment);
  pos = a ? a->pos : VECTOR3{0, 0, 0};
  dir = a ? a->dir : VECTOR3{0, 0, 0};
  rot = a ? a->rot : VECTOR3{0, 0, 0};
}

DWORD VESSEL::AttachmentCount(bool toparent) const {
  sim::Vessel* v = LiveRecord(object);
  if (!v) return 0;
  DWORD n = 0;
  for (const auto& a : v->attachments)
    if (a->toParent == toparent) ++n;
  return n;
}

// The i-th point of the kind, in creation order (class file first).
ATTACHMENTHANDLE VESSEL::GetAttachmentHandle(bool toparent, DWORD i) const {
  sim::Vessel* v = LiveRecord(object);
  if (!v) return nullptr;
  DWORD n = 0;
  for (const auto& a : v->attachments) {
    if (a->toParent != toparent) continue;
    if (n++ == i) return a.get();
  }
  return nullptr;
}

const char* VESSEL::GetAttachmentId(ATTACHMENTHANDLE attachment) const {
  HostAttach* a = Own(LiveRecord(object), attachment);
  return a ? a->id.c_str() : nullptr;
}

OBJHANDLE VESSEL::GetAttachmentStatus(ATTACHMENTHANDLE attachment) const {
  HostAttach* a = Own(LiveRecord(object), attachment);
  if (!a || !a->attached) return nullptr;
  return LiveRecord(a->attached) ? a->attached : nullptr;
}

UINT VESSEL::DockCount() const {
  sim::Vessel* v = LiveRecord(object);
  return v ? static_cast<UINT>(v->docks.size()) : 0;
}

DOCKHANDLE VESSEL::GetDockHandle(UINT n) const {
  sim::Vessel* v = LiveRecord(object);
  if (!v || n >= v->docks.size()) return nullptr;
  return v->docks[n].get();
}

OBJHANDLE VESSEL::GetDockStatus(DOCKHANDLE dock) const {
  HostDock* d = OwnDock(LiveRecord(object), dock);
  return d && d->docked && d->docked->alive ? d->docked : nullptr;
}
