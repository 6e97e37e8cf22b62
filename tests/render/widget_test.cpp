// Headless widgets: buttons, sliders, toggles, canvas groups and the
// animation controller, driven the way the pointer and game code drive them.

#include <gtest/gtest.h>

#include <vector>

#include "platform/anim/animator.h"
#include "platform/anim/curve.h"
#include "platform/engine/engine.h"
#include "platform/math/color.h"
#include "platform/render/post_process_volume.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"

namespace {

using namespace platform;

class WidgetTest : public ::testing::Test {
 protected:
  Engine engine;
  GameObject& canvas = MakeCanvas();
  GameObject& MakeCanvas() {
    auto& o = engine.CreateObject("Canvas");
    o.AddComponent<Canvas>();
    return o;
  }
  GameObject& Child(const char* name, GameObject& parent) {
    auto& o = engine.CreateObject(name);
    o.transform().SetParent(&parent.transform(), false);
    return o;
  }
};

TEST_F(WidgetTest, ButtonClicksOnlyWhenPressAndReleaseLandOnAnInteractableButton) {
  auto& b = Child("Button", canvas).AddComponent<Button>();
  int clicks = 0;
  b.onClick.Add(&clicks, [&] { ++clicks; });

  b.PointerDown({0.5f, 0.5f});
  EXPECT_TRUE(b.pressed());
  b.PointerUp({0.5f, 0.5f}, true);
  EXPECT_EQ(1, clicks);
  EXPECT_FALSE(b.pressed());

  b.PointerDown({0.5f, 0.5f});
  b.PointerUp({2, 2}, false);  // dragged off before release
  EXPECT_EQ(1, clicks);

  b.PointerUp({0.5f, 0.5f}, true);  // release with no press
  EXPECT_EQ(1, clicks);

  b.interactable = false;
  b.PointerDown({0.5f, 0.5f});
  b.PointerUp({0.5f, 0.5f}, true);
  EXPECT_FALSE(b.Click());
  EXPECT_EQ(1, clicks);
  EXPECT_EQ(b.colors.disabled, b.StateTint());
}

TEST_F(WidgetTest, CanvasGroupsNestAndGateInteraction) {
  auto& outer = Child("Outer", canvas);
  auto& inner = Child("Inner", outer);
  auto& leaf = Child("Leaf", inner);
  auto& b = leaf.AddComponent<Button>();
  auto& g1 = outer.AddComponent<CanvasGroup>();
  auto& g2 = inner.AddComponent<CanvasGroup>();
  g1.alpha = 0.5f;
  g2.alpha = 0.5f;
  EXPECT_FLOAT_EQ(0.25f, EffectiveGroupState(leaf).alpha);
  EXPECT_TRUE(b.IsInteractable());

  g1.interactable = false;
  EXPECT_FALSE(b.IsInteractable());
  g2.ignoreParentGroups = true;  // the inner group shields the leaf from the outer one
  EXPECT_TRUE(b.IsInteractable());
  EXPECT_FLOAT_EQ(0.5f, EffectiveGroupState(leaf).alpha);

  g2.blocksRaycasts = false;
  EXPECT_FALSE(EffectiveGroupState(leaf).blocksRaycasts);
  leaf.SetActive(false);
  EXPECT_FALSE(b.IsInteractable());
}

TEST_F(WidgetTest, SliderClampsRoundsAndNotifiesOnlyOnChange) {
  auto& o = Child("Slider", canvas);
  auto& s = o.AddComponent<Slider>();
  auto& fill = Child("Fill", o).AddComponent<RectTransform>();
  s.fillRect = fill;
  s.SetRange(0.5f, 3.0f);
  std::vector<float> seen;
  s.onValueChanged.Add(&seen, [&](float v) { seen.push_back(v); });

  s.SetValue(1.5f);
  s.SetValue(1.5f);   // unchanged: silent
  s.SetValue(10.0f);  // clamped
  s.SetValue(-4.0f);
  s.SetValueWithoutNotify(2.0f);
  EXPECT_EQ((std::vector<float>{1.5f, 3.0f, 0.5f}), seen);
  EXPECT_FLOAT_EQ(2.0f, s.value());
  EXPECT_FLOAT_EQ(0.6f, s.normalizedValue());
  EXPECT_FLOAT_EQ(0.6f, fill.layout.anchorMax.x);

  s.wholeNumbers = true;
  s.SetValue(2.4f);
  EXPECT_FLOAT_EQ(2.0f, s.value());

  // Pressing at three quarters of the track sets the value there.
  s.wholeNumbers = false;
  s.PointerDown({0.75f, 0.5f});
  EXPECT_FLOAT_EQ(0.5f + 0.75f * 2.5f, s.value());
  s.PointerDrag({0.0f, 0.5f});
  EXPECT_FLOAT_EQ(0.5f, s.value());
  s.PointerUp({0.0f, 0.5f}, true);
  s.PointerDrag({1.0f, 0.5f});  // not held any more
  EXPECT_FLOAT_EQ(0.5f, s.value());
}

TEST_F(WidgetTest, ToggleFlipsOnTapAndShowsItsCheckmark) {
  auto& o = Child("Toggle", canvas);
  auto& t = o.AddComponent<Toggle>();
  auto& check = Child("Check", o).AddComponent<Image>();
  t.graphic = check;
  std::vector<bool> seen;
  t.onValueChanged.Add(&seen, [&](bool v) { seen.push_back(v); });

  t.PointerDown({0.5f, 0.5f});
  t.PointerUp({0.5f, 0.5f}, true);
  EXPECT_FALSE(t.isOn());
  EXPECT_FALSE(check.enabled());
  t.SetIsOn(false);  // no change, no event
  t.SetIsOnWithoutNotify(true);
  EXPECT_TRUE(check.enabled());
  EXPECT_EQ((std::vector<bool>{false}), seen);
}

TEST(ImageFill, ClampsAndIgnoresFillOnSimpleImages) {
  Image img;
  img.fillAmount = 0.3f;
  EXPECT_FLOAT_EQ(1.0f, img.fill());
  img.type = Image::Type::Filled;
  for (auto [in, out] : {std::pair{0.3f, 0.3f}, {-1.0f, 0.0f}, {1.7f, 1.0f}}) {
    img.fillAmount = in;
    EXPECT_FLOAT_EQ(out, img.fill());
  }
}

TEST(ColorAndCurves, GradientAndCurveSampleBetweenKeys) {
  const Gradient g({{1.0f, Color(0, 0, 1)}, {0.0f, Color(1, 0, 0, 0)}});  // unsorted on purpose
  EXPECT_EQ(Color(1, 0, 0, 0), g.Evaluate(-1));
  EXPECT_EQ(Color(0, 0, 1), g.Evaluate(2));
  const Color mid = g.Evaluate(0.5f);
  EXPECT_FLOAT_EQ(0.5f, mid.r);
  EXPECT_FLOAT_EQ(0.5f, mid.a);
  EXPECT_EQ(Color::White(), Gradient().Evaluate(0.3f));

  const AnimationCurve c({{0, 0}, {0.5f, 1}, {1, 0}});
  EXPECT_FLOAT_EQ(0.5f, c.Evaluate(0.25f));
  EXPECT_FLOAT_EQ(1.0f, c.Evaluate(0.5f));
  EXPECT_FLOAT_EQ(0.0f, c.Evaluate(7));
  const AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
  EXPECT_FLOAT_EQ(0.5f, ease.Evaluate(0.5f));
  EXPECT_LT(ease.Evaluate(0.1f), 0.1f);
}

TEST(PostProcess, StrengthIsWeightTimesTintAlphaClamped) {
  PostProcessVolume v;
  v.tint = Color(1, 0, 0, 0.5f);
  for (auto [w, want] : {std::pair{0.0f, 0.0f}, {1.0f, 0.5f}, {0.5f, 0.25f}, {3.0f, 0.5f}, {-1.0f, 0.0f}}) {
    v.weight = w;
    EXPECT_FLOAT_EQ(want, v.strength()) << w;
  }
}

class AnimatorTest : public ::testing::Test {
 protected:
  Engine engine;
  Animator& anim = engine.CreateObject("Panel").AddComponent<Animator>();
};

TEST_F(AnimatorTest, ParametersAndTriggerRecord) {
  anim.SetFloat("ShootSpeed", 1.5f);
  anim.SetBool("Open", true);
  anim.SetInteger("Stage", 3);
  EXPECT_FLOAT_EQ(1.5f, anim.GetFloat("ShootSpeed"));
  EXPECT_FLOAT_EQ(0.0f, anim.GetFloat("Missing"));
  EXPECT_TRUE(anim.GetBool("Open"));
  EXPECT_EQ(3, anim.GetInteger("Stage"));

  anim.SetTrigger("Hide");
  anim.SetTrigger("Show");
  anim.SetTrigger("Hide");
  EXPECT_EQ((std::vector<std::string>{"Hide", "Show", "Hide"}), anim.triggerLog());
  EXPECT_EQ(2, anim.TriggerCount("Hide"));
  EXPECT_TRUE(anim.IsTriggerSet("Show"));
  anim.ResetTrigger("Show");
  EXPECT_FALSE(anim.IsTriggerSet("Show"));
  EXPECT_EQ(3u, anim.triggerLog().size());  // the record keeps what was set
}

// An animator set off at every shot lives for a whole level: its record
// keeps only the latest calls, while the counts stay exact.
TEST_F(AnimatorTest, TheTriggerRecordKeepsTheLatestCallsAndExactCounts) {
  const size_t n = Animator::kTriggerLogSize * 10 + 3;
  for (size_t i = 0; i < n; ++i) anim.SetTrigger(i % 2 ? "Shoot" : "Reload");
  anim.SetTrigger("Hide");
  ASSERT_EQ(Animator::kTriggerLogSize, anim.triggerLog().size());
  EXPECT_EQ("Hide", anim.triggerLog().back());
  EXPECT_EQ(n % 2 ? "Reload" : "Shoot", anim.triggerLog()[anim.triggerLog().size() - 2]);
  EXPECT_EQ(static_cast<int>(n / 2), anim.TriggerCount("Shoot"));
  EXPECT_EQ(static_cast<int>(n - n / 2), anim.TriggerCount("Reload"));
  EXPECT_EQ(1, anim.TriggerCount("Hide"));
  anim.ClearTriggerLog();
  EXPECT_TRUE(anim.triggerLog().empty());
  EXPECT_EQ(0, anim.TriggerCount("Shoot"));
  EXPECT_TRUE(anim.IsTriggerSet("Shoot"));  // the parameter itself is not the record
}

TEST_F(AnimatorTest, TriggersDriveStatesOnePerFrameAndAreConsumed) {
  anim.AddState("Hidden");
  anim.AddTriggerTransition("Hidden", "Shown", "Show");
  anim.AddTriggerTransition("Shown", "Hidden", "Hide");
  Animator::Transition back;
  back.from = "Shown";
  back.to = "Done";
  back.exitTime = 0.5f;
  anim.AddTransition(back);
  std::vector<std::string> entered;
  anim.stateEntered.Add(&entered, [&](const std::string& s) { entered.push_back(s); });

  EXPECT_EQ("Hidden", anim.currentState());
  anim.SetTrigger("Show");
  anim.SetTrigger("Hide");
  engine.Step(0.1f);
  EXPECT_EQ("Shown", anim.currentState());
  EXPECT_FALSE(anim.IsTriggerSet("Show"));
  EXPECT_TRUE(anim.IsTriggerSet("Hide"));  // waits for its own transition
  engine.Step(0.1f);
  EXPECT_EQ("Hidden", anim.currentState());
  EXPECT_FALSE(anim.IsTriggerSet("Hide"));

  anim.SetTrigger("Show");
  engine.Step(0.1f);
  for (int i = 0; i < 5; ++i) engine.Step(0.1f);
  EXPECT_EQ("Done", anim.currentState());
  EXPECT_EQ((std::vector<std::string>{"Shown", "Hidden", "Shown", "Done"}), entered);
}

// The controller knows its state by place and keeps where it found each
// parameter, so every way of entering a state (a jump, a new state, a
// transition added while a state is entered) must move the place along with
// the name, and a parameter first set after it was looked for must count.
TEST_F(AnimatorTest, EveryWayInKeepsTheCurrentStateAndLateParametersCount) {
  anim.AddState("Idle");
  Animator::Transition alarm;  // from any state
  alarm.to = "Alarm";
  alarm.conditions.push_back({Animator::Condition::Kind::BoolTrue, "Danger", 0});
  anim.AddTransition(alarm);
  anim.AddTriggerTransition("Alarm", "Idle", "Calm");
  anim.stateEntered.Add(&anim, [&](const std::string& s) {
    if (s == "Late") anim.AddTriggerTransition("Late", "Idle", "Calm");
  });

  engine.Step(0.1f);  // no "Danger" yet
  EXPECT_EQ("Idle", anim.currentState());
  anim.SetBool("Danger", true);
  engine.Step(0.1f);
  EXPECT_EQ("Alarm", anim.currentState());
  engine.Step(0.1f);  // "any state" does not re-enter the state it leads to
  EXPECT_EQ("Alarm", anim.currentState());

  anim.SetBool("Danger", false);
  anim.Play("Late");  // a state the controller had not heard of
  anim.SetTrigger("Calm");
  engine.Step(0.1f);
  EXPECT_EQ("Idle", anim.currentState());

  anim.Play("Alarm");
  anim.SetTrigger("Calm");
  engine.Step(0.1f);
  EXPECT_EQ("Idle", anim.currentState());
  anim.SetBool("Danger", true);
  engine.Step(0.1f);
  EXPECT_EQ("Alarm", anim.currentState());
}

}  // namespace
