/*
 * Builds a table of role codes with their meshes and looks a mesh up by code. LoadIdentityTable
 * clears the table, stores the passenger entry, adds an entry for each fitting file name in the
 * folder up to a limit and, when these are few, appends the built-ins; the files' contents are not
 * read. The table lives in the shared module state and is filled from the front. MeshForRoleCode
 * scans it up to the first empty mesh name, so the table must be loaded before a role can be
 * found.
 */
#include "crew/identity_table.h"

#include <cstdio>
#include <cstring>

#include "crew/ascii_text.h"
#include "crew/module_state.h"
#include "host/platform.h"

namespace {

const char kIdentityPattern[] = "config\\UMMUIdConfig\\*.cfg";
const char kDefaultMesh[] = "ummu/ummu";
const int kMeshSuffixMax = 18;  // "ummu/" + suffix fits the 24-character mesh name
const int kRoleWordMax = 24;

struct BuiltinIdentity {
  const char* code;
  const char* word;
  const char* mesh;
};

// Appended when the folder gives at most 13 entries of its own.
const BuiltinIdentity kBuiltins[] = {
    {"Capt", "pilot", "ummu/ummup"},
    {"Ast", "astronaut", "ummu/ummu"},
    {"Sec", "security", "ummu/ummuSEC"},
    {"Vip", "vip", "ummu/ummuVIP"},
    {"Sci", "scientist", "ummu/ummuSCI"},
    {"Bio", "biologist", "ummu/ummuSCI"},
    {"Doc", "doctor", "ummu/ummuMED"},
    {"Geo", "geologist", "ummu/ummuSCI"},
    {"Exo", "exobiologist", "ummu/ummuSCI"},
    {"Clim", "climatologist", "ummu/ummuSCI"},
    {"APhy", "astrophysicist", "ummu/ummuSCI"},
    {"Chem", "chemist", "ummu/ummuSCI"},
    {"Eng", "engineer", "ummu/ummuTECH"},
    {"Min", "miner", "ummu/ummuTECH"},
    {"Tech", "technician", "ummu/ummuTECH"},
    {"Spe", "mission specialist", "ummu/ummuTECH"},
};
const int kBuiltinThreshold = 14;  // passenger entry + 13 file entries

void StoreEntry(IdentityTable& table, const char* code, size_t codeLen, const char* word,
                size_t wordLen, const char* mesh) {
  // Makes no room check of its own: the folder loop stops at 253 entries, and the built-ins are
  // added only to a table of 14 or fewer.
  IdentityEntry& e = table.entries[table.count];
  CopyText(e.roleCode, sizeof e.roleCode, code, codeLen);
  CopyText(e.roleWord, sizeof e.roleWord, word, wordLen);
  CopyText(e.meshName, sizeof e.meshName, mesh, sizeof e.meshName - 1);
  ++table.count;
}

// Name format "<mesh suffix>-<role word>-<code>.cfg". False when the name does
// not have it.
bool AddEntryFromFileName(IdentityTable& table, const char* fileName) {
  // For example, "ummuSCI-scientist-Sci.cfg" gives the mesh "ummu/ummuSCI", the word "scientist"
  // and the code "Sci".
  const char* dash1 = std::strchr(fileName, '-');
  if (!dash1 || dash1 - fileName > kMeshSuffixMax) return false;
  const char* dash2 = std::strchr(dash1 + 1, '-');
  if (!dash2) return false;
  const char* dot = std::strchr(dash2 + 1, '.');
  if (!dot) return false;
  size_t codeLen = static_cast<size_t>(dot - (dash2 + 1));
  if (codeLen < 2 || codeLen > 4) return false;

  char mesh[kIdentityTextField];
  std::snprintf(mesh, sizeof mesh, "ummu/%.*s", static_cast<int>(dash1 - fileName), fileName);
  size_t wordLen = static_cast<size_t>(dash2 - (dash1 + 1));
  if (wordLen > static_cast<size_t>(kRoleWordMax)) wordLen = kRoleWordMax;
  StoreEntry(table, dash2 + 1, codeLen, dash1 + 1, wordLen, mesh);
  return true;
}

void ReadIdentityFolder(IdentityTable& table) {
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA(kIdentityPattern, &found);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    // At least two of the 255 entries thus stay zeroed, and the empty mesh name after the last
    // filled one ends the lookup. The passenger entry counts too, so at most 252 files get in.
    if (table.count >= kIdentityFileLimit) break;
    found.cFileName[sizeof found.cFileName - 1] = '\0';
    AddEntryFromFileName(table, found.cFileName);
  } while (FindNextFileA(search, &found));
  FindClose(search);
}

}  // namespace

void LoadIdentityTable() {
  IdentityTable& table = CrewState().identity;
  std::memset(&table, 0, sizeof table);
  StoreEntry(table, "", 0, "passenger", 9, kDefaultMesh);
  ReadIdentityFolder(table);
  // With 13 file entries the count is 14, and the 16 built-ins bring it to 30; with 14 file
  // entries none is added.
  if (table.count <= kBuiltinThreshold) {
    for (const BuiltinIdentity& b : kBuiltins) {
      StoreEntry(table, b.code, std::strlen(b.code), b.word, std::strlen(b.word), b.mesh);
    }
  }
  table.loaded = 1;
}

const char* MeshForRoleCode(const char* roleCode) {
  CrewModuleState& state = CrewState();
  char* result = state.meshResult;
  std::snprintf(result, sizeof state.meshResult, "%s", kDefaultMesh);
  if (!roleCode || roleCode[0] == '\0') return result;
  const IdentityTable& table = state.identity;
  // The first match wins, so a file's entry hides a built-in with the same code; entry 0 cannot
  // match, its code being empty.
  for (int i = 0; i < kIdentityEntries && table.entries[i].meshName[0] != '\0'; ++i) {
    if (EqualNoCase(table.entries[i].roleCode, roleCode)) {
      CopyText(result, sizeof state.meshResult, table.entries[i].meshName,
               sizeof state.meshResult - 1);
      break;
    }
  }
  return result;
}
