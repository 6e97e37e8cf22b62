/*
 * Derives new meshes from existing ones without changing the sources: Combine bakes placed parts
 * into one mesh, and InsideOut flips a mesh to face inwards and remembers the result.
 */
#include "platform/render/mesh_tools.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <utility>

#include <glm/gtc/matrix_transform.hpp>

namespace platform::Meshes {

MeshPtr Combine(std::string name, const std::vector<MeshPart>& parts) {
  std::vector<Vertex> vertices;
  std::vector<uint32_t> indices;
  for (const MeshPart& part : parts) {
    if (!part.mesh) continue;
    // Applied right to left: scale, then rotate, then move.
    const Mat4 model = glm::translate(Mat4(1.0f), part.position) * glm::mat4_cast(Euler(part.euler)) *
                       glm::scale(Mat4(1.0f), part.scale);
    // The inverse transpose keeps normals perpendicular under uneven scale, where the model matrix
    // would tilt them.
    const Mat3 normals = glm::transpose(glm::inverse(Mat3(model)));
    // A scale such as (-1, 1, 1) reverses the winding; swapping two corners of each triangle
    // restores it.
    const bool mirrored = glm::determinant(Mat3(model)) < 0;
    // Each part's indices count from 0, so they are shifted past the vertices already added.
    const auto base = static_cast<uint32_t>(vertices.size());
    for (const Vertex& v : part.mesh->vertices()) {
      Vec3 n = normals * v.normal;
      if (glm::length(n) > 0) n = glm::normalize(n);
      vertices.push_back({Vec3(model * Vec4(v.position, 1.0f)), n, v.uv});
    }
    const std::vector<uint32_t>& src = part.mesh->indices();
    for (size_t i = 0; i + 2 < src.size(); i += 3) {
      indices.push_back(base + src[i]);
      indices.push_back(base + (mirrored ? src[i + 2] : src[i + 1]));
      indices.push_back(base + (mirrored ? src[i + 1] : src[i + 2]));
    }
  }
  return std::make_shared<Mesh>(std::move(name), std::move(vertices), std::move(indices));
}

MeshPtr InsideOut(const MeshPtr& mesh) {
  if (!mesh) return nullptr;
  static std::mutex mutex;
  // Keyed by the source's id; a shell lives while something draws it.
  static std::map<uint64_t, std::weak_ptr<const Mesh>> made;
  static size_t pruneAt = 64;
  std::lock_guard lock(mutex);
  // An entry may outlive its shell; lock() then gives null and a new shell replaces it below.
  if (auto it = made.find(mesh->id()); it != made.end())
    if (MeshPtr shell = it->second.lock()) return shell;
  if (made.size() >= pruneAt) {
    std::erase_if(made, [](const auto& entry) { return entry.second.expired(); });
    // The threshold doubles with the survivors, so that scans stay rare: 40 live entries put the
    // next one at 80.
    pruneAt = std::max<size_t>(64, made.size() * 2);
  }
  std::vector<Vertex> vertices = mesh->vertices();
  for (Vertex& v : vertices) v.normal = -v.normal;
  std::vector<uint32_t> indices = mesh->indices();
  // Normals and winding must flip together, or lighting and face culling would disagree.
  for (size_t i = 0; i + 2 < indices.size(); i += 3) std::swap(indices[i + 1], indices[i + 2]);
  MeshPtr shell = std::make_shared<Mesh>(mesh->name() + " (inside out)", std::move(vertices), std::move(indices));
  made[mesh->id()] = shell;
  return shell;
}

}  // namespace platform::Meshes
