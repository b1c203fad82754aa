// Resolving the simulator's Windows-style names against a folder whose files
// are spelled in another letter case, and opening and removing through them.
#include <cstring>
#include <string>

#include "base/world_files.h"
#include "temp_folder.h"

namespace host_test {
namespace {

class PathResolution : public TempFolder {
 protected:
  void SetUp() override {
    TempFolder::SetUp();
    WriteFile("Config/Vessels/UCGO/Cargos/CargoRock.cfg", "MeshName = Rock\n");
    WriteFile("Meshes/UMmu/ver.dtf", "2.0");
  }

  std::string Resolve(const char* name) {
    char out[512];
    EXPECT_TRUE(ResolveWorldPath(name, out, sizeof out)) << name;
    return out;
  }
};

struct ResolveCase {
  const char* name;      // as the module names it
  const char* expected;  // the path on disk
};

#if !defined(_WIN32)
// How the host finds a name's spelling on disk. On Windows the name goes to
// the file system unchanged, which ignores letter case itself; the opening
// and removing tests below hold there too.
TEST_F(PathResolution, MatchesEachComponentRegardlessOfCase) {
  const ResolveCase cases[] = {
      {"config\\vessels\\ucgo\\cargos\\cargorock.cfg", "Config/Vessels/UCGO/Cargos/CargoRock.cfg"},
      {"CONFIG\\VESSELS\\UCGO\\CARGOS\\CARGOROCK.CFG", "Config/Vessels/UCGO/Cargos/CargoRock.cfg"},
      {"Config\\Vessels\\UCGO\\Cargos\\CargoRock.cfg", "Config/Vessels/UCGO/Cargos/CargoRock.cfg"},
      {"config/vessels/Ucgo/cargos/CARGOrock.cfg", "Config/Vessels/UCGO/Cargos/CargoRock.cfg"},
      {"meshes\\ummu\\VER.DTF", "Meshes/UMmu/ver.dtf"},
      // A new file keeps its spelling inside the folders that exist.
      {"config\\vessels\\ucgo\\cargos\\NewUnit.cfg", "Config/Vessels/UCGO/Cargos/NewUnit.cfg"},
      {"config\\UMmutmp.cfg", "Config/UMmutmp.cfg"},
      // Below a missing folder nothing can be matched; the open then fails.
      {"config\\Nowhere\\x.cfg", "Config/Nowhere/x.cfg"},
  };
  for (const ResolveCase& c : cases) EXPECT_EQ(Resolve(c.name), c.expected) << c.name;
}

TEST_F(PathResolution, FoldsOnlyAsciiLetters) {
  // 0xC4 and 0xE4 are one letter in two cases in Latin-1, yet not ASCII: a
  // locale-dependent fold would join them, Windows-style names must not.
  MakeFolder("Data\xC4");
  EXPECT_EQ(Resolve("DATA\xC4\\f"), "Data\xC4/f");
  EXPECT_EQ(Resolve("data\xE4\\f"), "data\xE4/f");
}

TEST_F(PathResolution, ExactSpellingWinsOverOtherCase) {
  WriteFile("Config/a.cfg", "lower");
  WriteFile("Config/A.cfg", "upper");
  EXPECT_EQ(Resolve("config\\a.cfg"), "Config/a.cfg");
  EXPECT_EQ(Resolve("config\\A.cfg"), "Config/A.cfg");
}
#endif

TEST_F(PathResolution, RefusesWhatDoesNotFitAndStaysTerminated) {
  char out[12];
  std::memset(out, 'x', sizeof out);
  EXPECT_FALSE(ResolveWorldPath("config\\vessels\\x.cfg", out, sizeof out));
  EXPECT_EQ(out[0], '\0');
  EXPECT_FALSE(ResolveWorldPath("a", out, 0));
  std::string huge(10000, 'a');
  char big[512];
  EXPECT_FALSE(ResolveWorldPath(huge.c_str(), big, sizeof big));
  EXPECT_FALSE(OpenWorldFile(huge.c_str(), "r"));
}

TEST_F(PathResolution, OpensReadsWritesAndRemovesByWindowsName) {
  EXPECT_EQ(FirstLineThroughHost("config\\VESSELS\\ucgo\\cargos\\cargorock.cfg"),
            "MeshName = Rock\n");

  FILE* out = OpenWorldFile("config\\UMmutmp.cfg", "wb");
  ASSERT_NE(out, nullptr);
  std::fputs("record", out);
  std::fclose(out);
  EXPECT_EQ(ReadFile("Config/UMmutmp.cfg"), "record");

  EXPECT_EQ(RemoveWorldFile("CONFIG\\ummutmp.CFG"), 0);
  EXPECT_FALSE(Exists("Config/UMmutmp.cfg"));
  EXPECT_NE(RemoveWorldFile("config\\UMmutmp.cfg"), 0);
  EXPECT_EQ(OpenWorldFile("config\\Nowhere\\x.cfg", "w"), nullptr);
}

// The fault hook of the host's fault injection: the names and modes it saw,
// failing those that contain `failing`.
std::string seen;
const char* failing = "";
bool FailNamesContaining(const char* name, const char* mode) {
  seen += std::string(name) + "|" + mode + ";";
  return std::strstr(name, failing) != nullptr;
}

TEST_F(PathResolution, FaultHookFailsOpenAndRemoveOfMatchingNames) {
  seen.clear();
  failing = "CargoRock";
  SetWorldFileFaultHook(FailNamesContaining);
  EXPECT_EQ(OpenWorldFile("config\\vessels\\UCGO\\Cargos\\CargoRock.cfg", "r"), nullptr);
  EXPECT_NE(RemoveWorldFile("config\\vessels\\UCGO\\Cargos\\CargoRock.cfg"), 0);
  EXPECT_TRUE(Exists("Config/Vessels/UCGO/Cargos/CargoRock.cfg"));
  FILE* other = OpenWorldFile("Meshes\\UMmu\\ver.dtf", "rt");
  EXPECT_NE(other, nullptr);
  if (other) std::fclose(other);
  EXPECT_EQ(seen,
            "config\\vessels\\UCGO\\Cargos\\CargoRock.cfg|r;"
            "config\\vessels\\UCGO\\Cargos\\CargoRock.cfg|remove;"
            "Meshes\\UMmu\\ver.dtf|rt;");

  SetWorldFileFaultHook(nullptr);
  FILE* again = OpenWorldFile("config\\vessels\\UCGO\\Cargos\\CargoRock.cfg", "r");
  EXPECT_NE(again, nullptr);
  if (again) std::fclose(again);
}

}  // namespace
}  // namespace host_test
