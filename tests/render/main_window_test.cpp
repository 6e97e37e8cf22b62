// The game's scene "Main" in a real window under Xvfb with Mesa's software
// renderer: the screenshot must show a sky over a sea, split by a horizon,
// with the vehicle in front, at a landscape and a portrait size.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>

#include "platform/render/png.h"
#include "tests/common/scratch.h"
#include "tests/common/xvfb.h"

namespace {

namespace fs = std::filesystem;

struct Rgb {
  int r, g, b;
  int sum() const { return r + g + b; }
};

// x, y from the top-left.
Rgb At(const platform::PixelImage& img, int x, int y) {
  const uint8_t* p = img.At(x, y);
  return {p[0], p[1], p[2]};
}

std::string Show(const Rgb& c) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "(%d,%d,%d)", c.r, c.g, c.b);
  return buf;
}

// The row in column x where brightness falls the most from the rows above
// to the rows below: the sky's edge on the sea.
// The search starts below the gauges at the top of the screen.
int HorizonRow(const platform::PixelImage& img, int x) {
  constexpr int kBand = 3;
  int best = -1, bestDrop = 0;
  for (int y = std::max(kBand, img.height * 27 / 100); y + kBand <= img.height; ++y) {
    int above = 0, below = 0;
    for (int i = 0; i < kBand; ++i) {
      above += At(img, x, y - 1 - i).sum();
      below += At(img, x, y + i).sum();
    }
    if (above - below > bestDrop) {
      bestDrop = above - below;
      best = y;
    }
  }
  return best;
}

struct ScreenSize {
  int width, height;
};

class MainScreenshot : public ::testing::TestWithParam<ScreenSize> {
 protected:
  void SetUp() override {
    tests::Xvfb& x = tests::Xvfb::Shared();
    ASSERT_TRUE(x.Ready());
    const ScreenSize s = GetParam();
    const fs::path png = dir_.path() / "main.png";
    // Leak checks off for the windowed child: Mesa's driver keeps memory to
    // exit and is unloaded before the check.
    // From the gunner's place: a short opening camera move, long over when
    // the picture is taken however fast the frames come.
    run_ = x.Run({TF_TARNFELL_PROGRAM, "--scene", "Main", "--tune", "CamTransition.time=0.2", "--frames", "240", "--width", std::to_string(s.width),
                  "--height", std::to_string(s.height), "--data-dir", dir_.path().string(), "--screenshot",
                  png.string()},
                 {"ASAN_OPTIONS=detect_leaks=0"});
    ASSERT_EQ(0, run_.status) << run_.output;
    std::string error;
    ASSERT_TRUE(platform::ReadPng(png.string(), image_, &error)) << error << "\n" << run_.output;
    ASSERT_EQ(s.width, image_.width);
    ASSERT_EQ(s.height, image_.height);
  }

  tests::ScratchDir dir_;
  tests::ChildResult run_;
  platform::PixelImage image_;
};

TEST_P(MainScreenshot, SkyAboveTheHorizonAndSeaBelowIt) {
  const int w = image_.width, h = image_.height;
  // Near the left edge: clear of the enemies and the rocks, and (a little
  // below the horizon) of the vehicle as it swings and leans.
  const int x = w * 3 / 100;
  const int horizon = HorizonRow(image_, x);
  ASSERT_GT(horizon, h / 4) << "no horizon in the upper quarter expected, found row " << horizon;
  ASSERT_LT(horizon, h * 65 / 100) << "the horizon is too low: row " << horizon;

  // Between the pause button at the top centre and the gauges in the corners.
  const Rgb zenith = At(image_, w * 62 / 100, h / 20);
  const Rgb haze = At(image_, x, horizon - 4);
  const Rgb sea = At(image_, x, horizon + (h - horizon) / 5);
  EXPECT_GT(zenith.b, zenith.r + 60) << "sky " << Show(zenith);
  EXPECT_GT(zenith.b, 150) << "sky " << Show(zenith);
  // Bright haze at the horizon over a darker, blue-green sea.
  EXPECT_GT(haze.sum(), sea.sum() + 150) << Show(haze) << " over " << Show(sea);
  EXPECT_GT(sea.b, sea.r + 40) << "sea " << Show(sea);
  EXPECT_GT(sea.g, sea.r + 20) << "sea " << Show(sea);
  EXPECT_LT(sea.sum(), zenith.sum()) << Show(sea) << " under " << Show(zenith);
  // The same sky at both edges, just over the horizon.
  const Rgb left = At(image_, x, horizon - 12);
  const Rgb right = At(image_, w - 1 - x, horizon - 12);
  EXPECT_LT(std::abs(right.sum() - left.sum()), 30) << Show(right) << " vs " << Show(left);
}

TEST_P(MainScreenshot, TheVehicleStandsOutAndThePictureIsNotUniform) {
  const int w = image_.width, h = image_.height;
  // Bottom centre is the deck and the gun, not the sea ahead of them.
  const int horizon = HorizonRow(image_, w * 3 / 100);
  ASSERT_GT(horizon, 0);
  const Rgb deck = At(image_, w / 2, h * 95 / 100);
  const Rgb sea = At(image_, w * 3 / 100, horizon + h / 20);
  EXPECT_GT(std::abs(deck.r - sea.r) + std::abs(deck.g - sea.g) + std::abs(deck.b - sea.b), 60)
      << Show(deck) << " vs " << Show(sea);
  std::set<int> colours;
  for (int y = 0; y < h; y += 4)
    for (int x = 0; x < w; x += 4) {
      const Rgb c = At(image_, x, y);
      colours.insert((c.r / 16) << 8 | (c.g / 16) << 4 | (c.b / 16));
    }
  EXPECT_GE(colours.size(), 20u);
}

INSTANTIATE_TEST_SUITE_P(Sizes, MainScreenshot, ::testing::Values(ScreenSize{960, 540}, ScreenSize{405, 720}),
                         [](const auto& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
