/*
 * Makes objects under a parent, placed in the parent's space, with or without a mesh to draw. Part
 * goes through Child for placement and then adds a renderer.
 */
#include "game/scenes/common/scene_parts.h"

#include "platform/render/mesh_renderer.h"

namespace tarnfell {

platform::GameObject& Child(platform::GameObject& parent, std::string name, const platform::Vec3& position,
                            const platform::Vec3& euler, const platform::Vec3& scale) {
  platform::GameObject& o = parent.engine().CreateObject(std::move(name));
  platform::Transform& t = o.transform();
  // Parented first, so the local values set next have the last word on its placement.
  t.SetParent(&parent.transform(), false);
  t.SetLocalPosition(position);
  t.SetLocalEulerAngles(euler);
  t.SetLocalScale(scale);
  return o;
}

// Takes scale before euler, the reverse of Child. Both are Vec3, so the compiler won't catch a
// swap.
platform::GameObject& Part(platform::GameObject& parent, std::string name, platform::MeshPtr mesh,
                           platform::MaterialPtr material, const platform::Vec3& position,
                           const platform::Vec3& scale, const platform::Vec3& euler) {
  platform::GameObject& o = Child(parent, std::move(name), position, euler, scale);
  auto& r = o.AddComponent<platform::MeshRenderer>();
  r.mesh = std::move(mesh);
  r.SetSharedMaterial(std::move(material));
  return o;
}

}  // namespace tarnfell
