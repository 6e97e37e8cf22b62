// The press effect: a button shrinks to three quarters while held and
// springs back for 1.5 times as long as the shrink ran.

#include <gtest/gtest.h>

#include "game/progression/tweening_button_scale_on_click.h"
#include "platform/engine/engine.h"
#include "platform/tween/tween.h"
#include "platform/ui/button.h"

namespace {

using tarnfell::tweening_components::TweeningButtonScaleOnClick;

class PressEffectTest : public ::testing::Test {
 protected:
  PressEffectTest() {
    platform::GameObject& o = engine.CreateObject("Button");
    o.transform().SetLocalScale({2, 2, 2});
    button = &o.AddComponent<platform::Button>();
    effect = &o.AddComponent<TweeningButtonScaleOnClick>();
    engine.Step(kDt);
  }
  float Scale() const { return button->transform().localScale().x; }
  // Seconds from now until no tween moves the button.
  float SecondsToSettle() {
    float t = 0;
    while (platform::Tweens::Count(button->gameObject()) > 0 && t < 5) {
      engine.Step(kDt);
      t += kDt;
    }
    return t;
  }
  static constexpr float kDt = 1.0f / 100.0f;
  platform::Engine engine;
  platform::Button* button;
  TweeningButtonScaleOnClick* effect;
};

TEST_F(PressEffectTest, AHoldPastTheShrinkSpringsBackForAboutThreeEighthsOfASecond) {
  button->PointerDown({0.5f, 0.5f});
  for (int i = 0; i < 40; ++i) engine.Step(kDt);
  EXPECT_FLOAT_EQ(Scale(), 2 * TweeningButtonScaleOnClick::kPressedScale);
  EXPECT_NEAR(effect->outterScaleForce, 0.25f, 0.011f);
  button->PointerUp({0.5f, 0.5f}, true);
  EXPECT_EQ(effect->outterScaleForce, 0.0f);
  EXPECT_NEAR(SecondsToSettle(), 0.375f, 0.03f);
  EXPECT_FLOAT_EQ(Scale(), 2.0f);
}

TEST_F(PressEffectTest, ATapReturnsAlmostAtOnce) {
  button->PointerDown({0.5f, 0.5f});
  engine.Step(kDt);
  button->PointerUp({0.5f, 0.5f}, true);
  EXPECT_LE(SecondsToSettle(), 3 * kDt);
  EXPECT_FLOAT_EQ(Scale(), 2.0f);
}

// A control that cannot be used does not react.
TEST_F(PressEffectTest, ADisabledButtonStaysStill) {
  button->interactable = false;
  button->PointerDown({0.5f, 0.5f});
  for (int i = 0; i < 10; ++i) engine.Step(kDt);
  EXPECT_FLOAT_EQ(Scale(), 2.0f);
}

}  // namespace
