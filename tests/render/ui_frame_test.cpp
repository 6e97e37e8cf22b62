// What the UI hands the renderer: each graphic as one flat item, its kind and
// fill worked out, its tints and fades already applied.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/engine/engine.h"
#include "platform/render/render_texture.h"
#include "platform/render/ui_frame.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace {

using platform::GameObject;
using platform::UiDrawItem;
using platform::UiFrame;
using platform::Vec2;

// These tests build small UI scenes in a real engine and check the flat draw list that would be
// handed to the renderer, without drawing anything. Collect asks the engine's UiFrameSource
// service to fill a UiFrame for an 800 by 600 screen, and Child supplies the 100 by 40 objects
// that carry the graphics. Screen canvases and world-space canvases land in separate lists, so the
// tests check both the list that should fill and the one that should stay empty.
const Vec2 kScreen{800, 600};

// With no source registered, or one without a callback, the frame comes back empty. Callers
// therefore assert the item count before they index into it.
UiFrame Collect(const platform::Engine& engine) {
  UiFrame frame;
  const auto* source = engine.FindService<platform::UiFrameSource>();
  if (source && source->collect) source->collect(engine, kScreen, frame);
  return frame;
}

// Anchored at the parent's middle, so the rectangle is centred there. The graphic itself is left
// for the caller to add.
GameObject& Child(platform::Engine& engine, GameObject& parent, const char* name) {
  GameObject& o = engine.CreateObject(name);
  o.transform().SetParent(&parent.transform(), false);
  o.AddComponent<platform::RectTransform>().Place({0.5f, 0.5f}, {100, 40});
  return o;
}

TEST(UiFrame, TheEngineHasASourceOnceACanvasWakes) {
  platform::Engine engine;
  // Has to be asked before the canvas is created, since the test is about the service appearing
  // with the first one.
  EXPECT_EQ(engine.FindService<platform::UiFrameSource>(), nullptr);
  GameObject& canvas = engine.CreateObject("Canvas");
  canvas.AddComponent<platform::Canvas>();
  Child(engine, canvas, "Face").AddComponent<platform::Image>();
  const UiFrame frame = Collect(engine);
  ASSERT_EQ(frame.screen.size(), 1u);
  // The screen's centre is (400, 300); taking off half of 100 by 40 gives the corner (350, 280).
  EXPECT_EQ(frame.screen[0].rect, (platform::Rect{350, 280, 100, 40}));
  EXPECT_TRUE(frame.world.empty());
}

TEST(UiFrame, EachGraphicBecomesOneItemOfItsKind) {
  // Declared ahead of the cases because their lambdas capture it by reference, and the item is
  // compared with its raw pointer.
  const auto texture = std::make_shared<platform::RenderTexture>(8, 8);
  struct Case {
    const char* name;
    std::function<void(GameObject&)> build;
    std::function<void(const UiDrawItem&)> check;
  };
  const Case cases[] = {
      {"a filled image past full draws full, from its end",
       [](GameObject& o) {
         auto& i = o.AddComponent<platform::Image>();
         i.type = platform::Image::Type::Filled;
         i.fillMethod = platform::Image::FillMethod::Vertical;
         i.fillOrigin = 1;
         // Past the full amount of 1, so the item must carry 1 and not 1.5.
         i.fillAmount = 1.5f;
       },
       [](const UiDrawItem& d) {
         EXPECT_EQ(d.kind, UiDrawItem::Kind::Fill);
         EXPECT_EQ(d.fill, 1.0f);
         EXPECT_EQ(d.fillMethod, UiDrawItem::FillMethod::Vertical);
         EXPECT_EQ(d.fillOrigin, 1);
       }},
      {"a simple image ignores its fill amount",
       [](GameObject& o) { o.AddComponent<platform::Image>().fillAmount = 0.3f; },
       [](const UiDrawItem& d) { EXPECT_EQ(d.fill, 1.0f); }},
      {"a radial fill below none draws nothing",
       [](GameObject& o) {
         auto& i = o.AddComponent<platform::Image>();
         i.type = platform::Image::Type::Filled;
         i.fillMethod = platform::Image::FillMethod::Radial360;
         // The item is still listed, as the loop's count check demands; only its fill is held at
         // 0.
         i.fillAmount = -1;
       },
       [](const UiDrawItem& d) {
         EXPECT_EQ(d.fill, 0.0f);
         EXPECT_EQ(d.fillMethod, UiDrawItem::FillMethod::Radial360);
       }},
      {"a label's glyphs grow with its object's scale",
       [](GameObject& o) {
         // Only the vertical scale differs from 1, so it alone accounts for the glyph size: 21 *
         // 1.5 = 31.5.
         o.transform().SetLocalScale({1, 1.5f, 1});
         auto& t = o.AddComponent<platform::Text>();
         t.text = "Level 3";
         t.fontSize = 21;
         t.bold = true;
         t.alignment = platform::TextAnchor::LowerRight;
       },
       [](const UiDrawItem& d) {
         EXPECT_EQ(d.kind, UiDrawItem::Kind::Label);
         EXPECT_EQ(d.text, "Level 3");
         EXPECT_EQ(d.pixelSize, 32);  // 31.5 rounds away from zero
         EXPECT_TRUE(d.bold);
         EXPECT_EQ(d.anchor, 8);
       }},
      {"a raw image shows its texture's part",
       [&texture](GameObject& o) {
         auto& r = o.AddComponent<platform::RawImage>();
         r.texture = texture;
         r.uvRect = {0.25f, 0, 0.5f, 1};
       },
       [&texture](const UiDrawItem& d) {
         EXPECT_EQ(d.kind, UiDrawItem::Kind::View);
         EXPECT_EQ(d.texture, texture.get());
         EXPECT_EQ(d.uvRect, platform::Vec4(0.25f, 0, 0.5f, 1));
       }},
      {"a disabled button's face is tinted, and its group fades it",
       [](GameObject& o) {
         // The group sits on the parent canvas, so its alpha has to reach the graphic from above.
         o.transform().parent()->gameObject().AddComponent<platform::CanvasGroup>().alpha = 0.5f;
         auto& b = o.AddComponent<platform::Button>();
         b.interactable = false;
         o.AddComponent<platform::Image>().color = {1, 0.5f, 0, 0.8f};
       },
       [](const UiDrawItem& d) {
         EXPECT_FLOAT_EQ(d.color.r, 0.78f);
         EXPECT_FLOAT_EQ(d.color.g, 0.39f);
         EXPECT_FLOAT_EQ(d.color.b, 0);
         // 0.8 is the image's own alpha; one 0.5 is the group's and the other comes from the
         // disabled button's tint, leaving 0.2.
         EXPECT_FLOAT_EQ(d.color.a, 0.8f * 0.5f * 0.5f);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh engine per case keeps the count at one item and stops the group one case adds to its
    // canvas from fading another's graphic.
    platform::Engine engine;
    GameObject& canvas = engine.CreateObject("Canvas");
    canvas.AddComponent<platform::Canvas>();
    GameObject& o = Child(engine, canvas, "Graphic");
    c.build(o);
    const UiFrame frame = Collect(engine);
    ASSERT_EQ(frame.screen.size(), 1u);
    c.check(frame.screen[0]);
  }
}

TEST(UiFrame, WorldItemsCarryTheirCanvasAndItsPlace) {
  platform::Engine engine;
  GameObject* canvases[2];
  for (int i = 0; i < 2; ++i) {
    GameObject& c = engine.CreateObject("Panel");
    c.AddComponent<platform::Canvas>().renderMode = platform::RenderMode::WorldSpace;
    c.AddComponent<platform::RectTransform>().layout.sizeDelta = {2, 1};
    // The canvases stand 10 units apart, so their matrices differ and an item given the wrong one
    // fails.
    c.transform().SetPosition({static_cast<float>(i) * 10, 1, 5});
    Child(engine, c, "A").AddComponent<platform::Image>();
    Child(engine, c, "B").AddComponent<platform::Image>();
    canvases[i] = &c;
  }
  const UiFrame frame = Collect(engine);
  EXPECT_TRUE(frame.screen.empty());
  ASSERT_EQ(frame.world.size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    // Two children per canvas: items 0 and 1 belong to the first, 2 and 3 to the second. This also
    // pins the order, with each canvas's items kept together.
    const GameObject& c = *canvases[i / 2];
    EXPECT_EQ(frame.world[i].canvas, c.GetComponent<platform::Canvas>()->instanceId());
    EXPECT_EQ(frame.world[i].canvasToWorld, c.transform().localToWorldMatrix());
  }
  // Without this, the id checks above would still pass if both canvases shared one id.
  EXPECT_NE(frame.world[0].canvas, frame.world[2].canvas);
}

}  // namespace
