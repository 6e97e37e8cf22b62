/*
 * Draws the gun, upgrade and control pictures, each on its own canvas, and pairs them with their
 * asset paths. A gun is built from overlapping parts joined into one silhouette, which is
 * outlined, filled with metal and then painted with details, so the order of fills decides what
 * stays visible. The smaller icons are flat shapes with holes and gaps left clear. DrawAll runs
 * these drawings, adds the menu pictures and returns one list ready to be written out.
 */
#include "tools/icons/icons.h"

#include "tools/icons/canvas.h"
#include "tools/icons/menu_icons.h"

namespace icons {
namespace {

constexpr Color kEdge{0.93f, 0.9f, 0.82f, 1};   // reads on dark panels
constexpr Color kMetal{0.2f, 0.22f, 0.25f, 1};
constexpr Color kLight{0.44f, 0.47f, 0.52f, 1};
constexpr Color kDark{0.09f, 0.1f, 0.11f, 1};
constexpr Color kWood{0.5f, 0.33f, 0.18f, 1};
constexpr Color kAccent{0.95f, 0.62f, 0.16f, 1};

// The parts below are placed in pixels of this canvas, so changing the size crops or pads the guns
// and does not scale them.
constexpr int kGunW = 256, kGunH = 112;

// An assault rifle, muzzle to the right: stock, receiver, curved magazine,
// grip, handguard and a long barrel.
platform::PixelImage Rifle() {
  Canvas c(kGunW, kGunH);
  const Shape stock = Polygon({{14, 40}, {66, 44}, {66, 62}, {22, 76}, {14, 76}});
  const Shape body = RoundRect({62, 38}, {160, 62}, 5);
  const Shape mag = Polygon({{112, 60}, {130, 60}, {124, 96}, {104, 94}});
  const Shape grip = Polygon({{78, 60}, {92, 60}, {86, 88}, {72, 86}});
  // Neighbouring parts overlap by a few pixels (the guard starts at 156 inside a body that ends at
  // 160), so no clear seam shows between them.
  const Shape guard = RoundRect({156, 42}, {206, 58}, 4);
  const Shape barrel = RoundRect({204, 46}, {246, 53}, 2);
  const Shape sight = RoundRect({96, 28}, {140, 38}, 3);
  // The parts are joined before outlining so that the light edge follows the whole silhouette and
  // not the seams between parts.
  const Shape all = Union({stock, body, mag, grip, guard, barrel, sight});
  // The outline has to come first: it paints the inside of the shape too and would cover the fills
  // below.
  c.Outline(all, 3.0f, kEdge);
  c.Fill(all, kMetal);
  // The wood goes over the metal, so it wins where the stock and the grip run into the receiver.
  c.Fill(Union({stock, grip}), kWood);
  c.Fill(RoundRect({66, 41}, {156, 46}, 2), kLight);
  c.Fill(mag, kDark);
  c.Fill(RoundRect({236, 44}, {246, 55}, 2), kAccent);
  return c.ToImage();
}

// A heavy machine gun: spade grips, a boxy receiver and a thick barrel in a
// perforated jacket.
platform::PixelImage HeavyGun() {
  Canvas c(kGunW, kGunH);
  // The upright strip joins the two grips and reaches x 34, past the receiver's left side at 32,
  // so the grips stay attached.
  const Shape grips = Union({RoundRect({10, 34}, {22, 50}, 4), RoundRect({10, 58}, {22, 74}, 4),
                             RoundRect({18, 40}, {34, 68}, 3)});
  const Shape body = RoundRect({32, 32}, {120, 76}, 6);
  const Shape feed = RoundRect({66, 22}, {104, 34}, 3);
  const Shape jacket = RoundRect({118, 42}, {206, 66}, 6);
  const Shape barrel = RoundRect({204, 48}, {240, 60}, 3);
  const Shape muzzle = RoundRect({236, 44}, {250, 64}, 3);
  const Shape all = Union({grips, body, feed, jacket, barrel, muzzle});
  c.Outline(all, 3.0f, kEdge);
  c.Fill(all, kMetal);
  c.Fill(RoundRect({36, 36}, {116, 44}, 3), kLight);
  // The holes are centred at x 130, 144 and so on to 200. With radius 4 the last one ends at 204,
  // just inside the jacket's end at 206.
  for (int i = 0; i < 6; ++i) c.Fill(Circle({130.0f + 14.0f * static_cast<float>(i), 54}, 4), kDark);
  c.Fill(muzzle, kAccent);
  return c.ToImage();
}

// A rotary gun: a drum motor, barrel clamps and a cluster of barrels.
platform::PixelImage RotaryGun() {
  Canvas c(kGunW, kGunH);
  const Shape handle = Polygon({{60, 30}, {120, 30}, {114, 20}, {66, 20}});
  const Shape motor = RoundRect({16, 30}, {92, 84}, 16);
  const Shape housing = RoundRect({88, 36}, {120, 78}, 5);
  // The barrels are 8 pixels high with 7 between them. The 3-pixel outline eats into each gap from
  // both sides and leaves about 1 pixel clear, so a wider outline would close the gaps.
  const Shape barrels = Union({RoundRect({118, 38}, {244, 46}, 3), RoundRect({118, 53}, {244, 61}, 3),
                               RoundRect({118, 68}, {244, 76}, 3)});
  const Shape clamps = Union({RoundRect({150, 34}, {160, 80}, 3), RoundRect({212, 34}, {222, 80}, 3)});
  const Shape all = Union({handle, motor, housing, barrels, clamps});
  c.Outline(all, 3.0f, kEdge);
  c.Fill(all, kMetal);
  c.Fill(Union({handle, RoundRect({22, 34}, {86, 44}, 6)}), kLight);
  c.Fill(barrels, kDark);
  // The clamps are filled again after the barrels because they cross them; the other way round the
  // dark barrels would run over them.
  c.Fill(clamps, kLight);
  // The tips sit on the barrels' centre lines: 38 to 46 gives 42, then 57 and 72.
  c.Fill(Union({Circle({240, 42}, 3.5f), Circle({240, 57}, 3.5f), Circle({240, 72}, 3.5f)}), kAccent);
  return c.ToImage();
}

constexpr int kIcon = 96;
constexpr Color kWhite{1, 1, 1, 1};

// Upgrade kinds and controls are white, so that the scene tints them.
platform::PixelImage Bolt() {
  Canvas c(kIcon, kIcon);
  c.Fill(Polygon({{56, 6}, {20, 54}, {44, 54}, {36, 90}, {76, 38}, {52, 38}, {62, 6}}), kWhite);
  return c.ToImage();
}

platform::PixelImage Burst() {
  Canvas c(kIcon, kIcon);
  std::vector<Vec2> pts;
  // Sixteen points alternate between radius 44 and 20, which makes eight spikes: point 0 is the
  // tip at (92, 48), and point 1 is the notch 22.5 degrees on.
  for (int i = 0; i < 16; ++i) {
    const float a = 6.2831853f * static_cast<float>(i) / 16.0f;
    const float r = i % 2 == 0 ? 44.0f : 20.0f;
    pts.push_back({48 + r * std::cos(a), 48 + r * std::sin(a)});
  }
  // The hole's radius of 10 stays inside the notches at 20, so it does not break the star's edge.
  c.Fill(Minus(Polygon(pts), Circle({48, 48}, 10)), kWhite);
  return c.ToImage();
}

platform::PixelImage Round() {
  Canvas c(kIcon, kIcon);
  const Shape tip = Polygon({{34, 42}, {38, 22}, {48, 8}, {58, 22}, {62, 42}});
  // The tip ends at y 42 and the case starts at 40; the overlap keeps them one piece.
  c.Fill(Union({tip, RoundRect({34, 40}, {62, 88}, 3)}), kWhite);
  // The case mouth, cut out so the scene's tint shows the two parts.
  c.Fill(Bar({48, 46}, {30, 4}, 0), Color(0.25f, 0.25f, 0.25f, 1));
  return c.ToImage();
}

platform::PixelImage Reload() {
  Canvas c(kIcon, kIcon);
  // The triangle cuts the ring open between due right and about 46 degrees above it, which leaves
  // the gap of a circling arrow.
  const Shape arc = Minus(Ring({48, 50}, 36, 24), Polygon({{48, 50}, {96, 0}, {96, 50}}));
  // The head covers the upper end of the gap, where the ring's middle line stops near (69, 28).
  const Shape head = Polygon({{62, 2}, {90, 24}, {58, 34}});
  c.Fill(Union({arc, head}), kWhite);
  return c.ToImage();
}

platform::PixelImage Pause() {
  Canvas c(kIcon, kIcon);
  c.Fill(Union({RoundRect({24, 18}, {42, 78}, 4), RoundRect({54, 18}, {72, 78}, 4)}), kWhite);
  return c.ToImage();
}

// Four strokes around the centre, leaving the centre open.
platform::PixelImage HitMarker() {
  Canvas c(kIcon, kIcon);
  std::vector<Shape> strokes;
  for (int i = 0; i < 4; ++i) {
    // The strokes stand at 45, 135, 225 and 315 degrees, each turned to its own angle so that it
    // points outward. Centred 28 from the middle and 26 long, a stroke runs from 15 to 41.
    const float a = 45.0f + 90.0f * static_cast<float>(i);
    const float r = glm::radians(a);
    strokes.push_back(Bar({48 + 28 * std::cos(r), 48 + 28 * std::sin(r)}, {26, 7}, a));
  }
  c.Fill(Union(std::move(strokes)), kWhite);
  return c.ToImage();
}

}  // namespace

std::vector<Icon> DrawAll() {
  std::vector<Icon> all{{"Sprites/Guns/AR", Rifle()},          {"Sprites/Guns/M2Browning", HeavyGun()},
          {"Sprites/Guns/MiniGun", RotaryGun()},  {"Sprites/Upgrades/Rate", Bolt()},
          {"Sprites/Upgrades/Damage", Burst()},   {"Sprites/Upgrades/Ammunition", Round()},
          {"Sprites/Upgrades/ReloadSpeed", Reload()}, {"Sprites/UI/Pause", Pause()},
          {"Sprites/UI/HitMarker", HitMarker()}};
  // The returned list lives until the loop ends, so its pictures can be moved out instead of
  // copied.
  for (Icon& icon : DrawMenuIcons()) all.push_back(std::move(icon));
  return all;
}

}  // namespace icons
