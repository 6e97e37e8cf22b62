#pragma once
// Small helpers for building scene content: a named child placed in its
// parent's space, with or without a mesh.

#include <string>

#include "platform/engine/engine.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"

namespace tarnfell {

platform::GameObject& Child(platform::GameObject& parent, std::string name, const platform::Vec3& position,
                            const platform::Vec3& euler = {0, 0, 0}, const platform::Vec3& scale = {1, 1, 1});

// A child drawn with `mesh` in `material`.
platform::GameObject& Part(platform::GameObject& parent, std::string name, platform::MeshPtr mesh,
                           platform::MaterialPtr material, const platform::Vec3& position,
                           const platform::Vec3& scale, const platform::Vec3& euler = {0, 0, 0});

}  // namespace tarnfell
