// Anchor layout, canvas scaling and nested scale, checked against hand-worked
// rectangles.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "platform/engine/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_input.h"
#include "platform/ui/ui_tree.h"

namespace {

using platform::Rect;
using platform::RectLayout;
using platform::Vec2;

// Compares the four fields to within 1e-3. The checks do not stop the test, and a failure is
// reported at these lines rather than at the call, so a SCOPED_TRACE around the call is what tells
// which case failed.
void ExpectRect(const Rect& want, const Rect& got) {
  EXPECT_NEAR(want.x, got.x, 1e-3f);
  EXPECT_NEAR(want.y, got.y, 1e-3f);
  EXPECT_NEAR(want.width, got.width, 1e-3f);
  EXPECT_NEAR(want.height, got.height, 1e-3f);
}

TEST(LayoutRect, AnchorCases) {
  const Rect parent{0, 0, 800, 600};
  struct Case {
    const char* name;
    RectLayout layout;
    Rect want;
  };
  // The layout fields run: lower anchor, upper anchor, pivot, position, size delta. The size is
  // the span between the anchors plus the delta; the pivot sits at its own fraction between the
  // anchors, moved by the position. For the top-right case (800, 600) moved by (-10, -20) is (790,
  // 580), and as the pivot is the rectangle's own top-right, its origin is (790 - 100, 580 - 50) =
  // (690, 530). The stretched case is 800 - 40 = 760 wide and starts at 400 - 380 = 20.
  const Case cases[] = {
      {"centred fixed size", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}},
       {350, 275, 100, 50}},
      {"top-right corner, pivot at its corner, inset",
       {{1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}}, {690, 530, 100, 50}},
      {"stretched with margins", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -20}},
       {20, 10, 760, 580}},
      {"bottom bar stretched horizontally", {{0, 0}, {1, 0}, {0.5f, 0}, {0, 5}, {0, 80}},
       {0, 5, 800, 80}},
      {"left pivot offset", {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {30, 0}, {200, 100}},
       {30, 250, 200, 100}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectRect(c.want, platform::LayoutRect(parent, c.layout));
  }
}

TEST(LayoutRect, StretchedAnchorsFollowAspectWhileFixedOnesKeepSize) {
  // With no size delta the size comes from the anchors alone: half the parent on each axis.
  const RectLayout stretched{{0.25f, 0.25f}, {0.75f, 0.75f}, {0.5f, 0.5f}, {0, 0}, {0, 0}};
  // Both anchors on one point span nothing, so the size is the delta whatever the parent. With the
  // pivot on that corner too, a parent 2400 wide puts the left edge at 2400 - 64 = 2336.
  const RectLayout fixed{{1, 0}, {1, 0}, {1, 0}, {0, 0}, {64, 64}};
  for (Vec2 size : {Vec2(1280, 720), Vec2(720, 1280), Vec2(2400, 1080)}) {
    const Rect parent{0, 0, size.x, size.y};
    ExpectRect({size.x * 0.25f, size.y * 0.25f, size.x * 0.5f, size.y * 0.5f},
               platform::LayoutRect(parent, stretched));
    // Stays glued to the bottom-right corner at its own size.
    ExpectRect({size.x - 64, 0, 64, 64}, platform::LayoutRect(parent, fixed));
  }
}

TEST(CanvasScale, MatchBlendsWidthAndHeightInLogSpace) {
  platform::Canvas canvas;
  canvas.referenceResolution = {1280, 720};
  struct Case {
    Vec2 screen;
    float match, want;
  };
  // The width and height ratios to the reference are blended as logarithms. At 640 x 1440 they are
  // 0.5 and 2, whose base-2 logarithms -1 and 1 cancel out to a scale of 1; a plain mean would
  // give 1.25. A match of 0 takes the width alone, 1 the height alone.
  const Case cases[] = {
      {{2560, 1440}, 0.5f, 2.0f},
      {{2560, 720}, 0.0f, 2.0f},
      {{2560, 720}, 1.0f, 1.0f},
      {{2560, 720}, 0.5f, 1.41421356f},  // geometric mean of 2 and 1
      {{640, 1440}, 0.5f, 1.0f},
  };
  for (const Case& c : cases) {
    canvas.matchWidthOrHeight = c.match;
    EXPECT_NEAR(c.want, canvas.ScaleFactor(c.screen), 1e-4f) << c.screen.x << "x" << c.screen.y;
  }
  // A zero reference leaves no ratio to take, so the scale has to fall back to 1.
  canvas.referenceResolution = {0, 0};
  EXPECT_FLOAT_EQ(1.0f, canvas.ScaleFactor({333, 777}));
}

// Expanding keeps the whole reference on the screen, whatever the match.
TEST(CanvasScale, ExpandFitsTheWholeReference) {
  platform::Canvas canvas;
  canvas.referenceResolution = {1920, 1080};
  canvas.screenMatch = platform::ScreenMatch::Expand;
  canvas.matchWidthOrHeight = 1;
  struct Case {
    Vec2 screen;
    float want;
  };
  const Case cases[] = {
      {{1920, 1080}, 1.0f},
      {{540, 960}, 0.28125f},   // by the width: 1920 x 3413 units
      {{2560, 1080}, 1.0f},     // by the height: 2560 x 1080 units
      {{800, 600}, 0.416667f},  // by the width: 1920 x 1440 units
  };
  for (const Case& c : cases) {
    const float s = canvas.ScaleFactor(c.screen);
    EXPECT_NEAR(c.want, s, 1e-4f) << c.screen.x << "x" << c.screen.y;
    EXPECT_GE(c.screen.x / s, 1920 - 0.01f);
    EXPECT_GE(c.screen.y / s, 1080 - 0.01f);
  }
}

class PlacementTest : public ::testing::Test {
 protected:
  // gtest builds a new fixture for each test, so objects made in one test cannot turn up in
  // another's hit test or UI tree.
  platform::Engine engine;
  // A null parent leaves the object at the root, outside the canvases of the test. The reference
  // comes from the fixture's engine and must not outlive it.
  platform::GameObject& Ui(const char* name, platform::GameObject* parent, RectLayout layout) {
    auto& o = engine.CreateObject(name);
    o.AddComponent<platform::RectTransform>().layout = layout;
    if (parent) o.transform().SetParent(&parent->transform(), false);
    return o;
  }
};

TEST_F(PlacementTest, ScreenCanvasScalesAndNestsChildren) {
  auto& root = engine.CreateObject("Canvas");
  auto& canvas = root.AddComponent<platform::Canvas>();
  // Half of 1280 x 720 on both axes, so the scale is 2 however width and height are blended.
  canvas.referenceResolution = {640, 360};
  // A panel in the top-left quarter, and a button centred in it.
  auto& panel = Ui("Panel", &root, {{0, 0.5f}, {0.5f, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
  auto& button = Ui("Button", &panel, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 40}});

  platform::UiPlacement p;
  ASSERT_TRUE(platform::ResolvePlacement(button, {1280, 720}, p));
  EXPECT_EQ(&canvas, p.canvas);
  // Scale 2: panel is (0, 360)-(640, 720); the button 200 x 80 at its centre.
  ExpectRect({220, 500, 200, 80}, p.rect);
  EXPECT_EQ(Vec2(2, 2), p.scale);

  // Scaling the panel by 0.5 about its centre shrinks the button with it.
  panel.transform().SetLocalScale({0.5f, 0.5f, 1});
  // The button's centre, (320, 540), is also the panel's pivot, so it stays put. The canvas scale
  // of 2 times the panel's 0.5 is 1, which makes 100 x 40 units as many pixels.
  ASSERT_TRUE(platform::ResolvePlacement(button, {1280, 720}, p));
  ExpectRect({270, 520, 100, 40}, p.rect);
  EXPECT_EQ(Vec2(1, 1), p.scale);  // text inside draws at its font size again

  // The same layout on a portrait screen keeps the button in the panel's centre.
  panel.transform().SetLocalScale({1, 1, 1});
  // Here the ratios differ, 720 / 640 = 1.125 against 1280 / 360 = 3.56, so the scale hangs on a
  // blend this test does not set. It therefore compares centres rather than fixed numbers.
  ASSERT_TRUE(platform::ResolvePlacement(button, {720, 1280}, p));
  ASSERT_TRUE(platform::ResolvePlacement(panel, {720, 1280}, p));
  // Copied out because the next call writes its result over p.
  const Vec2 panelCentre = p.rect.center();
  ASSERT_TRUE(platform::ResolvePlacement(button, {720, 1280}, p));
  EXPECT_NEAR(panelCentre.x, p.rect.center().x, 1e-3f);
  EXPECT_NEAR(panelCentre.y, p.rect.center().y, 1e-3f);
}

TEST_F(PlacementTest, PulseScaleAboutPivotKeepsCentre) {
  auto& root = engine.CreateObject("Canvas");
  root.AddComponent<platform::Canvas>();
  auto& line = Ui("Line", &root, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 100}, {300, 60}});
  platform::UiPlacement a, b;
  ASSERT_TRUE(platform::ResolvePlacement(line, {800, 600}, a));
  line.transform().SetLocalScale({1.2f, 1.2f, 1.2f});
  ASSERT_TRUE(platform::ResolvePlacement(line, {800, 600}, b));
  EXPECT_NEAR(a.rect.center().x, b.rect.center().x, 1e-3f);
  EXPECT_NEAR(a.rect.center().y, b.rect.center().y, 1e-3f);
  // 300 x 1.2, with the canvas itself at scale 1. The extra 60 splits into 30 on each side of the
  // pivot, which keeps the centre at (400, 400).
  EXPECT_NEAR(360, b.rect.width, 1e-3f);
  EXPECT_NEAR(1.2f, b.scale.y, 1e-6f);
}

TEST_F(PlacementTest, ATurnedParentTurnsItsChildrenAboutItsPivotAndHitsFollow) {
  auto& root = engine.CreateObject("Canvas");
  root.AddComponent<platform::Canvas>();
  // A 200 x 200 panel centred on an 800 x 600 screen, a 40 x 40 knob at its
  // right edge's middle.
  auto& panel = Ui("Panel", &root, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 200}});
  auto& knob = Ui("Knob", &panel, {{1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {0, 0}, {40, 40}});
  // The knob is the only graphic in the scene. The panel has no image, so a point that misses the
  // knob must hit nothing at all.
  knob.AddComponent<platform::Image>();
  // The knob's centre lies 80 to the right of the panel's pivot at (400, 300). Positive angles
  // turn counter-clockwise with y upwards: at 90 degrees the offset (80, 0) becomes (0, 80), hence
  // (400, 380).
  const struct {
    float degrees;
    Vec2 knobCentre;  // on the screen
  } cases[] = {{0, {480, 300}}, {90, {400, 380}}, {180, {320, 300}}, {-90, {400, 220}}, {360, {480, 300}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.degrees);
    panel.transform().SetLocalEulerAngles({0, 0, c.degrees});
    platform::UiPlacement p;
    ASSERT_TRUE(platform::ResolvePlacement(knob, {800, 600}, p));
    ExpectRect({460, 280, 40, 40}, p.rect);  // laid out as if not turned
    const Vec2 drawn = p.turn.Apply(p.rect.center());
    EXPECT_NEAR(drawn.x, c.knobCentre.x, 1e-2f);
    EXPECT_NEAR(drawn.y, c.knobCentre.y, 1e-2f);
    EXPECT_EQ(platform::HitTestUi(engine, c.knobCentre, {800, 600}).graphic, knob.GetComponent<platform::Image>());
    // The remainder brings a whole turn to 0, so 360 counts as unturned just as 0 does. At the
    // other angles the knob has left (480, 300), and a hit there would mean the pointer was tested
    // against the unturned rectangle.
    const bool stillThere = std::abs(std::remainder(c.degrees, 360.0f)) < 1e-3f;
    EXPECT_EQ(platform::HitTestUi(engine, {480, 300}, {800, 600}).graphic != nullptr, stillThere);
  }
  // Turns inside turns add up, each about its own pivot: the knob turned
  // back about its right edge's middle, then the panel's quarter turn, leave
  // it upright and moved.
  panel.transform().SetLocalEulerAngles({0, 0, 90});
  knob.transform().SetLocalEulerAngles({0, 0, -90});
  platform::UiPlacement p;
  ASSERT_TRUE(platform::ResolvePlacement(knob, {800, 600}, p));
  EXPECT_NEAR(p.turn.degrees, 0.0f, 1e-3f);
  // The corner starts at (460, 280). The knob's -90 about (500, 300) takes it to (480, 340), then
  // the panel's 90 about (400, 300) takes it to (360, 380). Turning in the other order about the
  // same points would land elsewhere.
  const Vec2 corner = p.turn.Apply(p.rect.min());
  EXPECT_NEAR(corner.x, 360, 1e-2f);
  EXPECT_NEAR(corner.y, 380, 1e-2f);
}

TEST_F(PlacementTest, WorldCanvasUsesItsOwnSizeAndNoCanvasFails) {
  auto& root = engine.CreateObject("Bar");
  auto& canvas = root.AddComponent<platform::Canvas>();
  canvas.renderMode = platform::RenderMode::WorldSpace;
  root.AddComponent<platform::RectTransform>().layout.sizeDelta = {2, 0.25f};
  auto& fill = Ui("Fill", &root, {{0, 0}, {0.5f, 1}, {0, 0.5f}, {0, 0}, {0, 0}});
  platform::UiPlacement p;
  ASSERT_TRUE(platform::ResolvePlacement(fill, {1280, 720}, p));
  // A world canvas is laid out about its own origin, here from (-1, -0.125) to (1, 0.125), and the
  // screen size passed in has no say. The anchors give the fill the left half, x from -1 to 0.
  ExpectRect({-1, -0.125f, 1, 0.25f}, p.rect);

  auto& loose = engine.CreateObject("Loose");
  // With no canvas above it an object has nothing to be laid out in. The result is false, so
  // callers must check it before they read the placement.
  EXPECT_FALSE(platform::ResolvePlacement(loose, {1280, 720}, p));
}

// The UI tree works placements out on its way down; each must be the one
// the object resolves to alone, bit for bit: through turned and scaled
// levels, a level without a rectangle, a nested canvas and a world canvas.
TEST_F(PlacementTest, TheTreeGivesEachItemTheObjectsOwnPlacement) {
  auto& screen = engine.CreateObject("Screen");
  screen.AddComponent<platform::Canvas>().referenceResolution = {640, 360};
  // Uneven fractions, scales and angles leave rounding in the results, so sums done in a different
  // order can show up in the last bits.
  auto& panel = Ui("Panel", &screen, {{0.1f, 0.2f}, {0.7f, 0.9f}, {0.3f, 0.6f}, {5, -7}, {11, 13}});
  panel.transform().SetLocalEulerAngles({0, 0, 33});
  panel.transform().SetLocalScale({0.7f, 1.3f, 1});
  auto& bare = engine.CreateObject("Bare");  // no rectangle: fills its parent
  bare.transform().SetParent(&panel.transform(), false);
  auto& knob = Ui("Knob", &bare, {{1, 0.5f}, {1, 0.5f}, {0.2f, 0.8f}, {-3, 2}, {40, 30}});
  knob.transform().SetLocalEulerAngles({0, 0, -71});
  knob.transform().SetLocalScale({1.1f, 0.9f, 1});
  auto& nested = Ui("Nested", &knob, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
  nested.AddComponent<platform::Canvas>().sortingOrder = 2;
  auto& inner = Ui("Inner", &nested, {{0.25f, 0.25f}, {0.75f, 0.5f}, {0.5f, 0.5f}, {1, 1}, {2, 3}});
  auto& world = engine.CreateObject("World");
  world.AddComponent<platform::Canvas>().renderMode = platform::RenderMode::WorldSpace;
  world.AddComponent<platform::RectTransform>().layout.sizeDelta = {2, 0.25f};
  auto& fill = Ui("Fill", &world, {{0, 0}, {0.6f, 1}, {0, 0.5f}, {0.1f, 0}, {0, 0}});
  fill.transform().SetLocalEulerAngles({0, 0, 12});
  // The tree lists graphics, so each of the eight objects needs an image to appear in it,
  // including the one without a rectangle.
  for (auto* o : {&screen, &panel, &bare, &knob, &nested, &inner, &world, &fill}) o->AddComponent<platform::Image>();

  const platform::UiTree tree = platform::CollectUi(engine, {1280, 720});
  ASSERT_EQ(tree.screen.size() + tree.world.size(), 8u);
  for (const auto* list : {&tree.screen, &tree.world})
    for (const platform::UiItem& item : *list) {
      SCOPED_TRACE(item.graphic->gameObject().name());
      platform::UiPlacement p;
      ASSERT_TRUE(platform::ResolvePlacement(item.graphic->gameObject(), {1280, 720}, p));
      EXPECT_EQ(p.canvas, item.canvas);
      // memcmp is stricter than a float comparison: it tells 0 from -0, and it would also compare
      // padding bytes if the struct had them.
      EXPECT_EQ(0, std::memcmp(&p.rect, &item.rect, sizeof p.rect));
      EXPECT_EQ(0, std::memcmp(&p.scale, &item.scale, sizeof p.scale));
      EXPECT_EQ(0, std::memcmp(&p.turn, &item.turn, sizeof p.turn));
    }
}

}  // namespace
