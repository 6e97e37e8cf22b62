// Cards that shrink to stay whole on the screen: about their pivot, as
// little as needed, never past the scale they were built with, and back
// when the screen grows again; a parent's pop (a tween of its scale) is
// taken as it stands.

#include <gtest/gtest.h>

#include "game/scenes/common/fit_on_screen.h"
#include "platform/engine/engine.h"
#include "platform/input/screen.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

namespace {

using platform::Vec2;

TEST(FitOnScreenTest, ShrinksAboutThePivotJustEnoughAndGrowsBack) {
  // One unit is one pixel (no reference resolution); margin 10.
  const struct {
    const char* name;
    Vec2 size, offset;
    float built;       // the card's scale as built
    float parentPop;   // its parent's scale
    int w, h;
    float want;        // the card's scale once fitted
  } cases[] = {
      {"fits as it is", {400, 300}, {0, 0}, 1, 1, 1000, 500, 1},
      {"too wide", {1200, 300}, {0, 0}, 1, 1, 1000, 500, 980.0f / 1200},
      {"too tall on a wide screen", {400, 600}, {0, 0}, 1, 1, 2100, 500, 480.0f / 600},
      {"off centre: the near edge decides", {600, 100}, {300, 0}, 1, 1, 1000, 500, 190.0f / 300},
      {"built at half its size, which fits", {1200, 600}, {0, 0}, 0.5f, 1, 1000, 500, 0.5f},
      {"built at half, still too wide", {2400, 600}, {0, 0}, 0.5f, 1, 1000, 500, 0.5f * 980 / 1200},
      {"in a parent popped to half", {1200, 300}, {0, 0}, 1, 0.5f, 1000, 500, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    platform::Screen::SetSize(c.w, c.h);
    platform::Engine engine;
    platform::GameObject& canvas = engine.CreateObject("Canvas");
    canvas.AddComponent<platform::Canvas>();
    platform::GameObject& parent = engine.CreateObject("Pop");
    parent.transform().SetParent(&canvas.transform(), false);
    parent.AddComponent<platform::RectTransform>().Stretch();
    parent.transform().SetLocalScale({c.parentPop, c.parentPop, 1});
    platform::GameObject& card = engine.CreateObject("Card");
    card.transform().SetParent(&parent.transform(), false);
    card.AddComponent<platform::RectTransform>().Place({0.5f, 0.5f}, c.size, c.offset);
    card.transform().SetLocalScale({c.built, c.built, 1});
    tarnfell::FitsOnScreen(card, 10);
    engine.Step(0.02f);
    EXPECT_NEAR(card.transform().localScale().x, c.want, 1e-5f);
    EXPECT_NEAR(card.transform().localScale().y, c.want, 1e-5f);
    // A screen with room to spare gives the built scale back.
    platform::Screen::SetSize(8000, 8000);
    engine.Step(0.02f);
    EXPECT_NEAR(card.transform().localScale().x, c.built, 1e-5f);
  }
  platform::Screen::SetSize(1280, 720);
}

}  // namespace
