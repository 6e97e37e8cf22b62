// Resources by path: typed data assets and text, and errors that name the
// path and what was wrong.

#include <gtest/gtest.h>

#include <fstream>

#include "platform/resources/resources.h"
#include "tests/common/scratch.h"

namespace tests {
namespace {

using platform::ResourceError;
namespace Resources = platform::Resources;

struct SpawnData {
  std::vector<int> enemyType;
  float spawnDelay = 0, timeToNext = 0;
};
// nlohmann::json finds this by argument-dependent lookup, so it stays in the namespace of
// SpawnData. at() throws on a missing field and get_to() on a wrong type, so a bad asset cannot
// come through half filled.
void from_json(const nlohmann::json& j, SpawnData& d) {
  j.at("enemyType").get_to(d.enemyType);
  j.at("spawnDelay").get_to(d.spawnDelay);
  j.at("timeToNext").get_to(d.timeToNext);
}

class ResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Resources::SetRoot(dir.path());
    Write("Level/Level 1.json", R"({"enemyType": [0, 0], "spawnDelay": 2, "timeToNext": 5})");
    // Cut off after a comma, so parsing fails before from_json runs.
    Write("Level/Level 2.json", R"({"enemyType": [0, 0], "spawnDelay": 2,)");
    // This parses, but a string cannot fill a vector of ints: the failure comes from the
    // conversion.
    Write("Level/Level 3.json", R"({"enemyType": "boat", "spawnDelay": 2, "timeToNext": 5})");
    Write("webauth.html", "<html>login</html>");
    Write("HttpResponse.txt", "HTTP/1.1 200 OK");
    Write("Empty.json", "");
    // 1e999 is beyond the range of a double, so it has to fail as a number in the parser. Were it
    // accepted, the missing enemyType would give WrongShape instead.
    Write("Huge.json", R"({"spawnDelay": 1e999})");
  }
  // The root is shared by the process and outlives the fixture, so it is cleared here.
  void TearDown() override { Resources::SetRoot({}); }
  void Write(const std::string& rel, const std::string& text) {
    const auto p = dir.path() / rel;
    // An ofstream does not create folders, so the parents must exist first.
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p) << text;
  }
  ScratchDir dir;
};

TEST_F(ResourcesTest, TypedDataAssetsAndText) {
  const SpawnData d = Resources::Load<SpawnData>("Level/Level 1");
  EXPECT_EQ(d.enemyType, (std::vector<int>{0, 0}));
  EXPECT_EQ(d.spawnDelay, 2.0f);
  EXPECT_EQ(Resources::LoadText("webauth"), "<html>login</html>");
  EXPECT_EQ(Resources::LoadText("HttpResponse"), "HTTP/1.1 200 OK");
  EXPECT_EQ(Resources::LoadText("webauth.html"), "<html>login</html>") << "with its extension";
  EXPECT_TRUE(Resources::Exists("Level/Level 1"));
  EXPECT_FALSE(Resources::Exists("Level/Level 9"));
}

struct ErrorCase {
  const char* path;
  ResourceError::Kind kind;
  const char* says;
};

TEST_F(ResourcesTest, ErrorsNameThePathAndWhatWasWrong) {
  const ErrorCase cases[] = {
      {"Level/Level 9", ResourceError::Kind::NotFound, "not found"},
      {"Level/Level 2", ResourceError::Kind::Malformed, "malformed JSON"},
      {"Empty", ResourceError::Kind::Malformed, "malformed JSON"},
      {"Huge", ResourceError::Kind::Malformed, "malformed JSON"},
      {"Level/Level 3", ResourceError::Kind::WrongShape, "not a valid data asset"},
      {"../outside", ResourceError::Kind::BadPath, "leaves the asset folder"},
      {"Level/../../outside", ResourceError::Kind::BadPath, "leaves the asset folder"},
      {"/etc/passwd", ResourceError::Kind::BadPath, "absolute"},
      {"", ResourceError::Kind::BadPath, "empty path"},
  };
  for (const auto& c : cases) {
    try {
      Resources::Load<SpawnData>(c.path);
      ADD_FAILURE() << "no error for '" << c.path << "'";
    } catch (const ResourceError& e) {
      // The error carries the path as the caller wrote it, such as "../outside", not a resolved
      // file name.
      EXPECT_EQ(e.path(), c.path);
      EXPECT_EQ(e.kind(), c.kind) << c.path;
      const std::string what = e.what();
      // The quotes are part of the match, so the empty path must show up as resource "".
      EXPECT_NE(what.find("resource \"" + std::string(c.path) + "\""), std::string::npos) << what;
      EXPECT_NE(what.find(c.says), std::string::npos) << what;
    }
  }
}

TEST_F(ResourcesTest, ALinkThatLeadsOutOfTheFolderIsRefused) {
  ScratchDir outside;
  std::ofstream(outside.path() / "secret.json") << "{}";
  // The name "secret" has no ".." in it, so the refusal has to come from where the link leads. The
  // target is valid JSON, so following it would load and reach FAIL.
  std::filesystem::create_symlink(outside.path() / "secret.json", dir.path() / "secret.json");
  try {
    Resources::LoadJson("secret");
    FAIL() << "expected an error";
  } catch (const ResourceError& e) {
    EXPECT_EQ(e.kind(), ResourceError::Kind::BadPath);
  }
}

TEST_F(ResourcesTest, TheSetRootWinsOverTheEnvironment) {
  setenv("TARNFELL_ASSETS", "/nowhere", 1);
  EXPECT_EQ(Resources::Root(), dir.path());
  // An empty root means "not set", which lets the environment variable through.
  Resources::SetRoot({});
  EXPECT_EQ(Resources::Root(), "/nowhere");
  unsetenv("TARNFELL_ASSETS");
  EXPECT_FALSE(Resources::Root().empty()) << "the build's assets";
  Resources::SetRoot(dir.path());
}

}  // namespace
}  // namespace tests
