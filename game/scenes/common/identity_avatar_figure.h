#pragma once
// The avatar character: a low-poly figure of combined primitive shapes with
// a skin part (head, neck, hands) and a shirt part (torso, arms) for the
// avatar's two colours, trousers and shoes, an outline, and an outfit for
// every mask and hat key of the default avatar filter. Its look comes from
// the "AvatarFigure" section of the identity object's data file.

#include <string>
#include <vector>

#include "platform/engine/prefab.h"
#include "platform/math/math.h"

namespace platform {
class GameObject;
class SceneValues;
}  // namespace platform

namespace tarnfell {

// The mask and hat keys the figure has outfits for.
const std::vector<std::string>& AvatarMaskKeys();
const std::vector<std::string>& AvatarHatKeys();

// Fills `root` with the figure: a PlayerAvatarCharacter on `root`, and the
// turning model "Figure" below it at `position` (standing on it, facing -Z
// before `euler` turns it), every outfit inactive.
void BuildAvatarFigure(platform::GameObject& root, const platform::SceneValues& values,
                       const platform::Vec3& position = {0, 0, 0}, const platform::Vec3& euler = {0, 0, 0});

// A preview of the figure: a camera on the root, looking along +Z at the
// figure in front of it (the "AvatarPreview" section places it).
platform::Prefab AvatarPreviewPrefab(const platform::SceneValues& values);

}  // namespace tarnfell
