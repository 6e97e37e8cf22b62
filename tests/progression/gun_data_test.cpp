// The gun data assets: the shipped three, a stored gun that names none, and
// broken assets.

#include <gtest/gtest.h>

#include <fstream>

#include "game/progression/gun_data.h"
#include "platform/log/log.h"
#include "platform/resources/resources.h"
#include "tests/common/scratch.h"

namespace {

using tarnfell::Gun;
using tarnfell::GunData;

TEST(GunData, TheShippedGunsLoadWithTheirPictures) {
  for (Gun g : {Gun::AR, Gun::M2Browning, Gun::MiniGun}) {
    SCOPED_TRACE(tarnfell::GunName(g));
    const auto d = GunData::Load(GunData::Path(g));
    // The asset's own gun field must agree with the path it was loaded from, which catches two
    // assets with swapped contents.
    EXPECT_EQ(d->gun, g);
    EXPECT_GT(d->Damage(), 0);
    // This has to be an ASSERT, because the next line dereferences the sprite.
    ASSERT_TRUE(d->GunSprite());
    EXPECT_GT(d->GunSprite()->width(), 0);
  }
  EXPECT_EQ(GunData::Path(Gun::MiniGun), "Gun/MiniGun");
}

// A stored value outside the three falls back to the AR, loudly.
TEST(GunData, AStoredGunThatNamesNoneFallsBackToTheAR) {
  // The capture must exist before the load, or the error would be logged unseen.
  platform::CapturingLog log;
  const auto d = GunData::LoadForId(7);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->gun, Gun::AR);
  EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "stored gun 7"));
}

// Each case breaks one thing only: a missing field, an unknown gun, text where a number belongs,
// or a picture that does not exist.
TEST(GunData, ABrokenAssetNamesItsPathAndField) {
  tests::ScratchDir dir;
  platform::Resources::SetRoot(dir.path());
  // The resource root is shared by the whole process. This object is declared after the scratch
  // directory and so is destroyed before it, which resets the root while the directory still
  // exists.
  struct Restore {
    ~Restore() { platform::Resources::SetRoot({}); }
  } restore;
  std::filesystem::create_directories(dir.path() / "Gun");
  const struct {
    const char* name;
    const char* json;
    const char* says;
  } cases[] = {
      {"NoDamage", R"({"gun": "AR", "ammunation": 1, "rate": 1, "shootTimeMult": 1, "reloadSpeed": 1, "gunSprite": "x"})", "\"damage\""},
      {"BadGun", R"({"gun": "Bow", "ammunation": 1, "damage": 1, "rate": 1, "shootTimeMult": 1, "reloadSpeed": 1, "gunSprite": "x"})", "Bow"},
      {"TextRate", R"({"gun": "AR", "ammunation": 1, "damage": 1, "rate": "fast", "shootTimeMult": 1, "reloadSpeed": 1, "gunSprite": "x"})", "\"rate\""},
      {"NoSprite", R"({"gun": "AR", "ammunation": 1, "damage": 1, "rate": 1, "shootTimeMult": 1, "reloadSpeed": 1, "gunSprite": "Sprites/None"})", "Sprites/None"},
  };
  for (const auto& c : cases) {
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the load reads it.
    std::ofstream(dir.path() / "Gun" / (std::string(c.name) + ".json")) << c.json;
    const std::string path = std::string("Gun/") + c.name;
    try {
      GunData::Load(path);
      ADD_FAILURE() << path << " loaded";
    } catch (const platform::ResourceError& e) {
      EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
      // No expected text occurs in its case's path, so finding the path in the message cannot
      // satisfy this check as well.
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
  }
}

}  // namespace
