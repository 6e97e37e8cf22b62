// The demo in a real window under Xvfb with Mesa's software renderer: one
// screenshot, checked pixel by pixel against where the scene says things
// are. And the same scene headless, with no display at all.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "platform/engine/engine.h"
#include "platform/input/screen.h"
#include "platform/render/camera.h"
#include "platform/render/png.h"
#include "platform/render/post_process_volume.h"
#include "platform/ui/rect_transform.h"
#include "tests/common/scratch.h"
#include "tests/common/x_input.h"
#include "tests/common/xvfb.h"
#include "tools/tarnfell/demo_scene.h"

namespace {

using namespace platform;
namespace fs = std::filesystem;

// Where the build put the program and where this test's files are; fixed at
// build time so the test does not depend on the runner's environment.
std::string Tarnfell() { return TF_TARNFELL_PROGRAM; }
fs::path TestFile(const char* name) { return fs::path(TF_RENDER_TEST_DIR) / name; }

// The child may be built with sanitizers. Headless it runs with full leak
// checks. In a window, Mesa's driver keeps allocations to exit and is
// unloaded before the leak check runs, so its frames cannot be named for a
// suppression: leak checks are off for the windowed child only.
tests::EnvChanges SanitizerEnv(bool windowed) {
  return {"LSAN_OPTIONS=suppressions=" + TestFile("lsan.supp").string() + ":print_suppressions=0",
          std::string("ASAN_OPTIONS=detect_leaks=") + (windowed ? "0" : "1")};
}

struct Rgb {
  int r, g, b;
};

Rgb PixelAt(const PixelImage& img, Vec2 screenPoint) {
  // Screen points have their origin at the bottom-left; image rows start at the top.
  const int x = std::clamp(static_cast<int>(screenPoint.x), 0, img.width - 1);
  const int y = std::clamp(img.height - 1 - static_cast<int>(screenPoint.y), 0, img.height - 1);
  const uint8_t* p = img.At(x, y);
  return {p[0], p[1], p[2]};
}

Rgb Expected(const Color& c, const Color& tint, float strength) {
  const Color m = Lerp(c, tint, strength);
  return {static_cast<int>(std::lround(m.r * 255)), static_cast<int>(std::lround(m.g * 255)),
          static_cast<int>(std::lround(m.b * 255))};
}

::testing::AssertionResult Near(const Rgb& want, const Rgb& got, int tolerance) {
  if (std::abs(want.r - got.r) <= tolerance && std::abs(want.g - got.g) <= tolerance &&
      std::abs(want.b - got.b) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "want (" << want.r << "," << want.g << "," << want.b << ") got ("
                                       << got.r << "," << got.g << "," << got.b << ")";
}

// One screenshot per window size, taken once and shared by the checks.
struct Shot {
  tests::ScratchDir dir;
  tests::ChildResult run;
  PixelImage image;
};

struct ScreenSize {
  int width, height;
};

class DemoScreenshot : public ::testing::TestWithParam<ScreenSize> {
 protected:
  static Shot& Take(int width, int height) {
    static std::map<std::pair<int, int>, std::unique_ptr<Shot>> shots;
    auto& slot = shots[{width, height}];
    if (slot) return *slot;
    slot = std::make_unique<Shot>();
    const fs::path png = slot->dir.path() / "demo.png";
    slot->run = tests::Xvfb::Shared().Run({Tarnfell(), "--scene", "demo", "--frames", "20", "--width",
                                           std::to_string(width), "--height", std::to_string(height), "--data-dir",
                                           slot->dir.path().string(), "--screenshot", png.string()},
                                          SanitizerEnv(true));
    std::string error;
    if (!ReadPng(png.string(), slot->image, &error)) slot->run.output += "\nreading the screenshot: " + error;
    return *slot;
  }

  void SetUp() override {
    ASSERT_TRUE(tests::Xvfb::Shared().Ready());
    width_ = GetParam().width;
    height_ = GetParam().height;
    Shot& shot = Take(width_, height_);
    image_ = &shot.image;
    ASSERT_EQ(0, shot.run.status) << shot.run.output;
    ASSERT_EQ(width_, image_->width) << shot.run.output;
    ASSERT_EQ(height_, image_->height);
    // The same scene, headless, tells where everything is on that screen.
    Screen::SetSize(width_, height_);
    tarnfell::BuildDemoScene(engine_, {});
    camera_ = Camera::main();
    ASSERT_NE(nullptr, camera_);
    const PostProcessVolume* v = engine_.Find(tarnfell::demo::kTintVolume)->GetComponent<PostProcessVolume>();
    tint_ = v->tint;
    strength_ = v->strength();
  }

  Vec2 OnScreen(std::string_view object) {
    const GameObject* o = engine_.Find(object);
    EXPECT_NE(nullptr, o) << object;
    const Vec3 s = camera_->WorldToScreenPoint(o ? o->transform().position() : Vec3(0, 0, 0));
    return {s.x, s.y};
  }
  bool InView(const Vec2& p) const { return p.x >= 0 && p.y >= 0 && p.x < width_ && p.y < height_; }
  Vec2 screen() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }

  int width_ = 0, height_ = 0;
  const PixelImage* image_ = nullptr;
  Engine engine_;
  Camera* camera_ = nullptr;
  Color tint_;
  float strength_ = 0;
};

TEST_P(DemoScreenshot, ReferenceBoxShowsItsUnlitColourThroughTheTint) {
  // Pure red, pulled toward the volume's tint by its strength.
  EXPECT_TRUE(Near(Expected(Color(1, 0, 0), tint_, strength_), PixelAt(*image_, OnScreen(tarnfell::demo::kReferenceBox)), 6));
}

TEST_P(DemoScreenshot, TintedCopyDiffersFromItsUntintedTwin) {
  const Vec2 a = OnScreen(tarnfell::demo::kTwinShared), b = OnScreen(tarnfell::demo::kTwinTinted);
  ASSERT_TRUE(InView(a)) << a.x << "," << a.y;
  ASSERT_TRUE(InView(b)) << b.x << "," << b.y;
  const Rgb shared = PixelAt(*image_, a);
  const Rgb tinted = PixelAt(*image_, b);
  EXPECT_TRUE(Near(Expected(Color(1, 0.85f, 0), tint_, strength_), shared, 6));
  EXPECT_TRUE(Near(Expected(Color(0, 0.8f, 1), tint_, strength_), tinted, 6));
  EXPECT_GT(std::abs(shared.r - tinted.r) + std::abs(shared.b - tinted.b), 200);
}

TEST_P(DemoScreenshot, SkyFillsTheTopCornerAboveTheHorizon) {
  // Top right, clear of the UI: a blue sky, brighter and bluer than the sea
  // at the bottom centre.
  const Rgb sky = PixelAt(*image_, {width_ * 0.93f, height_ * 0.95f});
  const Rgb sea = PixelAt(*image_, {width_ * 0.5f, height_ * 0.2f});
  EXPECT_GT(sky.b, sky.r + 30) << sky.r << "," << sky.g << "," << sky.b;
  EXPECT_GT(sky.b, 150);
  EXPECT_GT(sky.r + sky.g + sky.b, sea.r + sea.g + sea.b + 100);
}

TEST_P(DemoScreenshot, TitleTextIsDrawnOnItsPanel) {
  UiPlacement panel;
  ASSERT_TRUE(ResolvePlacement(*engine_.Find(tarnfell::demo::kTitlePanel), screen(), panel));
  // Inside the dark panel, light pixels can only be the label's glyphs.
  int light = 0, dark = 0, total = 0;
  for (int y = static_cast<int>(panel.rect.y) + 2; y < static_cast<int>(panel.rect.y + panel.rect.height) - 2; ++y)
    for (int x = static_cast<int>(panel.rect.x) + 2; x < static_cast<int>(panel.rect.x + panel.rect.width) - 2; ++x) {
      const Rgb p = PixelAt(*image_, {static_cast<float>(x), static_cast<float>(y)});
      ++total;
      if (p.r > 200 && p.g > 200 && p.b > 200) ++light;
      if (p.r < 60 && p.g < 60 && p.b < 70) ++dark;
    }
  EXPECT_GT(light, total / 25) << light << " of " << total;
  EXPECT_GT(dark, total / 2) << dark << " of " << total;
}

TEST_P(DemoScreenshot, RawImageShowsThePreviewCamerasTexture) {
  UiPlacement raw;
  ASSERT_TRUE(ResolvePlacement(*engine_.Find(tarnfell::demo::kPreviewImage), screen(), raw));
  // The upper corner of the preview is the preview camera's purple clear
  // colour (the UI is drawn after the tint).
  const Rgb p = PixelAt(*image_, {raw.rect.x + 6, raw.rect.y + raw.rect.height - 6});
  EXPECT_TRUE(Near(Expected(Color(0.25f, 0.1f, 0.35f), tint_, 0), p, 6));
  // Its middle is the lit orange capsule, drawn with a fresh depth buffer
  // every frame (stale depth leaves it dark and speckled).
  int orange = 0, total = 0;
  for (float fy = 0.4f; fy <= 0.6f; fy += 0.05f)
    for (float fx = 0.45f; fx <= 0.55f; fx += 0.025f) {
      const Rgb c = PixelAt(*image_, {raw.rect.x + raw.rect.width * fx, raw.rect.y + raw.rect.height * fy});
      ++total;
      if (c.r > 170 && c.r > c.g + 40 && c.g > c.b + 20) ++orange;
    }
  EXPECT_GE(orange, total * 2 / 3) << orange << " of " << total;
}

// Landscape and portrait: the anchored layout must hold at both.
INSTANTIATE_TEST_SUITE_P(Sizes, DemoScreenshot, ::testing::Values(ScreenSize{960, 540}, ScreenSize{405, 720}),
                         [](const auto& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

TEST(DemoWindow, TerminateClosesTheWindowAndQuitsCleanly) {
  tests::Xvfb& x = tests::Xvfb::Shared();
  ASSERT_TRUE(x.Ready());
  tests::ScratchDir dir;
  tests::Child game = x.Start({Tarnfell(), "--window", "--scene", "demo", "--width", "320", "--height", "180",
                               "--data-dir", dir.path().string()},
                              SanitizerEnv(true));
  // SDL turns SIGTERM into a quit event, as closing the window does; once
  // the window shows, SDL is listening for it.
  tests::XWindow window;
  ASSERT_TRUE(tests::XWindow::OfProcess(x, game, window));
  const tests::ChildResult r = game.Stop();
  EXPECT_EQ(0, r.status) << r.output;
  EXPECT_NE(std::string::npos, r.output.find("scene demo: ")) << r.output;
}

TEST(DemoWindow, CrowdOfTwoHundredDrawsInOneInstancedCallPerMeshAndMaterial) {
  tests::Xvfb& x = tests::Xvfb::Shared();
  ASSERT_TRUE(x.Ready());
  tests::ScratchDir dir;
  const tests::ChildResult r =
      x.Run({Tarnfell(), "--scene", "demo-crowd", "--frames", "3", "--width", "320", "--height", "180",
             "--render-stats", "--screenshot", (dir.path() / "crowd.png").string(), "--data-dir", dir.path().string()},
            SanitizerEnv(true));
  ASSERT_EQ(0, r.status) << r.output;
  // Five pairs of mesh and material: five mesh draws carry all 200 objects.
  EXPECT_NE(std::string::npos, r.output.find(" 5 mesh batches, ")) << r.output;
  EXPECT_NE(std::string::npos, r.output.find(" 200 instances, ")) << r.output;
}

TEST(DemoHeadless, RunsWithNoDisplay) {
  tests::ScratchDir dir;
  tests::EnvChanges env = SanitizerEnv(false);
  env.insert(env.end(), {"DISPLAY", "WAYLAND_DISPLAY"});
  const tests::ChildResult r =
      tests::Child::Start({Tarnfell(), "--headless", "--scene", "demo", "--frames", "240", "--data-dir",
                           dir.path().string()},
                          env)
          .Wait();
  ASSERT_EQ(0, r.status) << r.output;
  EXPECT_NE(std::string::npos, r.output.find("scene demo: 240 frames")) << r.output;
}

TEST(DemoHeadless, HelpNamesTheWindowOptions) {
  const tests::ChildResult r = tests::Child::Start({Tarnfell(), "--help"}).Wait();
  ASSERT_EQ(0, r.status) << r.output;
  for (const char* option : {"--window", "--screenshot", "--width", "--height", "--headless", "--scene"})
    EXPECT_NE(std::string::npos, r.output.find(option)) << option;
}

}  // namespace
