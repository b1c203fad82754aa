/*
 * Writes a snapshot of the world as JSON, either as a string or into a file. StateJson writes the
 * world's own values and the body, then lets WriteVessel add one object for each listed vessel,
 * with smaller helpers for its nested parts. They all append to the same JsonWriter, so the order
 * of calls is the order of the output. A helper called after a key must write exactly one value,
 * which is why absent things become null instead of being left out.
 */
#include "app/state_json.h"

#include <cmath>
#include <cstdio>

#include "app/hud_rows.h"
#include "app/json_writer.h"
#include "app/vessel_lookup.h"
#include "base/rotation.h"
#include "sim/objects.h"

namespace app {

namespace {

// The matrix becomes an array of three rows, so m12 is the second number of the first row.
void WriteMatrix(JsonWriter& j, const MATRIX3& m) {
  j.BeginArray();
  j.Vector({m.m11, m.m12, m.m13});
  j.Vector({m.m21, m.m22, m.m23});
  j.Vector({m.m31, m.m32, m.m33});
  j.EndArray();
}

void WriteNameOrNull(JsonWriter& j, OBJHANDLE handle) {
  std::string name = ObjectName(handle);
  if (name.empty())
    j.Null();
  else
    j.String(name);
}

void WriteBody(JsonWriter& j, const sim::Body& body) {
  j.BeginObject();
  j.Key("name");
  j.String(body.name);
  j.Key("radius");
  j.Number(body.radius);
  j.Key("mass");
  j.Number(body.mass);
  j.Key("position");
  j.Vector(body.pos);
  j.Key("rotation");
  WriteMatrix(j, body.rot);
  j.EndObject();
}

void WriteSurface(JsonWriter& j, const sim::Vessel& v) {
  // Longitude, latitude and heading are written only for a landed vessel. The caller has already
  // written the key, so the null is needed to complete the pair.
  if (!v.landed) {
    j.Null();
    return;
  }
  j.BeginObject();
  j.Key("longitude");
  j.Number(v.lng * kDegreesPerRadian);
  j.Key("latitude");
  j.Number(v.lat * kDegreesPerRadian);
  j.Key("heading");
  j.Number(v.hdg * kDegreesPerRadian);
  j.EndObject();
}

void WriteMeshes(JsonWriter& j, const sim::Vessel& v) {
  j.BeginArray();
  for (const auto& entry : v.meshes) {
    j.BeginObject();
    j.Key("index");
    // This is the mesh's key in the vessel's table, not a running count, so gaps in the numbering
    // show up here.
    j.Integer(entry.first);
    j.Key("name");
    j.String(entry.second.name);
    j.Key("visibility");
    j.Integer(entry.second.mode);
    j.Key("loaded");
    // An entry can be listed without mesh data behind it; its name and offset are still written.
    j.Bool(entry.second.mesh != nullptr);
    j.Key("offset");
    j.Vector(entry.second.offset);
    j.EndObject();
  }
  j.EndArray();
}

// Attachment points in the vessel's own numbering: index i among the points
// of the same kind, as GetAttachmentHandle(toParent, i) counts them.
void WriteAttachments(JsonWriter& j, const sim::Vessel& v) {
  j.BeginArray();
  int parents = 0, children = 0;
  for (const auto& a : v.attachments) {
    j.BeginObject();
    j.Key("toParent");
    j.Bool(a->toParent);
    j.Key("index");
    // Each kind has its own counter: points of kind parent, child, parent get the indices 0, 0, 1.
    // The index alone is therefore ambiguous without "toParent".
    j.Integer(a->toParent ? parents++ : children++);
    j.Key("id");
    j.String(a->id);
    j.Key("pos");
    j.Vector(a->pos);
    j.Key("dir");
    j.Vector(a->dir);
    j.Key("rot");
    j.Vector(a->rot);
    j.Key("attached");
    WriteNameOrNull(j, a->attached);
    j.EndObject();
  }
  j.EndArray();
}

void WriteDocks(JsonWriter& j, const sim::Vessel& v) {
  j.BeginArray();
  for (size_t i = 0; i < v.docks.size(); ++i) {
    const HostDock& d = *v.docks[i];
    j.BeginObject();
    j.Key("index");
    j.Integer(static_cast<long long>(i));
    j.Key("pos");
    j.Vector(d.pos);
    j.Key("dir");
    j.Vector(d.dir);
    j.Key("rot");
    j.Vector(d.rot);
    j.Key("docked");
    if (d.docked) {
      j.String(d.docked->name);
    } else {
      j.Null();
    }
    j.Key("dockedPort");
    // The stored port is used only while something is docked; a free port reads -1, next to the
    // null above.
    j.Integer(d.docked ? d.dockedPort : -1);
    j.EndObject();
  }
  j.EndArray();
}

void WriteHud(JsonWriter& j, const sim::World& world, const sim::Vessel& v) {
  j.BeginArray();
  for (const sim::HudText& t : v.hudTexts) {
    j.BeginObject();
    j.Key("row");
    // The row is worked out from the pixel height y and the world's row height, and x and y are
    // written as well, so the exact position is not lost.
    j.Integer(HudRowOf(t.y, world.HudRowHeight()));
    j.Key("x");
    j.Integer(t.x);
    j.Key("y");
    j.Integer(t.y);
    j.Key("text");
    j.String(t.text);
    j.EndObject();
  }
  j.EndArray();
}

void WriteVessel(JsonWriter& j, const sim::World& world, const sim::Vessel& v,
                 const sim::Vessel* focus) {
  j.BeginObject();
  j.Key("name");
  j.String(v.name);
  j.Key("class");
  j.String(v.className);
  j.Key("status");
  j.String(v.landed ? "landed" : "flight");
  j.Key("emptyMass");
  j.Number(v.emptyMass);
  j.Key("mass");
  j.Number(v.Mass());
  j.Key("size");
  j.Number(v.size);
  j.Key("touchdownPoints");
  j.BeginArray();
  for (const VECTOR3& p : v.touchdown) j.Vector(p);
  j.EndArray();
  j.Key("cameraOffset");
  j.Vector(v.cameraOffset);
  j.Key("position");
  j.Vector(sim::RelativePosition(v));
  j.Key("velocity");
  j.Vector(sim::RelativeVelocity(v));
  j.Key("positionInFocusFrame");
  // A null focus means that there is no frame to measure in. The focus vessel is measured against
  // itself like any other.
  if (focus)
    j.Vector(sim::PositionInFrame(*focus, v));
  else
    j.Null();
  j.Key("rotation");
  WriteMatrix(j, v.rot);
  j.Key("altitude");
  j.Number(sim::Altitude(v));
  j.Key("surface");
  WriteSurface(j, v);
  j.Key("meshes");
  WriteMeshes(j, v);
  j.Key("attachments");
  WriteAttachments(j, v);
  j.Key("docks");
  WriteDocks(j, v);
  j.Key("hud");
  WriteHud(j, world, v);
  j.EndObject();
}

}  // namespace

std::string StateJson(sim::World& world) {
  VesselRef focus;
  // `focus` may be used only when this is true; the vessels are otherwise given a null pointer
  // instead of its record.
  bool hasFocus = FocusRef(world, focus);
  JsonWriter j;
  j.BeginObject();
  j.Key("time");
  j.Number(world.SimTime());
  j.Key("step");
  j.Number(world.SimStep());
  j.Key("focus");
  if (hasFocus)
    j.String(focus.name);
  else
    j.Null();
  j.Key("debug");
  j.String(world.DebugLine());
  j.Key("hudOn");
  j.Bool(world.HudOn());
  j.Key("hudRowHeight");
  j.Integer(world.HudRowHeight());
  j.Key("body");
  WriteBody(j, world.body());
  j.Key("vessels");
  j.BeginArray();
  for (const VesselRef& ref : ListVessels(world))
    WriteVessel(j, world, *ref.record, hasFocus ? focus.record : nullptr);
  j.EndArray();
  j.EndObject();
  return j.text();
}

bool WriteTextFile(const std::string& path, const std::string& text, std::string& error) {
  // Binary mode keeps line ends as they are in the text on Windows too. An existing file is
  // emptied on opening.
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    error = path + ": cannot write the file";
    return false;
  }
  bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  // Buffered data may reach the disk only on closing, so a failure there counts as a failed write.
  // fclose stands first in the condition so that the file is closed even when fwrite fell short.
  ok = std::fclose(f) == 0 && ok;
  if (!ok) error = path + ": cannot write the file";
  return ok;
}

bool WriteStateJson(sim::World& world, const std::string& path, std::string& error) {
  // The whole text is built before the file is opened, so the target is not touched until the
  // snapshot is complete.
  return WriteTextFile(path, StateJson(world), error);
}

}  // namespace app
