// A resized window: the pieces laid out by the screen's shape move between
// their portrait and landscape places, and keep a press effect's scale
// while the shape stays.

#include <gtest/gtest.h>

#include "game/scenes/common/aspect_layout.h"
#include "platform/engine/engine.h"
#include "platform/input/screen.h"
#include "platform/ui/rect_transform.h"

namespace {

TEST(AspectLayoutTest, FollowsTheScreenThroughResizes) {
  platform::Engine engine;
  platform::Screen::SetSize(540, 960);
  platform::GameObject& o = engine.CreateObject("Play");
  auto& rect = o.AddComponent<platform::RectTransform>();
  platform::RectLayout tall, wide;
  tall.anchoredPosition = {0, 100};
  wide.anchoredPosition = {-24, 40};
  tarnfell::Responsive(o, tall, wide, 0.8f);
  EXPECT_EQ(rect.layout.anchoredPosition, tall.anchoredPosition);
  EXPECT_EQ(o.transform().localScale().x, 1.0f);

  const struct {
    int w, h;
    platform::Vec2 at;
    float scale;
  } sizes[] = {{960, 540, wide.anchoredPosition, 0.8f}, {2100, 900, wide.anchoredPosition, 0.8f},
               {900, 2100, tall.anchoredPosition, 1.0f}, {1280, 720, wide.anchoredPosition, 0.8f}};
  for (const auto& s : sizes) {
    platform::Screen::SetSize(s.w, s.h);
    engine.Step(0.02f);
    EXPECT_EQ(rect.layout.anchoredPosition, s.at) << s.w << "x" << s.h;
    EXPECT_FLOAT_EQ(o.transform().localScale().x, s.scale) << s.w << "x" << s.h;
  }
  // A press effect scales the object meanwhile: the shape has not changed.
  o.transform().SetLocalScale({0.6f, 0.6f, 1});
  engine.Step(0.02f);
  EXPECT_FLOAT_EQ(o.transform().localScale().x, 0.6f);
  platform::Screen::SetSize(1280, 720);
}

}  // namespace
