// Built meshes kept on disk: a scene loaded again reads its mesh back, a
// changed scene builds its own, and a damaged or unusable cache only costs
// a build.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "platform/navigation/nav_mesh.h"
#include "tests/common/engine_fixture.h"
#include "tests/common/scratch.h"

namespace tests {
namespace {

namespace fs = std::filesystem;
using platform::Engine;
using platform::GameObject;
using platform::NavMeshObstacle;
using platform::NavMeshSurface;
using platform::Vec3;
namespace NavMesh = platform::NavMesh;

// Points the mesh cache at a value for one scope through the environment. The destructor unsets
// the variable instead of putting back an earlier value, so two of these must not be nested.
class CacheDir {
 public:
  // The final 1 makes setenv replace a value that is already there.
  explicit CacheDir(const std::string& value) { setenv("TARNFELL_CACHE_DIR", value.c_str(), 1); }
  ~CacheDir() { unsetenv("TARNFELL_CACHE_DIR"); }
};

// SamplePosition may answer with a nearby point of the mesh up to 1 away, so a hit alone does not
// prove that `p` is covered. The hit must also lie within 0.05 of `p` in plan; height is not
// compared.
bool OnMesh(const Vec3& p) {
  Vec3 hit;
  return NavMesh::SamplePosition(p, 1.0f, hit) && std::hypot(hit.x - p.x, hit.z - p.z) < 0.05f;
}

// A sea with a carved rock at `rockX`; checks the mesh is the one built.
void BuildSea(float rockX, float size = 20) {
  Engine engine;
  engine.CreateObject("sea", [&](GameObject& o) { o.AddComponent<NavMeshSurface>().size = {size, size}; });
  engine.CreateObject("rock", [&](GameObject& o) {
    auto& rock = o.AddComponent<NavMeshObstacle>();
    rock.radius = 2;
    rock.carve = true;
    o.transform().SetPosition({rockX, 0, 0});
  });
  // A failed ASSERT leaves only this function, so the calling test goes on to its own log checks.
  ASSERT_TRUE(NavMesh::Build());
  // These probes also catch a mesh read back for the wrong scene: with the rock at -4, the mesh
  // cut for a rock at 0 would still cover (-4, 0, 0) and fail here.
  EXPECT_FALSE(OnMesh({rockX, 0, 0}));
  EXPECT_TRUE(OnMesh({rockX + 3.0f, 0, 0}));
  EXPECT_TRUE(OnMesh({rockX, 0, 5}));
}

std::vector<fs::path> Files(const fs::path& dir) {
  std::vector<fs::path> out;
  std::error_code ec;
  // With the error code overload a folder that does not exist gives an empty list instead of an
  // exception. The order of the entries is unspecified.
  for (const auto& e : fs::directory_iterator(dir, ec)) out.push_back(e.path());
  return out;
}

TEST(NavMeshCache, ASceneBuiltAgainReadsItsMeshAndAChangedOneBuildsItsOwn) {
  ScratchDir dir;
  // Declared after `dir`, so the variable is unset before the scratch folder object is destroyed.
  CacheDir cache(dir.path().string());
  const fs::path folder = dir.path() / "navmesh";
  {
    // Each run gets a log of its own, so a message from an earlier build cannot satisfy or spoil
    // its checks.
    platform::CapturingLog log;
    BuildSea(0);
    EXPECT_TRUE(log.Contains("Navigation mesh stored in the cache"));
    EXPECT_FALSE(log.Contains("read from the cache"));
  }
  EXPECT_EQ(Files(folder).size(), 1u);
  {
    platform::CapturingLog log;
    BuildSea(0);
    EXPECT_TRUE(log.Contains("Navigation mesh read from the cache"));
    EXPECT_FALSE(log.Contains("stored in the cache"));
  }
  {
    platform::CapturingLog log;
    BuildSea(-4);  // the rock moved: another mesh
    EXPECT_FALSE(log.Contains("read from the cache"));
    EXPECT_TRUE(log.Contains("stored in the cache"));
  }
  // The first scene's file stays beside the new one; a changed scene does not overwrite it.
  EXPECT_EQ(Files(folder).size(), 2u);
}

// Each case builds three times: once to store the file, once over the damaged file, which must be
// reported and replaced, and once to show that the replacement can be read.
TEST(NavMeshCache, ADamagedFileIsBuiltAgainAndWrittenAgain) {
  const struct {
    const char* name;
    void (*damage)(const fs::path&);
    const char* says;
  } cases[] = {
      {"a byte of the mesh flipped",
       [](const fs::path& f) {
         // Opening for both in and out keeps the existing contents; out alone would truncate the
         // file.
         std::fstream s(f, std::ios::in | std::ios::out | std::ios::binary);
         s.seekg(-10, std::ios::end);
         const char c = static_cast<char>(s.get());
         // Reading moved the position on by one, so it is set back to the same byte. XOR with a
         // nonzero value is certain to change it.
         s.seekp(-10, std::ios::end);
         s.put(static_cast<char>(c ^ 0x5a));
       },
       "is damaged"},
      {"cut short", [](const fs::path& f) { fs::resize_file(f, fs::file_size(f) - 100); }, "is damaged"},
      {"bytes after the mesh",
       [](const fs::path& f) { std::ofstream(f, std::ios::app | std::ios::binary) << "tail"; }, "is damaged"},
      {"another kind of file", [](const fs::path& f) { std::ofstream(f, std::ios::trunc) << "hello"; },
       "is not a mesh of this build"},
      {"empty", [](const fs::path& f) { std::ofstream(f, std::ios::trunc); }, "is not a mesh of this build"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir dir;
    CacheDir cache(dir.path().string());
    BuildSea(0);
    const auto files = Files(dir.path() / "navmesh");
    // Guards the files[0] below, and makes sure the damage hits the mesh that the next build looks
    // for.
    ASSERT_EQ(files.size(), 1u);
    c.damage(files[0]);
    {
      platform::CapturingLog log;
      BuildSea(0);  // still the right mesh
      EXPECT_TRUE(log.Contains(c.says));
      EXPECT_TRUE(log.Contains("stored in the cache"));
    }
    platform::CapturingLog log;
    BuildSea(0);
    EXPECT_TRUE(log.Contains("read from the cache"));
  }
}

TEST(NavMeshCache, AnUnusableOrSwitchedOffCacheOnlyCostsABuild) {
  ScratchDir dir;
  const fs::path blocked = dir.path() / "blocked";
  std::ofstream(blocked) << "a file where the folder would go";
  // A path that names a regular file cannot be used as a folder, so nothing can be stored beneath
  // it.
  for (const std::string& value : {std::string("off"), blocked.string()}) {
    SCOPED_TRACE(value);
    CacheDir cache(value);
    // The second round is the telling one: had the first stored a mesh, this one would read it.
    for (int i = 0; i < 2; ++i) {
      platform::CapturingLog log;
      BuildSea(0);
      EXPECT_FALSE(log.Contains("read from the cache"));
    }
  }
  // The file in the way must not have been deleted or replaced by a folder.
  EXPECT_TRUE(fs::is_regular_file(blocked));
}

TEST(NavMeshCache, TheFolderKeepsItsNewestMeshes) {
  ScratchDir dir;
  CacheDir cache(dir.path().string());
  // Sizes 20 to 39 make 20 different scenes, so 20 files are written and the four over the limit
  // of 16 have to go.
  for (int i = 0; i < 20; ++i) BuildSea(0, 20.0f + static_cast<float>(i));
  EXPECT_EQ(Files(dir.path() / "navmesh").size(), 16u);
  platform::CapturingLog log;
  BuildSea(0, 39.0f);  // the newest is kept
  EXPECT_TRUE(log.Contains("read from the cache"));
}

}  // namespace
}  // namespace tests
