// Ending tweens from outside: completing or killing every tween of an
// object, targets destroyed mid-tween, callbacks that make and end tweens,
// and the service's own life.

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/ui/image.h"
#include "tests/platform/tween/tween_fixture.h"

namespace tests {
namespace {

using platform::Color;
using platform::Ease;
using platform::GameObject;
using platform::LoopType;
using platform::Tween;
using platform::Vec3;
namespace Tweens = platform::Tweens;

class TweenLifetimeTest : public TweenFixture {
 protected:
  // A missile-like object with a move, a turn, a looping scale, a sequence
  // holding one of its tweens, and a bystander with a tween of its own.
  struct Flight {
    GameObject* missile;
    GameObject* bystander;
    std::vector<std::string> completed;
  };
  void Launch(Flight& f) {
    f.missile = &Make("missile");
    f.bystander = &Make("bystander");
    platform::Transform& t = f.missile->transform();
    Tweens::Move(t, {0, 0, 30}, 3).SetEase(Ease::Linear).OnComplete([&f] { f.completed.push_back("move"); });
    Tweens::Rotate(t, {10, 90, 0}, 1).OnComplete([&f] { f.completed.push_back("rotate"); });
    Tweens::Scale(t, 2.0f, 0.5f).SetLoops(-1, LoopType::PingPong).OnComplete([&f] {
      f.completed.push_back("scale");
    });
    platform::Sequence s = Tweens::NewSequence();
    s.Append(Tweens::MoveY(t, 5, 1).OnComplete([&f] { f.completed.push_back("member"); }));
    s.OnComplete([&f] { f.completed.push_back("sequence"); });
    Tweens::MoveX(f.bystander->transform(), 9, 1);
  }
};

TEST_F(TweenLifetimeTest, CompleteJumpsEveryTweenOfAnObjectToItsEndOnce) {
  Flight f;
  Launch(f);
  Run(25);
  EXPECT_EQ(Tweens::Count(*f.missile), 4);
  EXPECT_EQ(Tweens::Complete(f.missile->transform()), 4);
  platform::Transform& t = f.missile->transform();
  ExpectNear(t.position(), {0, 5, 30});
  EXPECT_LT(platform::Angle(t.rotation(), platform::Euler(10, 90, 0)), 0.01f);
  ExpectNear(t.localScale(), {2, 2, 2});  // an endless loop ends at the end of a pass
  std::vector<std::string> sorted = f.completed;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, (std::vector<std::string>{"member", "move", "rotate", "scale", "sequence"}));
  EXPECT_EQ(Tweens::Count(*f.missile), 0);
  EXPECT_EQ(Tweens::Complete(*f.missile), 0);
  Run(200);
  EXPECT_EQ(f.completed.size(), 5u);
  ExpectNear(t.position(), {0, 5, 30});
  // The bystander was left alone.
  EXPECT_FLOAT_EQ(f.bystander->transform().position().x, 9);
}

TEST_F(TweenLifetimeTest, KillStopsEveryTweenOfAnObjectWhereItIs) {
  Flight f;
  Launch(f);
  Run(25);
  const Vec3 where = f.missile->transform().position();
  const Vec3 scale = f.missile->transform().localScale();
  EXPECT_EQ(Tweens::Kill(*f.missile), 4);
  Run(200);
  EXPECT_TRUE(f.completed.empty());
  ExpectNear(f.missile->transform().position(), where);
  ExpectNear(f.missile->transform().localScale(), scale);
  EXPECT_FLOAT_EQ(f.bystander->transform().position().x, 9);
}

TEST_F(TweenLifetimeTest, CompletionCallbacksMayCompleteAgainWithoutRunningTwice) {
  GameObject& o = Make();
  int a = 0, b = 0;
  Tweens::MoveX(o.transform(), 1, 1).OnComplete([&] {
    ++a;
    Tweens::Complete(o);  // re-entered from a completion
  });
  Tweens::MoveY(o.transform(), 1, 1).OnComplete([&] { ++b; });
  EXPECT_EQ(Tweens::Complete(o), 2);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 1);
  ExpectNear(o.transform().position(), {1, 1, 0});
}

TEST_F(TweenLifetimeTest, ADestroyedTargetEndsItsTweensQuietly) {
  GameObject& keep = Make("keep");
  // Each case destroys a different kind of target halfway through.
  const struct {
    const char* name;
    bool destroyComponent;
  } cases[] = {{"object", false}, {"component", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject& doomed = Make("doomed");
    auto& image = doomed.AddComponent<platform::Image>();
    int calls = 0;
    const Tween move = Tweens::Move(doomed.transform(), {5, 5, 5}, 1).OnUpdate([&] { ++calls; }).OnComplete([&] {
      ++calls;
    });
    const Tween tint = Tweens::Tint(image, Color(1, 0, 0, 1), 1).OnUpdate([&] { ++calls; });
    float weight = 0;
    Tweens::To(image, [&] { return weight; }, [&](float w) { weight = w; }, 1, 1);
    platform::Sequence s = Tweens::NewSequence();
    s.Append(Tweens::MoveX(keep.transform(), 3, 1).SetEase(Ease::Linear)).Join(Tweens::Fade(image, 0, 1));
    Run(25);
    if (c.destroyComponent)
      engine.Destroy(image);
    else
      engine.Destroy(doomed);
    Run(1);  // destroyed and freed at the end of this frame; never touched after
    calls = 0;
    const float weightBefore = weight;
    Run(50);
    // When only the image goes, the move plays on: 24 more frames and its end.
    EXPECT_EQ(calls, c.destroyComponent ? 25 : 0);
    EXPECT_FLOAT_EQ(weight, weightBefore);
    EXPECT_FALSE(tint.active());
    EXPECT_EQ(move.active(), false);
    // The sequence's other member played on.
    EXPECT_FLOAT_EQ(keep.transform().position().x, 3);
    EXPECT_FALSE(s.active());
    if (c.destroyComponent) engine.Destroy(doomed);
    Run(1);
    keep.transform().SetPosition({0, 0, 0});
  }
  EXPECT_EQ(Tweens::RunningCount(), 0);
}

TEST_F(TweenLifetimeTest, ATargetDestroyedBeforeItsTweenBeginsIsNeverRead) {
  auto material = platform::MakeMaterial(Color::White());
  GameObject& o = Make();
  int calls = 0;
  Tweens::Scale(o.transform(), 3.0f, 0.5f).SetDelay(0.2f).OnComplete([&] { ++calls; });
  Tweens::Tint(material, Color::Black(), 0.5f).OnComplete([&] { ++calls; });
  engine.DestroyImmediate(o);
  material.reset();
  Run(60);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(Tweens::RunningCount(), 0);
}

TEST_F(TweenLifetimeTest, ALinkedOwnerEndsTheTweenWhenItGoes) {
  GameObject& camera = Make("camera");
  GameObject& player = Make("player");
  int calls = 0;
  // The callback reaches into the player: the tween must not outlive it.
  const Tween turn = Tweens::Rotate(camera.transform(), {0, 90, 0}, 1)
                         .SetLink(player)
                         .OnComplete([&] { ++calls; })
                         .OnUpdate([&] { ++calls; });
  platform::Sequence seq = Tweens::NewSequence();
  seq.Append(Tweens::MoveX(camera.transform(), 2, 1));
  seq.SetLink(player);
  Run(10);
  const platform::Quat where = camera.transform().rotation();
  calls = 0;
  engine.Destroy(player);
  Run(60);
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(turn.active());
  EXPECT_FALSE(seq.active());
  EXPECT_EQ(camera.transform().rotation(), where);
  EXPECT_LT(camera.transform().position().x, 2);
  EXPECT_EQ(Tweens::Count(camera.transform()), 0);
}

TEST_F(TweenLifetimeTest, TheFirstTweenMadeInsideAnotherSystemsFrameStepKeepsTime) {
  // Pointer presses arrive in the input system's FrameBegin, before the
  // tween service's in the same step, and may be what makes the service.
  struct Presser : platform::EngineSystem {
    platform::Transform* button = nullptr;
    uint64_t pressAt = 0, doneAt = 0;
    platform::Engine* engine = nullptr;
    void FrameBegin() override {
      if (engine->frameCount() != pressAt) return;
      Tweens::Scale(*button, 0.75f, 0.1f).SetUnscaled().OnComplete([this] { doneAt = engine->frameCount(); });
    }
  } presser;
  GameObject& button = Make("button");
  presser.button = &button.transform();
  presser.engine = &engine;
  presser.pressAt = engine.frameCount() + 3;
  engine.AddSystem(&presser);
  Run(20);
  engine.RemoveSystem(&presser);
  EXPECT_EQ(presser.doneAt, presser.pressAt + 5);
}

TEST_F(TweenLifetimeTest, CallbacksMayMakeAndEndTweensMidFrame) {
  GameObject& a = Make("a");
  GameObject& b = Make("b");
  std::vector<std::string> trace;
  Tween chained;
  Tweens::MoveX(a.transform(), 1, 0.1f).SetEase(Ease::Linear).OnComplete([&] {
    trace.push_back("a done at " + std::to_string(engine.frameCount()));
    Tweens::Kill(b);
    // Made inside the frame's tween step: it first moves in the next frame.
    chained = Tweens::MoveX(a.transform(), 0, 0.1f).SetEase(Ease::Linear).OnComplete([&] {
      trace.push_back("back at " + std::to_string(engine.frameCount()));
    });
  });
  // Many tweens of b, all killed from a's completion in the same step.
  for (int i = 0; i < 100; ++i) Tweens::MoveZ(b.transform(), 1, 1).OnComplete([&] { trace.push_back("b"); });
  const uint64_t f0 = engine.frameCount();
  Run(5);
  EXPECT_FLOAT_EQ(a.transform().position().x, 1);
  EXPECT_TRUE(chained.active());
  Run(1);
  EXPECT_NEAR(a.transform().position().x, 0.8f, 1e-4);
  Run(4);
  EXPECT_EQ(trace, (std::vector<std::string>{"a done at " + std::to_string(f0 + 5),
                                             "back at " + std::to_string(f0 + 10)}));
}

TEST_F(TweenLifetimeTest, AThrowingCallbackIsLoggedAndTheFrameGoesOn) {
  GameObject& o = Make();
  int after = 0;
  Tweens::MoveX(o.transform(), 1, 0.02f).OnComplete([] { throw std::runtime_error("boom"); });
  Tweens::To(o, [] { return 0.0f; }, [](float) { throw std::runtime_error("bad setter"); }, 1, 1);
  Tweens::MoveY(o.transform(), 1, 0.02f).OnComplete([&] { ++after; });
  Run(2);
  EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "boom"));
  EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "bad setter"));
  EXPECT_EQ(after, 1);
  EXPECT_EQ(Tweens::RunningCount(), 0);  // the failing setter ended its tween
}

TEST_F(TweenLifetimeTest, DestroyingTheServiceFromItsOwnCallbackIsSafe) {
  GameObject& o = Make();
  Tweens::MoveX(o.transform(), 1, 0.02f).OnComplete([&] { engine.DestroyImmediate(*engine.Find("Tweens")); });
  Tweens::MoveY(o.transform(), 1, 0.04f);
  Run(2);
  // A new service takes over; the old one's tweens went with it.
  EXPECT_EQ(Tweens::RunningCount(), 0);
  EXPECT_LT(o.transform().position().y, 1);
  Tweens::MoveZ(o.transform(), 1, 0.02f);
  Run(1);
  EXPECT_FLOAT_EQ(o.transform().position().z, 1);
}

TEST_F(TweenLifetimeTest, TheServiceSurvivesSceneLoadsAndDiesWithItsEngine) {
  engine.RegisterScene("Next", [](platform::Engine& e) { e.CreateObject("floor"); });
  GameObject& kept = Make("kept");
  engine.DontDestroyOnLoad(kept);
  GameObject& gone = Make("gone");
  const Tween survives = Tweens::MoveX(kept.transform(), 1, 1);
  const Tween ends = Tweens::MoveX(gone.transform(), 1, 1);
  engine.LoadScene("Next");
  Run(1);
  EXPECT_TRUE(survives.active());
  EXPECT_FALSE(ends.active());
  {
    // A second engine gets a service of its own; the first one's handles
    // mean nothing there.
    platform::Engine other;
    GameObject& o = other.CreateObject("o");
    EXPECT_FALSE(survives.active());
    const Tween t = Tweens::MoveX(o.transform(), 2, 0.02f);
    other.Step(0.02f);
    EXPECT_FLOAT_EQ(o.transform().position().x, 2);
    EXPECT_FALSE(t.active());
  }
  EXPECT_TRUE(survives.active());
  Run(50);
  EXPECT_FLOAT_EQ(kept.transform().position().x, 1);
}

}  // namespace
}  // namespace tests
