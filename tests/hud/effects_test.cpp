// What a player hears and sees of enemies going down in a level of "Main":
// every explosion is heard (not only the first of each pooled copy), and a
// boat going down throws up a splash turned toward the player, with its own
// sound.

#include <gtest/gtest.h>

#include <algorithm>

#include "game/enemies/boat.h"
#include "game/flow/explosion_pool.h"
#include "game/player/player.h"
#include "game/scenes/scenes.h"
#include "platform/render/particle_system.h"
#include "tests/common/recording_audio.h"
#include "tests/flow/flow_fixture.h"

namespace {

class EffectsTest : public tests::FlowFixture {};

TEST_F(EffectsTest, EnemyDeathsAreHeardAndBoatsSplashTowardThePlayer) {
  tests::RecordingAudio audio(*engine);
  tarnfell::RegisterGameScenes(*engine);
  engine->LoadScene("Main");
  const platform::GameObject* splashes = engine->Find("Splash");
  ASSERT_NE(splashes, nullptr) << "the splash pool";
  ASSERT_NE(splashes->GetComponent<tarnfell::ExplosionPool>(), nullptr);

  int sunk = 0;
  for (int frame = 0; frame < 60 * 90 && sunk < 4; ++frame) {
    engine->Step(1.0f / 60);
    if (frame % 60 != 59) continue;  // boats a while on the water, as shots find them
    for (tarnfell::Boat* boat : engine->FindObjectsOfType<tarnfell::Boat>()) {
      if (!boat->isAlive) continue;
      const platform::Vec3 at = boat->transform().position();
      const size_t before = audio.played().size();
      boat->TakeDamage(100000);
      ++sunk;
      SCOPED_TRACE("boat " + std::to_string(sunk));
      std::vector<std::string> heard;
      for (size_t i = before; i < audio.played().size(); ++i) heard.push_back(audio.played()[i].clip);
      EXPECT_NE(std::find(heard.begin(), heard.end(), "explosion"), heard.end()) << "the blast is heard";
      EXPECT_NE(std::find(heard.begin(), heard.end(), "splash"), heard.end()) << "and the splash";
      // The splash that came up where the boat went down faces the player.
      const tarnfell::Player* player = tarnfell::Player::instance.get();
      ASSERT_NE(player, nullptr);
      bool facing = false;
      for (const platform::GameObject* o : engine->AllObjects()) {
        if (o->name().rfind("SplashFX", 0) != 0 || !o->activeInHierarchy()) continue;
        if (platform::Distance(o->transform().position(), at) > 0.01f) continue;
        const platform::Vec3 to = glm::normalize(player->position() - at);
        facing = glm::dot(o->transform().forward(), to) > 0.99f;
      }
      EXPECT_TRUE(facing) << "a splash at the wreck turned toward the player";
    }
  }
  EXPECT_GE(sunk, 3) << "enough boats came to sink";
}

}  // namespace
