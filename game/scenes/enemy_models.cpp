/*
 * Assembles enemy models from primitive shapes and returns them as build functions. A kind is
 * first sorted into air or sea and its materials are made; the returned function then hangs a
 * scaled model under whichever enemy object it is given. Both builders work in the model's own
 * space, with the front toward -Z.
 */
#include "game/scenes/enemy_models.h"

#include "game/scenes/scene_parts.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"

namespace tarnfell {
namespace {

using platform::GameObject;
using platform::MaterialPtr;
using platform::Meshes::Box;
using platform::Meshes::Capsule;
using platform::Meshes::Cone;
using platform::Meshes::Cylinder;

struct Paint {
  MaterialPtr hull, trim, dark;
};

// Faces -Z, toward the player; the waterline is y = 0.
void BuildBoat(GameObject& model, const Paint& p) {
  // The hull's front face is at z = 0.4 - 3.0 = -2.6, where the bow box is centred. Turned by 45
  // degrees, the box is 1.84 x 1.414 = 2.6 across, the same as the hull, so its corners meet the
  // hull's sides. Change these sizes together.
  Part(model, "Hull", Box(), p.hull, {0, 0.35f, 0.4f}, {2.6f, 1.1f, 6.0f});
  // A box turned on end makes the pointed bow.
  Part(model, "Bow", Box(), p.hull, {0, 0.35f, -2.6f}, {1.84f, 1.1f, 1.84f}, {0, 45, 0});
  // The cabin's underside is at 1.5 - 0.6 = 0.9, level with the hull's top at 0.35 + 0.55.
  Part(model, "Cabin", Box(), p.trim, {0, 1.5f, 1.3f}, {1.9f, 1.2f, 2.2f});
  Part(model, "Bridge", Box(), p.dark, {0, 1.75f, 0.15f}, {1.7f, 0.4f, 0.1f});
  Part(model, "Mast", Cylinder(8), p.dark, {0, 2.9f, 1.6f}, {0.16f, 1.8f, 0.16f});
  Part(model, "Turret", Cylinder(12), p.trim, {0, 1.1f, -1.3f}, {0.9f, 0.4f, 0.9f});
  Part(model, "Barrel", Cylinder(8), p.dark, {0, 1.2f, -2.1f}, {0.16f, 1.4f, 0.16f}, {90, 0, 0});
}

// Flies toward -Z at the model's height.
void BuildAircraft(GameObject& model, const Paint& p) {
  Part(model, "Fuselage", Capsule(12), p.hull, {0, 0, 0}, {1.0f, 2.6f, 1.0f}, {90, 0, 0});
  Part(model, "Nose", Cone(12), p.trim, {0, 0, -2.9f}, {0.9f, 0.9f, 0.9f}, {-90, 0, 0});
  Part(model, "Wings", Box(), p.hull, {0, 0, 0.2f}, {5.4f, 0.16f, 1.4f});
  // Slightly wider and thicker than the wings it passes through, so the trim stands 0.05 out at
  // each end and 0.01 above and below instead of being buried.
  Part(model, "Wing Tips", Box(), p.trim, {0, 0, 0.2f}, {5.5f, 0.18f, 0.45f});
  Part(model, "Tailplane", Box(), p.hull, {0, 0.1f, 2.3f}, {2.8f, 0.12f, 0.8f});
  Part(model, "Fin", Box(), p.trim, {0, 0.7f, 2.4f}, {0.14f, 1.3f, 0.9f});
  Part(model, "Canopy", Capsule(10), p.dark, {0, 0.45f, -1.0f}, {0.5f, 0.45f, 0.5f}, {90, 0, 0});
}

}  // namespace

// A new air kind has to be added here, otherwise it is built as a boat at height 0.
bool IsAirKind(EnemyType type) {
  return type == EnemyType::AirEnemy || type == EnemyType::AirEnemyWeak || type == EnemyType::AirEnemyStrong;
}

std::function<void(GameObject&)> EnemyModel(EnemyType type, const EnemyLook& look, float airHeight) {
  const std::string kind(EnemyTypeName(type));
  const Paint paint{platform::MakeMaterial(look.hull, platform::Shading::Lit, kind + " Hull"),
                    platform::MakeMaterial(look.trim, platform::Shading::Lit, kind + " Trim"),
                    platform::MakeMaterial(look.trim * platform::Color(0.3f, 0.3f, 0.32f), platform::Shading::Lit,
                                           kind + " Dark")};
  const bool air = IsAirKind(type);
  const float scale = look.scale;
  // Captures by value, so the function can outlive `look`. Copies of `paint` share the same
  // materials.
  return [paint, air, scale, airHeight](GameObject& enemy) {
    // The scale applies about the model's origin, so a boat keeps its waterline at y = 0 and
    // airHeight itself is not scaled.
    GameObject& model = Child(enemy, "Model", {0, air ? airHeight : 0.0f, 0}, {0, 0, 0}, {scale, scale, scale});
    if (air)
      BuildAircraft(model, paint);
    else
      BuildBoat(model, paint);
  };
}

}  // namespace tarnfell
