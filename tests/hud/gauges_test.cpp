// The game screen's gauges: the coin counter, the gameplay overlay and the
// world-space life bar with its fades.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/hud/gauges/coin_display.h"
#include "game/hud/gauges/gameplay_ui.h"
#include "game/hud/gauges/world_space_life_bar.h"
#include "platform/render/camera.h"
#include "platform/settings/settings.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "tests/flow/flow_fixture.h"

namespace {

using platform::GameObject;
using tarnfell::GameManager;

class GaugesTest : public tests::FlowFixture {
 protected:
  ~GaugesTest() override { tarnfell::CoinDisplay::ResetStaticsForTests(); }

  platform::Text& MakeCoinDisplay() {
    platform::Text* out = nullptr;
    engine->CreateObject("Coins", [&](GameObject& o) {
      out = &o.AddComponent<platform::Text>();
      o.AddComponent<tarnfell::CoinDisplay>();
    });
    return *out;
  }

  tarnfell::WorldSpaceLifeBar& MakeBar(float timeToDeDisable, float disableSpeed) {
    GameObject& camera = engine->CreateObject("Camera");
    camera.SetTag("MainCamera");
    camera.transform().SetPosition({0, 2, -10});
    camera.AddComponent<platform::Camera>();
    tarnfell::WorldSpaceLifeBar* out = nullptr;
    engine->CreateObject("Bar", [&](GameObject& o) {
      o.transform().SetPosition({3, 2, 0});
      auto& canvas = o.AddComponent<platform::Canvas>();
      canvas.renderMode = platform::RenderMode::WorldSpace;
      auto& group = o.AddComponent<platform::CanvasGroup>();
      auto& fill = o.AddComponent<platform::Image>();
      fill.type = platform::Image::Type::Filled;
      auto& bar = o.AddComponent<tarnfell::WorldSpaceLifeBar>();
      bar.image = fill;
      bar.canvasGroup = group;
      bar.canvas = canvas;
      bar.timeToDeDisable = timeToDeDisable;
      bar.disableSpeed = disableSpeed;
      out = &bar;
    });
    return *out;
  }
};

// With no coins it reads "$ 0"; it follows the level flow's total, and a
// purchase tells it the new total at once.
TEST_F(GaugesTest, TheCoinCounterShowsTheStoredTotalThenFollowsIt) {
  for (int stored : {0, 250}) {
    SCOPED_TRACE(stored);
    platform::Settings().SetInt("Coin", stored);
    engine = std::make_unique<platform::Engine>();
    platform::Text& text = MakeCoinDisplay();
    EXPECT_EQ(text.text, "$ " + std::to_string(stored));
    GameManager::Coin(stored + 5);
    EXPECT_EQ(text.text, "$ " + std::to_string(stored + 5));
    tarnfell::CoinDisplay::instance->SetText(40);
    EXPECT_EQ(text.text, "$ 40");
  }
  // Disabled, it no longer listens.
  tarnfell::CoinDisplay::instance->SetEnabled(false);
  GameManager::Coin(999);
  EXPECT_EQ(tarnfell::CoinDisplay::instance->text->text, "$ 40");
}

// On the menu there is no level flow: a purchase tells the counter itself.
TEST_F(GaugesTest, TheCoinCounterShowsWhatAPurchaseLeaves) {
  platform::Settings().SetInt("Coin", 250);
  platform::Text& text = MakeCoinDisplay();
  tarnfell::UpgradeButton* button = nullptr;
  engine->CreateObject("Upgrade", [&](GameObject& o) {
    o.AddComponent<platform::Button>();
    button = &o.AddComponent<tarnfell::UpgradeButton>();
    button->cost = {100, 200, 300};
  });
  button->Upgrade();
  EXPECT_EQ(text.text, "$ 150");
}

TEST_F(GaugesTest, TheOverlayShowsAtTheStartAndHidesItsPartsAtTheEnd) {
  GameObject* shown = nullptr;
  platform::Handle<GameObject> reticle, counter;
  engine->CreateObject("Overlay", [&](GameObject& o) {
    GameObject& first = engine->CreateObject("Playing");
    first.transform().SetParent(&o.transform(), false);
    first.SetActive(false);
    shown = &first;
    reticle = engine->CreateObject("Reticle");
    counter = engine->CreateObject("Counter");
    o.AddComponent<tarnfell::GameplayUI>().toDisable = {reticle};
  });
  EXPECT_FALSE(shown->activeSelf());
  GameManager::OnStartGame.Raise();
  EXPECT_TRUE(shown->activeSelf());
  GameManager::OnEndGame.Raise();
  EXPECT_FALSE(reticle->activeSelf());
  EXPECT_TRUE(counter->activeSelf());
  EXPECT_TRUE(shown->activeSelf());
}

// Two hits a second apart with a stay of 2 s: the bar stays up until 2 s
// after the second.
TEST_F(GaugesTest, TheLifeBarStaysUpUntilItsTimeAfterTheLastSet) {
  tarnfell::WorldSpaceLifeBar& bar = MakeBar(2.0f, 0.1f);
  Run(1, 0.1f);
  EXPECT_EQ(bar.alpha(), 0.0f);
  bar.Set(0.8f);
  EXPECT_EQ(bar.image->fillAmount, 0.8f);
  Run(10, 0.1f);
  bar.Set(0.5f);
  const struct {
    int frames;
    float alpha;
  } steps[] = {{19, 1.0f}, {1, 0.0f}};
  for (const auto& s : steps) {
    Run(s.frames, 0.1f);
    EXPECT_EQ(bar.alpha(), s.alpha) << "at " << engine->time();
  }
  EXPECT_EQ(bar.image->fillAmount, 0.5f);
}

// The fades step per frame by disableSpeed at time scale 1, hold while the
// game is paused, then wait and fade out.
TEST_F(GaugesTest, TheLifeBarFadesStepPerFrameAndHoldWhenPaused) {
  tarnfell::WorldSpaceLifeBar& bar = MakeBar(1.0f, 0.25f);
  Run(1, 0.02f);
  bar.StartCoroutine(bar.FadeIn());
  EXPECT_TRUE(bar.isFadeIn);
  EXPECT_FLOAT_EQ(bar.alpha(), 0.25f);
  Run(1, 0.02f);
  EXPECT_FLOAT_EQ(bar.alpha(), 0.5f);
  engine->SetTimeScale(0);
  Run(5, 0.02f);
  EXPECT_FLOAT_EQ(bar.alpha(), 0.5f);
  engine->SetTimeScale(1);
  Run(2, 0.02f);
  EXPECT_FLOAT_EQ(bar.alpha(), 1.0f);
  // A second of game time up, then four frames down.
  Run(49, 0.02f);
  EXPECT_FLOAT_EQ(bar.alpha(), 1.0f);
  ASSERT_TRUE(RunUntil([&] { return bar.alpha() < 1.0f; }, 10, 0.02f));
  Run(4, 0.02f);
  EXPECT_EQ(bar.alpha(), 0.0f);
  EXPECT_EQ(bar.toSet, 0.0f);
}

// A shown bar faces the camera and follows it. A hidden one is left as it
// is, so it must be turned the moment it is shown, whether by Set or a fade,
// before any frame runs.
TEST_F(GaugesTest, TheLifeBarFacesTheCameraWhenShownAndWhileShown) {
  tarnfell::WorldSpaceLifeBar& bar = MakeBar(1.0f, 0.1f);
  platform::Transform& camera = engine->Find("Camera")->transform();
  const auto faces = [&] {
    const platform::Vec3 to = glm::normalize(camera.position() - bar.transform().position());
    return glm::dot(bar.transform().forward(), to) > 0.9999f;
  };
  Run(2, 0.02f);
  EXPECT_EQ(bar.canvas->worldCamera.get(), platform::Camera::main());
  const std::function<void()> shows[] = {[&] { bar.Set(0.5f); }, [&] { bar.StartCoroutine(bar.FadeIn()); }};
  const platform::Vec3 places[] = {{-8, 3, -6}, {9, 1, -4}};
  for (size_t i = 0; i < std::size(shows); ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(RunUntil([&] { return bar.alpha() == 0.0f; }, 400, 0.02f));
    camera.SetPosition(places[i]);
    Run(1, 0.02f);
    shows[i]();
    ASSERT_GT(bar.alpha(), 0.0f);
    EXPECT_TRUE(faces());
    camera.SetPosition(places[i] + platform::Vec3(4, 0, -2));
    Run(1, 0.02f);
    EXPECT_TRUE(faces());
  }
}

}  // namespace
