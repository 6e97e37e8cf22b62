// Screenshots go through these two functions, and every pixel check reads
// its image back with them: a round trip must be exact, and a damaged file
// must come back as an error that names it.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/render/png.h"
#include "tests/common/scratch.h"

namespace {

using platform::PixelImage;

// Checks that a picture survives WritePng and ReadPng byte for byte, then that both refuse bad
// input with a telling error. Gradient derives all four channels from x and y, alpha included, so
// that a swapped row, column or channel shows in the comparison. Each test keeps its files in its
// own ScratchDir.
PixelImage Gradient(int w, int h) {
  PixelImage img;
  img.width = w;
  img.height = h;
  img.rgba.resize(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &img.rgba[(static_cast<size_t>(y) * w + x) * 4];
      // The casts keep the low eight bits, so steep ramps wrap: pixel (36, 20) gets 252, 260 - 256
      // = 4, 36 ^ 20 = 48 and 255 - 36 = 219.
      p[0] = static_cast<uint8_t>(x * 7);
      p[1] = static_cast<uint8_t>(y * 13);
      p[2] = static_cast<uint8_t>(x ^ y);
      p[3] = static_cast<uint8_t>(255 - x);
    }
  return img;
}

TEST(Png, WrittenPixelsReadBackExactly) {
  tests::ScratchDir dir;
  const std::string path = (dir.path() / "g.png").string();
  const PixelImage out = Gradient(37, 21);
  std::string error;
  ASSERT_TRUE(platform::WritePng(path, out, &error)) << error;
  PixelImage in;
  ASSERT_TRUE(platform::ReadPng(path, in, &error)) << error;
  EXPECT_EQ(out.width, in.width);
  EXPECT_EQ(out.height, in.height);
  EXPECT_EQ(out.rgba, in.rgba);
}

TEST(Png, DamagedOrMissingFilesAreErrorsNamingTheFile) {
  tests::ScratchDir dir;
  const std::string good = (dir.path() / "good.png").string();
  ASSERT_TRUE(platform::WritePng(good, Gradient(40, 40), nullptr));
  std::string bytes;
  {
    std::ifstream in(good, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  struct Case {
    const char* what;
    std::string content;  // empty: no file at all
    std::string message;
  };
  // Twenty bytes hold the 8-byte signature and 12 bytes of the first chunk, ending before the
  // header's height.
  const Case cases[] = {
      {"cut off inside the pixels", bytes.substr(0, bytes.size() / 2), ": "},
      {"cut off inside the header", bytes.substr(0, 20), ": "},
      {"not a PNG", "GIF89a and then some", ": not a PNG file"},
      {"no file", "", ": cannot open"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = (dir.path() / (std::string(c.what) + ".png")).string();
    // The temporary stream closes at the end of this statement, so the bytes are written out
    // before ReadPng opens the path.
    if (!c.content.empty()) std::ofstream(path, std::ios::binary) << c.content;
    PixelImage img;
    std::string error;
    EXPECT_FALSE(platform::ReadPng(path, img, &error));
    // A search with rfind from position 0 can match only at the start, so the error must begin
    // with the path.
    EXPECT_EQ(0u, error.rfind(path + c.message, 0)) << error;
    // The colon and space take two characters, so an error without a reason after them fails.
    EXPECT_GT(error.size(), path.size() + 2) << error;
  }
  std::string error;
  EXPECT_FALSE(platform::WritePng((dir.path() / "none" / "x.png").string(), Gradient(2, 2), &error));
  EXPECT_NE(std::string::npos, error.find("cannot open for writing")) << error;
  EXPECT_FALSE(platform::WritePng((dir.path() / "empty.png").string(), PixelImage{}, &error));
  EXPECT_NE(std::string::npos, error.find("no pixels")) << error;
}

}  // namespace
