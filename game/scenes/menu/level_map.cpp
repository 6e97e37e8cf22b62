#include "game/scenes/menu/level_map.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/progression/level_map.h"
#include "game/progression/tap_hint.h"
#include "game/scenes/common/ui_parts.h"
#include "game/scenes/common/model.h"
#include "game/scenes/common/scene_parts.h"
#include "game/scenes/common/scene_tables.h"
#include "game/scenes/common/ui_layout.h"
#include "platform/math/functions.h"
#include "platform/render/line_renderer.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace tarnfell {
namespace {

using platform::Color;
using platform::GameObject;
using platform::MakeMaterial;
using platform::Shading;
using platform::Vec3;
namespace Meshes = platform::Meshes;

// A small repeatable scatter, so the map looks the same on every start.
float Jitter(int n, int salt) {
  // The remainder 0..999 becomes -1..1. Each feature of an island has its own salt, 1 to 7; a salt
  // used twice would tie two features together.
  const uint32_t h = static_cast<uint32_t>(n) * 2654435761u ^ static_cast<uint32_t>(salt) * 40503u;
  return static_cast<float>((h >> 8) % 1000) / 999.0f * 2.0f - 1.0f;
}

// A flat disc facing the camera (which looks along +Z).
GameObject& Disc(GameObject& parent, const Model& shape, std::string name, const platform::MaterialPtr& material,
                 const Vec3& at, float width, float height) {
  const int segments = static_cast<int>(shape.AnchorNumber("Disc Segments"));
  return Part(parent, std::move(name), Meshes::Cylinder(segments), material, at,
              {width, shape.AnchorNumber("Disc Thickness"), height}, {-90, 0, 0});
}

// An island's shore, its land, and on some a darker peak, each a little
// off the last so that no two look alike.
void BuildIsland(GameObject& map, const Model& shape, int level, const Vec3& at, const Color& land,
                 const Color& shore) {
  GameObject& island = Child(map, "Island " + std::to_string(level), at);
  const Vec3 size = shape.Anchor("Size"), jitter = shape.Anchor("Size Jitter");
  const float w = size.x + jitter.x * Jitter(level, 1), h = size.y + jitter.y * Jitter(level, 2);
  Disc(island, shape, "Shore", MakeMaterial(shore, Shading::Unlit, "Shore"), {0, 0, 0}, w, h);
  const Vec3 landAt = shape.Anchor("Land"), landScale = shape.Anchor("Land Scale");
  Disc(island, shape, "Land", MakeMaterial(land, Shading::Unlit, "Land"),
       {landAt.x * Jitter(level, 3), landAt.y, landAt.z}, w * landScale.x, h * landScale.y);
  if (Jitter(level, 4) > 0) {
    const Color peak = platform::Lerp(land, Color::Black(), shape.AnchorNumber("Peak Shade"));
    const Vec3 peakAt = shape.Anchor("Peak");
    const float peakScale = shape.AnchorNumber("Peak Scale");
    Disc(island, shape, "Peak", MakeMaterial(peak, Shading::Unlit, "Peak"),
         {peakAt.x * Jitter(level, 5), peakAt.y, peakAt.z}, w * peakScale, h * peakScale);
  }
}

// The marker: a dark ring, the coloured icon, a dark centre and the number.
// The button is on the marker's canvas, so a tap anywhere on it counts.
// The marker is `map.markerSize` world units across, whatever its box's
// size in canvas units.
void BuildMarker(GameObject& point, int level, const MapLookFields& map, const MarkerColorFields& markerColors,
                 const UiLayout& layout) {
  GameObject& marker = Child(point, "Marker", {0, 0, layout.Number("depth")});
  const platform::RectLayout box = layout.Box("Marker");
  marker.transform().SetLocalScale(Vec3(map.markerSize / box.sizeDelta.x));
  auto& canvas = marker.AddComponent<platform::Canvas>();
  canvas.renderMode = platform::RenderMode::WorldSpace;
  marker.AddComponent<platform::RectTransform>().layout.sizeDelta = box.sizeDelta;

  const Color ring = Opaque(map.ringColor);
  constexpr const char* kDisc = "Sprites/UI/Disc";
  screen_ui::Picture(Node(marker, layout, "Shadow"), kDisc, layout.Color("shadow"));
  screen_ui::Picture(Node(marker, layout, "Ring"), kDisc, ring);
  auto& icon = screen_ui::Picture(screen_ui::Node(marker, "Icon", screen_ui::Fill()), kDisc,
                                  Opaque(map.completedColor));
  screen_ui::Picture(Node(marker, layout, "Inner"), kDisc, ring);
  auto& number = screen_ui::Label(screen_ui::Node(marker, "Number", screen_ui::Fill()), std::to_string(level),
                                  layout.Whole("numberSize"), true, screen_ui::Colors().ink);

  auto& button = marker.AddComponent<platform::Button>();
  button.targetGraphic = icon;
  button.colors.disabled = layout.Color("disabled");
  auto& levelButton = marker.AddComponent<LevelButton>();
  levelButton.level = level;
  levelButton.text = number;
  levelButton.button = button;
  button.onClick.Add(&levelButton, &LevelButton::Play);
  // A level ahead of the next one is opened by winning the one before it.
  marker.AddComponent<RefusedTapHint>().message = [level] { return "Win level " + std::to_string(level - 1) + " first"; };

  auto& menu = point.AddComponent<LevelMenu>();
  menu.level = level;
  menu.iconImage = icon;
  menu.text = number;
  menu.levelColor = Opaque(markerColors.levelColor);
  menu.nextColor = Opaque(markerColors.nextColor);
}

// Past the last level the map goes on into conquered waters, to a fort on
// its island flying the flag; the map scrolls on toward it once every level
// is won.
void BuildGoal(GameObject& map, const Vec3& island) {
  BuildModel(Child(map, "Goal", island), "map_fort", "", {{"flag", screen_ui::Colors().accent}});
}

}  // namespace

platform::Vec3 MapPoint(const MapLookFields& map, int level) {
  const float i = static_cast<float>(level - 1);
  return {map.amplitude * platform::Sin(i * map.wave), i * map.spacing, 0};
}

LevelMap BuildLevelMap(platform::Engine& engine, const platform::SceneValues& values, int levels,
                       int levelPerMap) {
  MapLookFields map;
  platform::SceneValues::Apply(values.Section("map"), map);
  MarkerColorFields markerColors;
  platform::SceneValues::Apply(values.Section("LevelMenu"), markerColors);
  LevelMap out;

  // Made before the progress line, so that it scrolls (at start) before the
  // line takes the markers' positions.
  GameObject& root = engine.CreateObject("Map");
  auto& scroll = root.AddComponent<MapLevels>();
  MapScrollFields scrollValues;
  platform::SceneValues::Apply(values.Section("MapLevels"), scrollValues);
  scroll.baseY = scrollValues.baseY;
  scroll.offset = scrollValues.offset;
  out.root = root;

  std::vector<Color> land, shore;
  for (const Vec3& c : map.land) land.push_back(Opaque(c));
  for (const Vec3& c : map.shore) shore.push_back(Opaque(c));
  if (land.empty()) land.push_back(Color::White());
  if (shore.empty()) shore.push_back(Color::White());
  const float amplitude = map.amplitude;

  GameObject& path = Child(root, "Path", {0, 0, 0.05f});
  auto& faint = path.AddComponent<platform::LineRenderer>();
  faint.useWorldSpace = false;
  faint.startWidth = faint.endWidth = map.pathWidth;
  faint.startColor = faint.endColor = map.pathColor;

  const UiLayout markerLayout = UiLayout::Load("map_marker");
  const Model island = Model::Load("map_island", "");
  const float reach = island.AnchorNumber("Reach"), reachJitter = island.AnchorNumber("Reach Jitter");
  const float riseJitter = island.AnchorNumber("Rise Jitter");
  for (int level = 1; level <= levels; ++level) {
    const Vec3 at = MapPoint(map, level);
    faint.positions.push_back(at);
    GameObject& point = Child(root, "Level " + std::to_string(level), at);
    BuildMarker(point, level, map, markerColors, markerLayout);
    out.points.push_back(point);
    const size_t section = std::min(static_cast<size_t>((level - 1) / std::max(1, levelPerMap)), land.size() - 1);
    const float side = at.x >= 0 ? -1.0f : 1.0f;
    BuildIsland(root, island, level,
                {side * (amplitude + reach + reachJitter * Jitter(level, 6)), at.y + riseJitter * Jitter(level, 7),
                 island.AnchorNumber("Depth")},
                land[section], shore[std::min(section, shore.size() - 1)]);
  }
  // The faint path ends at the last level; the fort lies beyond it.
  const Vec3 fort = {0, MapPoint(map, levels + static_cast<int>(island.AnchorNumber("Fort Beyond"))).y, 0};
  BuildGoal(root, fort);

  GameObject& progress = Child(root, "Progress", {0, 0, 0});
  auto& line = progress.AddComponent<platform::LineRenderer>();
  line.startWidth = line.endWidth = map.lineWidth;
  line.startColor = line.endColor = Opaque(map.lineColor);
  progress.AddComponent<LineMenu>().levels = out.points;
  return out;
}

}  // namespace tarnfell
