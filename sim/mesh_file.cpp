// Mesh templates: Meshes\<name>.msh in our own small text format:
//   VORKEL-MESH 1
//   GROUPS <n>
//   ... (anything; ignored)
// A missing or malformed file gives no template.
#include "sim/host_files.h"
#include "sim/number_text.h"
#include "sim/world_impl.h"

namespace sim {

namespace {

// `groups` is written only on success. ParseInteger keeps to the 32-bit range, so the cast to int
// loses nothing. "GROUPS 0" passes, while "GROUPS -1" or a third word on the line fails.
bool ParseMesh(const std::vector<std::string>& lines, int& groups) {
  if (lines.size() < 2 || Trimmed(lines[0]) != "VORKEL-MESH 1") return false;
  std::vector<std::string> w = SplitWords(lines[1]);
  long n;
  if (w.size() != 2 || w[0] != "GROUPS" || !ParseInteger(w[1], n) || n < 0) return false;
  groups = static_cast<int>(n);
  return true;
}

}  // namespace

MESHHANDLE World::Impl::LoadMesh(const std::string& name) {
  if (!IsNameInsideFolder(name)) return nullptr;
  std::string file = name;
  if (!(file.size() >= 4 && EqualsNoCase(file.substr(file.size() - 4), ".msh"))) file += ".msh";
  std::string key;
  // Case and slash direction are folded for the cache key alone: "Ship\A" and "ship/a.MSH" both
  // give "ship/a.msh" and share one template, which keeps the name of the request that loaded it.
  for (char c : file) key.push_back((c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : (c == '\\' ? '/' : c));
  auto it = meshCache.find(key);
  if (it != meshCache.end()) return it->second;
  std::string path = ResolveWorldPath("Meshes\\" + file);
  std::vector<std::string> lines;
  int groups = 0;
  std::string why;
  // A failure is not cached, so the next request reads the file again.
  if (!ReadTextLines(path, lines, kMeshFileMaxBytes, why) || !ParseMesh(lines, groups))
    return nullptr;
  HostMesh* mesh = store.New<HostMesh>();
  if (!mesh) return nullptr;
  mesh->name = name;
  mesh->path = path;
  mesh->groups = groups;
  meshes.push_back(mesh);
  meshCache[key] = mesh;
  return mesh;
}

}  // namespace sim
