/*
 * Draws the menu pictures from simple shapes and returns them with their asset paths, for DrawAll
 * to append to its own list. Disc, padlock and gear are plain white with clear holes, while the
 * coin carries its own colours and depends on painting its layers from the rim inwards.
 */
#include "tools/icons/menu_icons.h"

#include <cmath>

#include "tools/icons/canvas.h"

namespace icons {
namespace {

constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kGold{1.0f, 0.78f, 0.2f, 1};
constexpr Color kGoldDark{0.78f, 0.52f, 0.1f, 1};

// White, so that an image's colour tints it to any shade.
platform::PixelImage Disc() {
  Canvas c(128, 128);
  c.Fill(Circle({64, 64}, 61), kWhite);
  return c.ToImage();
}

platform::PixelImage Padlock() {
  Canvas c(96, 96);
  // The rectangle removes the ring from y 40 down and leaves an arch. The two bars below extend it
  // to y 50, past the body's top at 44, so the shackle joins the body.
  c.Fill(Minus(Ring({48, 40}, 24, 14), RoundRect({10, 40}, {86, 92}, 0)), kWhite);
  c.Fill(RoundRect({22, 32}, {34, 50}, 2), kWhite);
  c.Fill(RoundRect({62, 32}, {74, 50}, 2), kWhite);
  c.Fill(Minus(RoundRect({16, 44}, {80, 86}, 8), Union({Circle({48, 60}, 7), RoundRect({45, 60}, {51, 76}, 2)})),
         kWhite);
  return c.ToImage();
}

platform::PixelImage Gear() {
  Canvas c(96, 96);
  std::vector<Shape> parts{Circle({48, 48}, 28)};
  // Four bars through the centre give eight teeth. Each is 84 long, so it reaches 42 from the
  // middle, 14 beyond the hub.
  for (int i = 0; i < 4; ++i) parts.push_back(Bar({48, 48}, {15, 84}, 45.0f * static_cast<float>(i)));
  c.Fill(Minus(Union(parts), Circle({48, 48}, 12)), kWhite);
  return c.ToImage();
}

// Gold, with a raised rim and a star stamped in the middle.
platform::PixelImage Coin() {
  Canvas c(96, 96);
  c.Fill(Circle({48, 48}, 44), kGoldDark);
  c.Fill(Circle({48, 48}, 37), kGold);
  std::vector<Vec2> star;
  for (int i = 0; i < 10; ++i) {
    // The quarter turn taken off puts the first point straight up, at (48, 27). Radii of 22 and 9
    // alternate to give five points.
    const float a = 3.14159265f * (static_cast<float>(i) / 5.0f) - 3.14159265f / 2;
    const float r = i % 2 ? 9.0f : 22.0f;
    star.push_back({48 + r * std::cos(a), 49 + r * std::sin(a)});
  }
  c.Fill(Polygon(star), kGoldDark);
  return c.ToImage();
}

}  // namespace

std::vector<Icon> DrawMenuIcons() {
  return {{"Sprites/UI/Disc", Disc()},
          {"Sprites/UI/Lock", Padlock()},
          {"Sprites/UI/Gear", Gear()},
          {"Sprites/UI/Coin", Coin()}};
}

}  // namespace icons
