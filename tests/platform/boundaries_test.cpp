// The libraries behind platform/ stay behind it: no source outside platform/
// includes their headers or names their types.

// GCC 12 takes std::regex's inner std::function for maybe uninitialised in
// the sanitizer build: a false alarm inside the standard library.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "tests/common/scratch.h"

namespace {

namespace fs = std::filesystem;

// The headers and type names of SDL, OpenGL, curl, Bullet, Recast/Detour,
// OpenSSL and SQLite.
const std::regex kInclude(
    R"re(^\s*#\s*include\s*[<"](SDL[^/]*\.h|SDL2/|GL/|GLES\d*/|KHR/|epoxy/|glad/|curl/|bt[A-Z]\w*\.h|Bullet\w*/|LinearMath/|Recast|Detour|DebugUtils/|openssl/|sqlite3))re");
const std::regex kType(
    R"re(\b(SDL_[A-Z]\w*|CURL\w*|curl_\w+|bt[A-Z]\w+|dt(NavMesh|Crowd|Poly|Query|Status)\w*|rc(Config|Context|Heightfield|CompactHeightfield|PolyMesh|ContourSet)\w*|EVP_\w+|SSL_\w+|sqlite3\w*)\b)re");

// The library a line of source reaches, or "" when it reaches none.
std::string Reaches(const std::string& line) {
  std::smatch m;
  if (std::regex_search(line, m, kInclude)) return m[1];
  // Names in comments and in strings (environment variables) reach nothing.
  static const std::regex kText(R"re("([^"\\]|\\.)*")re");
  std::string code = std::regex_replace(line, kText, "\"\"");
  code = code.substr(0, code.find("//"));
  if (std::regex_search(code, m, kType)) return m[1];
  return "";
}

TEST(Boundaries, TheMatcherKnowsTheLibraries) {
  const struct {
    const char* line;
    bool reaches;
  } cases[] = {
      {"#include <curl/curl.h>", true},
      {"#include <SDL.h>", true},
      {"#include <SDL2/SDL_mixer.h>", true},
      {"#include <btBulletDynamicsCommon.h>", true},
      {"#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>", true},
      {"#include <DetourCrowd.h>", true},
      {"  #include \"Recast.h\"", true},
      {"#include <openssl/evp.h>", true},
      {"#include <sqlite3.h>", true},
      {"class btRigidBody;", true},
      {"dtCrowd* crowd = nullptr;", true},
      {"CURL* curl_;", true},
      {"#include \"platform/physics/physics.h\"", false},
      {"#include <glm/glm.hpp>", false},
      {"#include \"game/player/bullet.h\"", false},
      {"float dt = 0.02f; Bullet bullet;", false},
      {"// a Bullet world, btRigidBody underneath", false},
      {"setenv(\"SDL_AUDIODRIVER\", \"dummy\", 0);", false},
  };
  for (const auto& c : cases) EXPECT_EQ(!Reaches(c.line).empty(), c.reaches) << c.line;
}

TEST(Boundaries, NoSourceOutsidePlatformReachesTheLibraries) {
  std::vector<std::string> found;
  size_t files = 0;
  for (const char* top : {"game", "sdk", "tools", "bench", "fuzz", "tests"}) {
    const fs::path root = tests::SourcePath(top);
    ASSERT_TRUE(fs::is_directory(root)) << root;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
      const std::string ext = entry.path().extension().string();
      if (!entry.is_regular_file() || (ext != ".h" && ext != ".hpp" && ext != ".cpp" && ext != ".cc")) continue;
      // This file names the libraries in its cases.
      if (entry.path().filename() == "boundaries_test.cpp") continue;
      ++files;
      std::ifstream in(entry.path());
      int n = 0;
      for (std::string line; std::getline(in, line);) {
        ++n;
        if (const std::string what = Reaches(line); !what.empty())
          found.push_back(fs::relative(entry.path(), tests::SourcePath("")).string() + ":" + std::to_string(n) +
                          ": " + what);
      }
    }
  }
  EXPECT_GT(files, 100u);
  EXPECT_TRUE(found.empty()) << ::testing::PrintToString(found);
}

}  // namespace
