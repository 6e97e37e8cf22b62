// The touch state machine and pointer-driven UI, with scripted input.

#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/input/input_state.h"
#include "platform/input/screen.h"
#include "platform/input/scripted_input.h"
#include "platform/render/camera.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_input.h"

namespace {

using namespace platform;

// Checks touches at two levels: InputState fed directly with pointer calls, and a button and
// sliders on canvases driven by a script through a running engine. Pointer calls gather until
// BeginFrame turns them into the touches that GetTouch reports for that frame, so each check
// follows a BeginFrame. In the UI tests the script ties events to frame numbers, and Run steps the
// engine just far enough to look at the state between them.
struct Frame {
  int count;
  TouchPhase phase;
  Vec2 position, delta;
};

// Looks at touch 0 alone. A failed ASSERT leaves this helper but not the test that called it, so
// later frames are still checked.
void Expect(const InputState& s, const Frame& want, int frame) {
  SCOPED_TRACE(frame);
  ASSERT_EQ(want.count, s.touchCount());
  // With no touch there is nothing to compare; the phase in such a row is a filler.
  if (want.count == 0) return;
  const Touch t = s.GetTouch(0);
  EXPECT_EQ(want.phase, t.phase);
  EXPECT_EQ(want.position, t.position);
  EXPECT_EQ(want.delta, t.deltaPosition);
}

TEST(InputState, DragLifecycle) {
  InputState s;
  // Each delta is the change since the frame before: (15, 12) less (10, 10) is (5, 2), and the
  // release at x 20 still adds 5.
  const Frame frames[] = {
      {1, TouchPhase::Began, {10, 10}, {0, 0}},
      {1, TouchPhase::Moved, {15, 12}, {5, 2}},
      {1, TouchPhase::Stationary, {15, 12}, {0, 0}},
      {1, TouchPhase::Ended, {20, 12}, {5, 0}},
      {0, TouchPhase::Began, {}, {}},
  };
  s.PointerDown(0, {10, 10});
  s.BeginFrame();
  Expect(s, frames[0], 0);
  s.PointerMove(0, {12, 11});
  s.PointerMove(0, {15, 12});  // several samples per frame add up
  s.BeginFrame();
  Expect(s, frames[1], 1);
  s.BeginFrame();
  Expect(s, frames[2], 2);
  s.PointerUp(0, {20, 12});
  s.BeginFrame();
  Expect(s, frames[3], 3);
  // An ended touch is reported for one frame and then dropped.
  s.BeginFrame();
  Expect(s, frames[4], 4);
}

TEST(InputState, TapBetweenFramesIsNotLostAndMovesWithoutPressAreIgnored) {
  InputState s;
  s.PointerMove(0, {1, 1});  // mouse hovering, no button
  s.BeginFrame();
  EXPECT_EQ(0, s.touchCount());
  s.PointerDown(0, {5, 5});
  // Press and release arrive in one frame but are reported over two, Began and then Ended, so a
  // game that polls once per frame sees both. The move from x 5 to 6 shows up with the end.
  s.PointerUp(0, {6, 5});
  s.BeginFrame();
  ASSERT_EQ(1, s.touchCount());
  EXPECT_EQ(TouchPhase::Began, s.GetTouch(0).phase);
  s.BeginFrame();
  ASSERT_EQ(1, s.touchCount());
  EXPECT_EQ(TouchPhase::Ended, s.GetTouch(0).phase);
  EXPECT_EQ(Vec2(1, 0), s.GetTouch(0).deltaPosition);
  s.BeginFrame();
  EXPECT_EQ(0, s.touchCount());
  EXPECT_EQ(TouchPhase::Began, s.GetTouch(5).phase);  // out of range: a default touch
}

TEST(InputState, TwoFingersKeepDownOrderAndCancelEndsAll) {
  InputState s;
  s.PointerDown(7, {1, 1});
  s.PointerDown(3, {2, 2});
  s.BeginFrame();
  ASSERT_EQ(2, s.touchCount());
  EXPECT_EQ(7, s.GetTouch(0).fingerId);
  EXPECT_EQ(3, s.GetTouch(1).fingerId);
  s.PointerUp(7, {1, 1});
  // The old finger 7 still has its Ended frame to report, so the new one joins the end of the list
  // and the count is 3 for a frame.
  s.PointerDown(7, {9, 9});  // same id pressed again before the frame: a new finger
  s.BeginFrame();
  ASSERT_EQ(3, s.touchCount());
  EXPECT_EQ(TouchPhase::Ended, s.GetTouch(0).phase);
  EXPECT_EQ(TouchPhase::Stationary, s.GetTouch(1).phase);
  EXPECT_EQ(TouchPhase::Began, s.GetTouch(2).phase);
  // The ended finger has left the list by now, which leaves finger 3 and the new finger 7 to
  // cancel.
  s.CancelAll();
  s.BeginFrame();
  ASSERT_EQ(2, s.touchCount());
  EXPECT_EQ(TouchPhase::Canceled, s.GetTouch(0).phase);
  EXPECT_EQ(TouchPhase::Canceled, s.GetTouch(1).phase);
  s.BeginFrame();
  EXPECT_EQ(0, s.touchCount());
}

// An 800 x 600 screen with a button over x 300 to 500 and y 250 to 350, and a slider along the
// bottom. The script is the source of all pointer events here.
class PointerUiTest : public ::testing::Test {
 protected:
  PointerUiTest() {
    Screen::SetSize(800, 600);
    input.AddSource(&script);
    auto& root = engine.CreateObject("Canvas");
    root.AddComponent<Canvas>();
    button = &Make("Button", root, {400, 300}, {200, 100}).AddComponent<Button>();
    button->onClick.Add(this, [this] { ++clicks; });
    auto& sliderObj = Make("Slider", root, {400, 100}, {400, 40});
    slider = &sliderObj.AddComponent<Slider>();
    // A cover over the slider's right half that does not block pointers.
    auto& cover = Make("Cover", root, {500, 100}, {200, 40});
    // The cover lies over x 400 to 600 and is made after the slider. It has an Image like the
    // others, so without this flag it could take the pointer in the slider's place.
    cover.AddComponent<CanvasGroup>().blocksRaycasts = false;
  }
  GameObject& Make(const char* name, GameObject& parent, Vec2 centre, Vec2 size) {
    auto& o = engine.CreateObject(name);
    o.transform().SetParent(&parent.transform(), false);
    // Both anchors sit at the parent's bottom-left corner and the pivot is the middle, so centre
    // is a position in the same coordinates as the script's pointers.
    o.AddComponent<RectTransform>().layout = {{0, 0}, {0, 0}, {0.5f, 0.5f}, centre, size};
    o.AddComponent<Image>();
    return o;
  }
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) engine.Step(1.0f / 60);
  }

  // Declared first because input and ui are built from it; members are destroyed in reverse, so it
  // also outlives them.
  Engine engine;
  InputSystem input{engine};
  UiInput ui{engine};
  ScriptedInput script;
  Button* button;
  Slider* slider;
  int clicks = 0;
};

TEST_F(PointerUiTest, TapOnButtonClicksOnceAndTapElsewhereDoesNot) {
  // The third gesture presses on the button but lets go at (700, 500), outside it, and must not
  // count as a click.
  script.Tap(2, {400, 300}).Tap(6, {50, 550}).Down(10, {400, 300}).Move(11, {700, 500}).Up(12, {700, 500});
  Run(14);
  EXPECT_EQ(1, clicks);
  EXPECT_EQ(0, Input::touchCount());  // every finger is up again
}

TEST_F(PointerUiTest, PressedThenDisabledButtonDoesNotClick) {
  script.Down(2, {400, 300}).Up(4, {400, 300});
  // Stops between the press at frame 2 and the release at frame 4, so the button can be disabled
  // while it is held.
  Run(3);
  EXPECT_TRUE(button->pressed());
  EXPECT_TRUE(ui.pointerOverUi());
  button->interactable = false;
  Run(3);
  EXPECT_EQ(0, clicks);
}

TEST_F(PointerUiTest, DraggingASliderFollowsThePointerThroughANonBlockingCover) {
  // The track spans x 200..600.
  script.Down(2, {300, 100}).Move(3, {550, 100}).Move(4, {900, 100}).Up(5, {900, 100});
  Run(2);
  // The value is the pointer's place along the track: (300 - 200) / 400 = 0.25.
  EXPECT_FLOAT_EQ(0.25f, slider->value());
  Run(1);
  // (550 - 200) / 400 = 0.875, at a point that lies under the cover.
  EXPECT_FLOAT_EQ(0.875f, slider->value());
  Run(1);
  // The drag keeps hold of the slider beyond its end, and x 900 is clamped to 1.
  EXPECT_FLOAT_EQ(1.0f, slider->value());
}

TEST_F(PointerUiTest, WorldCanvasButtonTakesATapWhereTheCameraSeesIt) {
  auto& camObj = engine.CreateObject("Main Camera");
  // Nothing here hands the camera to the canvas, so it is tagged as the main one.
  camObj.SetTag("MainCamera");
  auto& cam = camObj.AddComponent<Camera>();
  camObj.transform().SetPosition({0, 0, -10});

  // A 2 x 1 panel (200 x 100 units at scale 0.01), 3 to the right, facing the camera.
  auto& panel = engine.CreateObject("Panel");
  panel.transform().SetPosition({3, 0, 0});
  panel.transform().SetLocalScale({0.01f, 0.01f, 0.01f});
  panel.AddComponent<Canvas>().renderMode = RenderMode::WorldSpace;
  panel.AddComponent<RectTransform>().layout.sizeDelta = {200, 100};
  auto& face = engine.CreateObject("Face");
  face.transform().SetParent(&panel.transform(), false);
  face.AddComponent<RectTransform>().Stretch();
  face.AddComponent<Image>();
  int worldClicks = 0;
  face.AddComponent<Button>().onClick.Add(&worldClicks, [&] { ++worldClicks; });

  // Projecting the world points gives the taps their screen positions, so the test holds no pixel
  // numbers that depend on the camera's field of view.
  const Vec3 centre = cam.WorldToScreenPoint({3, 0, 0});
  const Vec3 offPanel = cam.WorldToScreenPoint({4.5f, 0, 0});  // past its right edge
  // A positive z means the point is in front of the camera; behind it, x and y would be no use as
  // a tap.
  ASSERT_GT(centre.z, 0);
  const UiHit hit = HitTestUi(engine, {centre.x, centre.y}, {800, 600});
  ASSERT_NE(nullptr, hit.control);
  // The local point is a fraction of the control's size, so the middle is 0.5 on both axes.
  EXPECT_NEAR(0.5f, hit.local.x, 1e-3f);
  EXPECT_NEAR(0.5f, hit.local.y, 1e-3f);
  EXPECT_EQ(nullptr, HitTestUi(engine, {offPanel.x, offPanel.y}, {800, 600}).graphic);

  script.Tap(2, {centre.x, centre.y}).Tap(5, {offPanel.x, offPanel.y});
  Run(7);
  EXPECT_EQ(1, worldClicks);
  // The fixture's screen button is still there and must not react to either tap.
  EXPECT_EQ(0, clicks);
}

}  // namespace
