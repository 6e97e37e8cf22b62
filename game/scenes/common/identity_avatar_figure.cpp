#include "game/scenes/common/identity_avatar_figure.h"

#include "game/identity/outline.h"
#include "game/identity/player_avatar_character.h"
#include "game/scenes/common/identity_tables.h"
#include "game/scenes/common/model.h"
#include "game/scenes/common/scene_parts.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/resources/scene_values.h"

namespace tarnfell {
namespace {

using platform::Color;
using platform::GameObject;
using platform::Vec3;

// The figure stands on its origin, facing -Z (toward a camera in front of
// it); each outfit hangs at the head's centre.
constexpr std::string_view kModel = "avatar_figure";

// Every paint slot of the model from the look section; a colour the data
// lacks shows as magenta.
ModelPaint FigurePaint(const AvatarFigureFields& look) {
  ModelPaint paint;
  for (const std::string& slot : Model::PaintSlots(kModel)) {
    const Color* c = look.Paint(slot);
    paint[slot] = c ? *c : Color(1, 0, 1, 1);
  }
  return paint;
}

const Model& Plain() {
  static const Model model = [] {
    ModelPaint paint;
    for (const std::string& slot : Model::PaintSlots(kModel)) paint[slot] = Color(1, 1, 1, 1);
    return Model::Load(kModel, "", paint);
  }();
  return model;
}

}  // namespace

const std::vector<std::string>& AvatarMaskKeys() {
  static const std::vector<std::string> keys = Plain().AnchorNames("Masks");
  return keys;
}

const std::vector<std::string>& AvatarHatKeys() {
  static const std::vector<std::string> keys = Plain().AnchorNames("Hats");
  return keys;
}

void BuildAvatarFigure(GameObject& root, const platform::SceneValues& values, const Vec3& position,
                       const Vec3& euler) {
  AvatarFigureFields look;
  platform::SceneValues::Apply(values.Section("AvatarFigure"), look);
  auto& character = root.AddComponent<identity::PlayerAvatarCharacter>();
  platform::SceneValues::Apply(values.Section("PlayerAvatarCharacter"),
                               static_cast<identity::AvatarTurnFields&>(character));

  GameObject& model = Child(root, "Figure", position, euler);
  character.baseModelToRotate = model;
  auto& outline = model.AddComponent<identity::Outline>();
  platform::SceneValues::Apply(values.Section("Outline"), static_cast<identity::OutlineFields&>(outline));

  // The skin and shirt take the avatar's colours into their own material
  // copies; until dressed they show the data file's defaults.
  const Model figure = Model::Load(kModel, "", FigurePaint(look));
  int depth = 0;
  bool inOutfits = false;
  figure.Build(model, [&](std::string_view name, GameObject& node, bool done) {
    if (!done) {
      if (++depth == 1) inOutfits = name == "Outfits";
      if (name == "Skin") character.skinRenderer = node.GetComponent<platform::SkinnedMeshRenderer>();
      if (name == "Shirt") character.shirtRenderer = node.GetComponent<platform::SkinnedMeshRenderer>();
      return;
    }
    if (inOutfits && depth == 2) character.outfitsConfig.push_back({std::string(name), node});
    --depth;
  });
}

platform::Prefab AvatarPreviewPrefab(const platform::SceneValues& values) {
  AvatarPreviewFields preview;
  platform::SceneValues::Apply(values.Section("AvatarPreview"), preview);
  const Vec3 at = preview.figurePosition;
  const Vec3 turn = preview.figureEuler;
  const float fov = preview.fieldOfView;
  const Color background = preview.background;
  // The recipe keeps its own copy of the values: copies are made later.
  return platform::Prefab("AvatarPreview", [values, at, turn, fov, background](GameObject& root) {
    auto& camera = root.AddComponent<platform::Camera>();
    camera.fieldOfView = fov;
    camera.clearFlags = platform::CameraClearFlags::SolidColor;
    camera.backgroundColor = background;
    camera.nearClipPlane = 0.1f;
    camera.farClipPlane = 20.0f;
    BuildAvatarFigure(root, values, at, turn);
  });
}

}  // namespace tarnfell
