// The committed UI pictures are what the icon program draws: a changed
// drawing must be written out again (build/<preset>/bin/icons).

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/render/png.h"
#include "tests/common/scratch.h"
#include "tools/icons/icons.h"

namespace {

TEST(Icons, TheCommittedPicturesMatchTheDrawings) {
  for (const icons::Icon& icon : icons::DrawAll()) {
    SCOPED_TRACE(icon.path);
    platform::PixelImage committed;
    std::string error;
    ASSERT_TRUE(platform::ReadPng(tests::SourcePath("assets/" + icon.path + ".png").string(), committed, &error))
        << error;
    ASSERT_EQ(committed.width, icon.image.width);
    ASSERT_EQ(committed.height, icon.image.height);
    int worst = 0;
    for (size_t i = 0; i < committed.rgba.size(); ++i)
      worst = std::max(worst, std::abs(int(committed.rgba[i]) - int(icon.image.rgba[i])));
    // Room for a last-bit difference in float rounding between builds.
    EXPECT_LE(worst, 2);
  }
}

// Every picture has some opaque pixels and a clear border to sit on any
// background.
TEST(Icons, PicturesHaveInkAndAClearBorder) {
  for (const icons::Icon& icon : icons::DrawAll()) {
    SCOPED_TRACE(icon.path);
    const auto& img = icon.image;
    int opaque = 0;
    for (int y = 0; y < img.height; ++y)
      for (int x = 0; x < img.width; ++x) {
        const uint8_t a = img.At(x, y)[3];
        if (a > 200) ++opaque;
        if (x == 0 || y == 0 || x == img.width - 1 || y == img.height - 1) {
          EXPECT_EQ(a, 0) << x << "," << y;
        }
      }
    EXPECT_GT(opaque, img.width * img.height / 20);
  }
}

}  // namespace
