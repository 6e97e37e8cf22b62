#pragma once
// Screenshots of the game's scenes drawn in this test process: the engine is
// stepped at a fixed frame time (so a scene reaches the same state on every
// run), and a frame is drawn into a real window on a private Xvfb with
// Mesa's software renderer, then read back. Each shot is also written to
// <build>/screenshots/<name>.png for people to look at.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/input/scripted_input.h"
#include "platform/render/renderer.h"
#include "platform/ui/ui_input.h"
#include "platform/window/window.h"
#include "tests/common/xvfb.h"

namespace tests {

struct Rgb {
  int r = 0, g = 0, b = 0;
  int sum() const { return r + g + b; }
};
// x, y from the top-left.
Rgb PixelAt(const platform::PixelImage& image, int x, int y);
// Off by at most `tolerance` in each channel from the colour (0..1 floats).
bool Near(const Rgb& pixel, const platform::Color& color, int tolerance = 24);
std::string Show(const Rgb& c);

class SceneShot {
 public:
  // A window of this size on a private X server large enough for it.
  SceneShot(int width, int height);
  ~SceneShot();

  ::testing::AssertionResult Ready() const;
  platform::Engine& engine() { return *engine_; }
  platform::ScriptedInput& input() { return script_; }
  // The input system the scripted input feeds, for other sources (an autopilot).
  platform::InputSystem& inputSystem() { return *inputSystem_; }
  int width() const { return width_; }
  int height() const { return height_; }

  // Another input source (after the script), e.g. the autopilot.
  void AddSource(platform::InputSource& source) { inputSystem_->AddSource(&source); }
  void RemoveSource(platform::InputSource& source) { inputSystem_->RemoveSource(&source); }
  // Steps `frames` frames of `dt` without drawing.
  void Run(int frames, float dt = 1.0f / 60.0f);
  // Steps until `done` (or `maxFrames`); true when done.
  template <class F>
  bool RunUntil(F done, int maxFrames, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < maxFrames && !done(); ++i) engine_->Step(dt);
    return done();
  }
  // A tap at screen point `p` (bottom-left origin) through the UI input,
  // over the next two frames.
  void Tap(const platform::Vec2& p);
  // Draws the scene as it stands and reads it back; saved as `name`.
  platform::PixelImage Capture(const std::string& name);

  // Where a world point shows on the screen, in pixels from the top-left.
  platform::Vec2 ScreenOf(const platform::Vec3& world) const;
  // The centre of a UI object's rectangle, from the top-left; (-1, -1) when
  // it has none.
  platform::Vec2 CentreOf(const platform::GameObject& ui) const;

 private:
  int width_, height_;
  std::unique_ptr<Xvfb> x_;
  std::unique_ptr<platform::Engine> engine_;
  std::unique_ptr<platform::InputSystem> inputSystem_;
  std::unique_ptr<platform::UiInput> ui_;
  platform::ScriptedInput script_;
  std::unique_ptr<platform::Window> window_;
  std::string error_;
};

}  // namespace tests
