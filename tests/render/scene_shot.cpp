/*
 * Draws game scenes inside the test process and reads pixels back for comparison. The constructor
 * starts a private X server, points this process's environment at it, then builds the engine, its
 * input systems and a window. A failure on the way leaves a message for Ready and some members
 * null, so callers check Ready before touching the engine. After that, Run and Tap advance the
 * engine without drawing, and Capture renders whatever state they left. ScreenOf and CentreOf give
 * top-left pixel positions that suit PixelAt.
 */
#include "tests/render/scene_shot.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "platform/input/screen.h"
#include "platform/render/camera.h"
#include "platform/render/png.h"
#include "platform/ui/rect_transform.h"

// Mesa keeps memory until exit and unloads its driver before a leak check
// could name it: this test process opens windows in itself.
extern "C" const char* __lsan_default_options() { return "detect_leaks=0"; }

namespace tests {

Rgb PixelAt(const platform::PixelImage& image, int x, int y) {
  const uint8_t* p = image.At(x, y);
  return {p[0], p[1], p[2]};
}

bool Near(const Rgb& p, const platform::Color& c, int tolerance) {
  // Rounds to the nearest byte value: 0.5 becomes 128, where plain truncation would give 127.
  auto ch = [](float v) { return static_cast<int>(v * 255.0f + 0.5f); };
  return std::abs(p.r - ch(c.r)) <= tolerance && std::abs(p.g - ch(c.g)) <= tolerance &&
         std::abs(p.b - ch(c.b)) <= tolerance;
}

std::string Show(const Rgb& c) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "(%d,%d,%d)", c.r, c.g, c.b);
  return buf;
}

SceneShot::SceneShot(int width, int height) : width_(width), height_(height) {
  Xvfb::Options o;
  // At least 1344 pixels a side, so a 540 by 960 window fits with room to spare.
  o.width = std::max(width, 1280) + 64;
  o.height = std::max(height, 1280) + 64;
  x_ = std::make_unique<Xvfb>(o);
  if (!x_->ok()) {
    error_ = x_->error();
    return;
  }
  // An entry with "=" sets a variable and a bare name removes it. This has to precede opening the
  // window.
  for (const std::string& change : x_->Env()) {
    const size_t eq = change.find('=');
    if (eq == std::string::npos)
      unsetenv(change.c_str());
    else
      setenv(change.substr(0, eq).c_str(), change.substr(eq + 1).c_str(), 1);
  }
  engine_ = std::make_unique<platform::Engine>();
  inputSystem_ = std::make_unique<platform::InputSystem>(*engine_);
  ui_ = std::make_unique<platform::UiInput>(*engine_);
  platform::WindowOptions wo;
  wo.width = width;
  wo.height = height;
  wo.vsync = false;
  window_ = platform::Window::Open(wo, &error_);
  if (!window_) return;
  inputSystem_->AddSource(&script_);
  platform::Screen::SetSize(width, height);
}

SceneShot::~SceneShot() {
  // The engine's systems go before the engine, and the scene before the
  // window and its GL context.
  ui_.reset();
  inputSystem_.reset();
  engine_.reset();
  window_.reset();
}

::testing::AssertionResult SceneShot::Ready() const {
  if (window_ && error_.empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "no window for the screenshot: " << error_;
}

void SceneShot::Run(int frames, float dt) {
  for (int i = 0; i < frames; ++i) engine_->Step(dt);
}

void SceneShot::Tap(const platform::Vec2& p) {
  // The frame count names the last finished frame, so the tap starts on the next one; three steps
  // cover its two frames and one more.
  const uint64_t next = engine_->frameCount() + 1;
  script_.Tap(next, p);
  Run(3);
}

platform::PixelImage SceneShot::Capture(const std::string& name) {
  platform::Renderer& r = window_->renderer();
  r.RenderFrame(*engine_, window_->drawableWidth(), window_->drawableHeight());
  // Read before Present, since the back buffer's contents are undefined after a swap.
  platform::PixelImage image = r.ReadPixels(window_->drawableWidth(), window_->drawableHeight());
  window_->Present();
  std::error_code ec;
  std::filesystem::create_directories(TF_SCREENSHOT_DIR, ec);
  std::string error;
  // A failed write marks the test failed, but the image is still returned.
  if (!platform::WritePng(std::string(TF_SCREENSHOT_DIR) + "/" + name + ".png", image, &error))
    ADD_FAILURE() << error;
  return image;
}

platform::Vec2 SceneShot::ScreenOf(const platform::Vec3& world) const {
  const platform::Camera* cam = platform::Camera::main();
  if (!cam) return {-1, -1};
  const platform::Vec3 s = cam->WorldToScreenPoint(world);
  // Flips y from bottom-left to top-left: at height 960, 900 becomes 60.
  return {s.x, static_cast<float>(height_) - s.y};
}

platform::Vec2 SceneShot::CentreOf(const platform::GameObject& ui) const {
  platform::UiPlacement p;
  if (!platform::ResolvePlacement(ui, {static_cast<float>(width_), static_cast<float>(height_)}, p)) return {-1, -1};
  const platform::Vec2 c = p.rect.center();
  return {c.x, static_cast<float>(height_) - c.y};
}

}  // namespace tests
